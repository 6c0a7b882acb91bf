#include "ViewControllers/Charts/ZRChartStyle.h"

#include "Views/ZRImageButton.h"

#include <QCategoryAxis>

namespace zrchartstyle {

void clearCategories(QCategoryAxis *axis)
{
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
}

QString uniqueLabel(const QString &label, QHash<QString, int> &seen)
{
    const int count = seen.value(label, 0);
    seen.insert(label, count + 1);
    return label + QString(count, QChar(0x200B));
}

QFont lightFont(double size, FontUnit unit)
{
    QFont font;
    if (unit == FontUnit::Pixels)
        font.setPixelSize(int(size));
    else
        font.setPointSizeF(size);
    font.setWeight(QFont::Light);
    return font;
}

ZRImageButton *imageButton(QWidget *parent, const QString &objectName, const ButtonImages &images,
                           const QString &toolTip, int side)
{
    auto *button = new ZRImageButton(parent);
    button->setObjectName(objectName);
    button->setBordered(false);
    button->setImageName(images.normal);
    button->setActiveImageName(images.normal);
    button->setRolloverImageName(images.rollover);
    button->setPressedImageName(images.pressed);
    button->setInactiveImageName(images.normal);
    button->setActiveNotKeyWindowImageName(images.normal);
    button->setToolTip(toolTip);
    button->setFixedSize(side, side);
    return button;
}

} // namespace zrchartstyle
