#pragma once
// The row look of every list table: background, a soft orange glow under the mouse, a 1-point
// bottom separator that fades out towards both ends, and a faint grey rounded rectangle outlined
// in orange for the selected row. The members of the family differ only in a few constants,
// kept in one table; one painter draws them all.

#include <QColor>
#include <QGradientStops>
#include <QRectF>

#include <array>

class QPainter;

// One member per table (or group of tables) of the program. Tables ask their delegate for the
// member of each row (DXTableViewDelegate::rowViewForRow).
enum class ZRRowViewKind {
    ZRTableRowView,
    ZRCategoryRowView,
    ZRDocRowView,
    ZRJournalRowView,
    EventsRowView,
    LoanRowView,
    DashEventsRowView,
    CatLogRowView,
    NSCategoryLogRowView,
    ZRDateRowView,
    ZRCompareDateRowView,
    ZRRoomRowView,
    ZRCollectionRowView,
    ZRLocRowView,
    ZRContactRowView,
    ZRTagRowView,
    LnChartSettingsRowView,
    PackingRowView,
    BulkRowView,
    GenericSelRowView,
    XchRowView,
    ContactSearchRV,
};

inline constexpr int ZRRowViewKindCount = int(ZRRowViewKind::ContactSearchRV) + 1;

struct ZRRowViewStyle
{
    const char *name;
    std::array<qreal, 4> stops;          // edge-fade locations, in the member's own order
    std::array<qreal, 4> separatorRgba;  // sRGB
    ZRRowViewKind separatorRoutine;      // the member whose separator (and its cache) this one draws
};

// The state a row is drawn in.
struct ZRRowState
{
    QColor background = Qt::white;
    bool mouseInside = false;
    bool selected = false;
    bool selectionHighlightNone = false;  // the table shows no selection at all
};

namespace ZRRowPainter {

const ZRRowViewStyle &style(ZRRowViewKind kind);

QColor hoverColor();
QColor selectionOutlineColor();
QColor selectionFillColor();

// Transparent, full, full, transparent at the four locations; equal locations keep their order,
// so a stop list like 0, 1, 0, 1 gives the colour over the whole width.
QGradientStops edgeFadeStops(const QColor &base, const std::array<qreal, 4> &locations);

// The bottom 1-point line of a row, in the row's own (top-down) coordinates.
QRectF separatorRect(const QRectF &bounds);

// The separator stops of a member, built once per separator routine for the whole process.
const QGradientStops &separatorStops(ZRRowViewKind kind);
// How many separator gradients have been built so far (one per routine at most).
int separatorBuildCount();

void drawBackground(QPainter &painter, const QRectF &bounds, ZRRowViewKind kind, const ZRRowState &state);
void drawSelection(QPainter &painter, const QRectF &bounds, const ZRRowState &state);
void drawSeparator(QPainter &painter, const QRectF &rect, ZRRowViewKind kind);
// Background, then the selection when selected, then the separator, as the rows stack them.
void drawRow(QPainter &painter, const QRectF &bounds, ZRRowViewKind kind, const ZRRowState &state);

// The y of each separator line a table draws in its empty area below the last row: from one row
// height past the last row's bottom, every row height, while above the table's bottom edge.
QList<qreal> separatorLinesBelowLastRow(qreal yPastLastRow, qreal rowHeight, qreal boundsY, qreal boundsHeight);

} // namespace ZRRowPainter
