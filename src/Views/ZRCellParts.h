#pragma once
// The parts the cell views are built of, so every list row has the same fonts, greys and
// spacing: labels (a 13-pixel main line, an 11-pixel grey secondary line, a right-aligned
// trailing value), fixed-size pictures, the row's own layout and the centred columns of texts.

#include <QColor>
#include <QFont>

#include <initializer_list>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class ZRCellLabel;
class ZRImageView;

namespace zrcell {

// A label named `name` in the application font at `pixelSize`; an invalid `colour` keeps the
// palette's text colour.
ZRCellLabel *makeLabel(QWidget *cell, const char *name, int pixelSize = 13, QFont::Weight weight = QFont::Normal,
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QColor &colour = QColor());
// The grey, smaller line under or beside a main one.
ZRCellLabel *makeSecondary(QWidget *cell, const char *name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A right-aligned value that takes only the room it needs.
ZRCellLabel *makeTrailing(QWidget *cell, const char *name, int pixelSize = 13, QFont::Weight weight = QFont::Normal);
// An empty picture of a fixed size.
ZRImageView *makeImage(QWidget *cell, const char *name, int width, int height);

// The row: 8 points at the sides, 2 above and below, 8 between its parts.
QHBoxLayout *rowLayout(QWidget *cell);
// The widgets one under the other, the column centred vertically.
QVBoxLayout *stack(std::initializer_list<QWidget *> widgets, int spacing = 0);
// A date as three centred lines in a column `width` points wide, led by `calendar` when given.
QWidget *dateColumn(QWidget *cell, int width, ZRCellLabel *month, ZRCellLabel *day, ZRCellLabel *year,
                    ZRImageView *calendar = nullptr);

} // namespace zrcell
