/*
 * Dresses the bar under a table and makes the small buttons that go with it. The functions set up
 * widgets and keep no state of their own; style() finishes with keepTextPixelSize(), which also
 * works alone on a plain widget. Connecting the buttons to actions is left to the caller.
 */
#include "Views/ZRCommandBar.h"

#include "Views/ZRAccessibleNames.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRNoiseGradientView.h"

#include "Model/ZRText.h"

#include <QColor>
#include <QFont>
#include <QToolButton>

namespace {

constexpr int kTextPixelSize = 12;

} // namespace

namespace zrcommandbar {

void style(ZRNoiseGradientView *bar)
{
    bar->setBackgroundColor(QColor::fromRgbF(0.878f, 0.878f, 0.878f, 1.0f));
    bar->setAlternateBackgroundColor(QColor::fromRgbF(0.694f, 0.694f, 0.694f, 1.0f));
    bar->setNoiseBlendMode(1);
    bar->setNoiseOpacity(0.03);
    keepTextPixelSize(bar);
}

void keepTextPixelSize(QWidget *bar)
{
    // Starts from the bar's present font, so family and weight stay and the size alone changes.
    QFont font = bar->font();
    font.setPixelSize(kTextPixelSize);
    bar->setFont(font);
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

QToolButton *makeSortOrderToggle(QWidget *parent, const char *objectName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    auto showState = [button](bool ascending) {
        button->setArrowType(ascending ? Qt::UpArrow : Qt::DownArrow);
        button->setToolTip(ascending ? zrText("Ascending") : zrText("Descending"));
    };
    // With the button as context object the connection ends with it, so the captured pointer
    // cannot outlive it.
    QObject::connect(button, &QToolButton::toggled, button, showState);
    // toggled() fires on a change, not for the initial unchecked state, so the first arrow and
    // tooltip are set by hand, before the button is named after that tooltip.
    showState(false);
    zraccess::nameAfterToolTip(button);
    return button;
}

} // namespace zrcommandbar
