/*
 * Builds the labels, pictures and layouts that the cell constructors assemble into list rows.
 * Widgets are made as children of the given cell, which owns them, while `stack` returns a layout
 * without a parent, to be placed in another layout or on a widget. The secondary and trailing
 * labels both go through `makeLabel`, so fonts and colours are set up in one place.
 */
#include "Views/ZRCellParts.h"

#include "Views/ZRCellViews.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zrcell {

ZRCellLabel *makeLabel(QWidget *cell, const char *name, int pixelSize, QFont::Weight weight,
                       Qt::Alignment alignment, const QColor &colour)
{
    auto *label = new ZRCellLabel(cell);
    label->setObjectName(QLatin1String(name));
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setAlignment(alignment);
    if (colour.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
    }
    return label;
}

ZRCellLabel *makeSecondary(QWidget *cell, const char *name, Qt::Alignment alignment)
{
    return makeLabel(cell, name, 11, QFont::Normal, alignment, QColor(110, 110, 110));
}

ZRCellLabel *makeTrailing(QWidget *cell, const char *name, int pixelSize, QFont::Weight weight)
{
    auto *label = makeLabel(cell, name, pixelSize, weight, Qt::AlignRight | Qt::AlignVCenter);
    // Takes back the Expanding policy of ZRCellLabel's constructor, so the label asks for no width
    // beyond its hint.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

ZRImageView *makeImage(QWidget *cell, const char *name, int width, int height)
{
    auto *image = new ZRImageView(cell);
    image->setObjectName(QLatin1String(name));
    image->setFixedSize(width, height);
    return image;
}

QHBoxLayout *rowLayout(QWidget *cell)
{
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(8);
    return layout;
}

QVBoxLayout *stack(std::initializer_list<QWidget *> widgets, int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // This stretch holds index 0, so a caller adding a line on top inserts it at index 1.
    layout->addStretch(1);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return layout;
}

QWidget *dateColumn(QWidget *cell, int width, ZRCellLabel *month, ZRCellLabel *day, ZRCellLabel *year,
                    ZRImageView *calendar)
{
    // Laying the labels out in the box makes them its children, no longer direct children of the
    // cell.
    auto *box = new QWidget(cell);
    box->setFixedWidth(width);
    if (!calendar) {
        box->setLayout(stack({month, day, year}));
        return box;
    }
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(calendar);
    row->addLayout(stack({month, day, year}), 1);
    return box;
}

} // namespace zrcell
