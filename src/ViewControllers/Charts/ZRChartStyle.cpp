#include "ViewControllers/Charts/ZRChartStyle.h"

#include "Model/ZRChartMath.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRWrappingRowLayout.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QHBoxLayout>
#include <QWidget>

#include <algorithm>

namespace zrchartstyle {

void clearCategories(QCategoryAxis *axis)
{
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
}

QCategoryAxis *addCategoryAxis(QChart *chart, Qt::Alignment edge, const QFont &font)
{
    auto *axis = new QCategoryAxis(chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(font);
    if (edge == Qt::AlignBottom) {
        axis->setLinePen(QPen(kAxisGrey, 1.0));
        axis->setGridLineVisible(false);
    } else {
        axis->setLineVisible(false);
        axis->setGridLinePen(QPen(kGridGrey, 1.0));
    }
    axis->setMinorGridLineVisible(false);
    axis->setTruncateLabels(false);
    chart->addAxis(axis, edge);
    return axis;
}

void setValueLabels(QCategoryAxis *target, const zrchart::ValueAxis &axis,
                    const std::function<QString(double)> &text)
{
    clearCategories(target);
    QList<double> values = axis.labels;
    std::sort(values.begin(), values.end());
    target->setStartValue(axis.low);
    QHash<QString, int> seen;
    double last = axis.low;
    for (double value : values) {
        if (value <= last || value > axis.high())
            continue;
        target->append(uniqueLabel(text(value), seen), value);
        last = value;
    }
    target->setRange(axis.low, axis.high());
}

QString uniqueLabel(const QString &label, QHash<QString, int> &seen)
{
    const int count = seen.value(label, 0);
    seen.insert(label, count + 1);
    // An empty label is taken as one that starts the axis: the label before it would be drawn at
    // the axis's start. A label left out is a zero-width space at least.
    return label + QString(count + (label.isEmpty() ? 1 : 0), QChar(0x200B));
}

void fillBackground(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QLinearGradient fadingAreaFill(QColor top, QColor bottom)
{
    top.setAlphaF(0.25f);
    bottom.setAlphaF(0.0f);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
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

ButtonBar buttonBar(QWidget *chart, const QString &objectName, int leftMargin, int rightMargin, int spacing)
{
    auto *bar = new QWidget(chart);
    bar->setObjectName(objectName);
    // A large desktop font made its check boxes so wide that the segmented controls beside them
    // showed only ellipses.
    zrcommandbar::keepTextPixelSize(bar);
    // Half the dashboard's chart row, at the window's least width, is narrower than one line of
    // either chart's controls: a segmented control squeezed there cuts its labels to ellipses.
    auto *layout = new ZRWrappingRowLayout;
    bar->setLayout(layout);
    // Lines of 24-pixel controls: one line makes the bar 40 pixels high.
    layout->setContentsMargins(leftMargin, 7, rightMargin, 9);
    layout->setSpacing(spacing);
    return {bar, layout};
}

void addButtonGroup(const ButtonBar &bar, std::initializer_list<QWidget *> widgets, Qt::Alignment alignment)
{
    auto *group = new QHBoxLayout;
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(bar.layout->spacing());
    for (QWidget *widget : widgets)
        group->addWidget(widget);
    bar.layout->addGroup(group, alignment);
}

int wholeTextsWidth(const QWidget *bar)
{
    return bar->layout() ? bar->layout()->sizeHint().width() : bar->sizeHint().width();
}

void showButtonPopover(QPointer<KWTPopover> &slot, QWidget *content, QWidget *chart, QWidget *button, quint32 edge)
{
    slot = KWTPopover::makeWhite(content, chart);
    slot->showRelativeToRect(QRectF(button->rect()), button, edge);
}

} // namespace zrchartstyle
