#include "Views/ZRCommandBar.h"

#include "Views/ZRImageButton.h"
#include "Views/ZRNoiseGradientView.h"

#include <QColor>

namespace zrcommandbar {

void style(ZRNoiseGradientView *bar)
{
    bar->setBackgroundColor(QColor::fromRgbF(0.878f, 0.878f, 0.878f, 1.0f));
    bar->setAlternateBackgroundColor(QColor::fromRgbF(0.694f, 0.694f, 0.694f, 1.0f));
    bar->setNoiseBlendMode(1);
    bar->setNoiseOpacity(0.03);
}

ZRImageButton *makeButton(ZRNoiseGradientView *bar, const QString &objectName, const QString &stem,
                          const QString &inactive, const QString &toolTip)
{
    auto *button = new ZRImageButton(bar);
    button->setObjectName(objectName);
    button->setButtonType(ZRImageButton::MomentaryChange);
    button->setBordered(false);
    button->setImageName(stem + QLatin1Char('N'));
    button->setRolloverImageName(stem + QLatin1Char('R'));
    button->setPressedImageName(stem + QLatin1Char('H'));
    button->setInactiveImageName(inactive);
    button->setActiveNotKeyWindowImageName(inactive);
    button->setToolTip(toolTip);
    button->resize(23, 23);
    return button;
}

} // namespace zrcommandbar
