/*
 * Paints table rows from a constant table of styles, one entry per row kind. A row is built up in
 * layers: solid background, optional hover glow, optional selection shape, then a one-point
 * separator on the bottom edge. Glow and separator share one left-to-right gradient that fades to
 * transparent, made by edgeFadeStops from a colour and four locations. Glow stops are worked out
 * on each draw, while separator stops are kept in a process-wide cache that several kinds can
 * share.
 */
#include "Views/ZRRowViews.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

namespace {

using K = ZRRowViewKind;

// Fractions of the row's width: on a 200-point row the colour rises from clear at 0 to full at 70,
// holds to 130 and is clear again at 200.
constexpr std::array<qreal, 4> kStandardStops{0.0, 0.35, 0.65, 1.0};
constexpr std::array<qreal, 4> kGrey8{0.8, 0.8, 0.8, 1.0};
constexpr std::array<qreal, 4> kGrey9{0.9, 0.9, 0.9, 1.0};

// In the order of ZRRowViewKind.
const std::array<ZRRowViewStyle, ZRRowViewKindCount> kStyles{{
    {"ZRTableRowView", kStandardStops, kGrey8, K::ZRTableRowView},
    {"ZRCategoryRowView", kStandardStops, kGrey8, K::ZRTableRowView},
    {"ZRDocRowView", kStandardStops, kGrey8, K::ZRDocRowView},
    {"ZRJournalRowView", kStandardStops, kGrey9, K::ZRJournalRowView},
    {"EventsRowView", kStandardStops, kGrey8, K::EventsRowView},
    {"LoanRowView", kStandardStops, kGrey9, K::LoanRowView},
    {"DashEventsRowView", kStandardStops, kGrey8, K::EventsRowView},
    {"CatLogRowView", kStandardStops, kGrey8, K::ZRTableRowView},
    {"NSCategoryLogRowView", kStandardStops, kGrey8, K::NSCategoryLogRowView},
    {"ZRDateRowView", {0.0, 0.5, 0.5, 1.0}, {0.8, 0.8, 0.8, 0.5}, K::ZRDateRowView},
    {"ZRCompareDateRowView", {0.0, 1.0, 0.0, 1.0}, {0.36, 0.79, 0.99, 0.07}, K::ZRCompareDateRowView},
    {"ZRRoomRowView", kStandardStops, kGrey8, K::ZRRoomRowView},
    {"ZRCollectionRowView", kStandardStops, kGrey8, K::ZRCollectionRowView},
    {"ZRLocRowView", kStandardStops, kGrey8, K::ZRLocRowView},
    {"ZRContactRowView", kStandardStops, kGrey8, K::ZRContactRowView},
    {"ZRTagRowView", kStandardStops, kGrey8, K::ZRTagRowView},
    {"LnChartSettingsRowView", kStandardStops, kGrey8, K::LnChartSettingsRowView},
    {"PackingRowView", kStandardStops, kGrey8, K::PackingRowView},
    {"BulkRowView", kStandardStops, kGrey8, K::BulkRowView},
    {"GenericSelRowView", kStandardStops, kGrey8, K::GenericSelRowView},
    {"XchRowView", kStandardStops, kGrey8, K::ZRTableRowView},
    {"ContactSearchRV", kStandardStops, kGrey8, K::ContactSearchRV},
}};

// One cache per separator routine, filled on first use; main thread only, like all drawing.
std::array<std::optional<QGradientStops>, ZRRowViewKindCount> g_separatorCache;
// Goes up only when a cache slot is filled, so repeated draws leave it unchanged.
int g_separatorBuilds = 0;

// Both gradient points have the same y, so the colour depends on x alone and the same stops serve
// a full row or a one-point line.
void fillWithEdgeFade(QPainter &painter, const QRectF &rect, const QGradientStops &stops)
{
    // Angle 0: left to right across the rectangle.
    QLinearGradient gradient(rect.left(), 0, rect.right(), 0);
    gradient.setStops(stops);
    painter.fillRect(rect, gradient);
}

} // namespace

namespace ZRRowPainter {

// Indexes by the enum's numeric value, so a new kind must be inserted at the same position in the
// enum and in kStyles; otherwise the kinds after it get their neighbour's style.
const ZRRowViewStyle &style(ZRRowViewKind kind)
{
    return kStyles[size_t(kind)];
}

QColor hoverColor()
{
    return QColor::fromRgbF(1.0f, 0.67f, 0.0f, 0.2f);
}

QColor selectionOutlineColor()
{
    return QColor::fromRgbF(1.0f, 0.67f, 0.0f, 1.0f);
}

// The low alpha lets the row's background and hover glow show through the selection.
QColor selectionFillColor()
{
    return QColor::fromRgbF(0.82f, 0.82f, 0.82f, 0.3f);
}

// Pairs the colours with the locations as given, sorts by location, then separates ties. For 0, 1,
// 0, 1 the sort gives clear 0, full 0, full 1, clear 1, and the spreading gives 0, 0.0001, 0.9999,
// 1: full colour across the width with hard ends. The base's own alpha is the peak strength.
QGradientStops edgeFadeStops(const QColor &base, const std::array<qreal, 4> &locations)
{
    // Keeps the base's red, green and blue, so only the opacity changes along the fade.
    QColor clear = base;
    clear.setAlphaF(0.0f);
    const std::array<QColor, 4> colours{clear, base, base, clear};

    QGradientStops stops;
    for (size_t i = 0; i < 4; ++i)
        stops.append({std::clamp(locations[i], 0.0, 1.0), colours[i]});
    // The sort must be stable: at a shared location the array order decides which colour lies on
    // which side of the jump.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });

    // QGradient keeps one colour per location, the last one set; spread equal locations a hair
    // apart (inwards) so each stop keeps its place and the colour change stays sharp.
    constexpr qreal hair = 1e-4;
    // Each pass handles one run of equal locations, i to j, and then jumps past it, so moved stops
    // are not compared again.
    for (qsizetype i = 0; i < stops.size();) {
        qsizetype j = i;
        while (j + 1 < stops.size() && stops[j + 1].first == stops[i].first)
            ++j;
        const qsizetype count = j - i + 1;
        if (count > 1) {
            const qreal at = stops[i].first;
            // A run at 1.0 is shifted down so that its last stop lands on 1.0, because QGradient
            // takes no position above 1.
            const qreal first = at >= 1.0 ? at - hair * (count - 1) : at;
            for (qsizetype k = 0; k < count; ++k)
                stops[i + k].first = first + hair * k;
        }
        i = j + 1;
    }
    return stops;
}

// A row at y 0 with height 24 gives the strip from 23 to 24.
QRectF separatorRect(const QRectF &bounds)
{
    return QRectF(bounds.x(), bounds.y() + bounds.height() - 1, bounds.width(), 1);
}

// Both colour and locations come from the kind named by separatorRoutine, not from the kind asked
// for. ZRCategoryRowView, for example, uses the slot of ZRTableRowView, and whichever is drawn
// first fills it for both. The slot is not refilled later, so the returned reference stays valid.
const QGradientStops &separatorStops(ZRRowViewKind kind)
{
    const ZRRowViewKind routine = style(kind).separatorRoutine;
    auto &cached = g_separatorCache[size_t(routine)];
    if (!cached) {
        const ZRRowViewStyle &owner = style(routine);
        const auto &c = owner.separatorRgba;
        cached = edgeFadeStops(QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3])), owner.stops);
        ++g_separatorBuilds;
    }
    return *cached;
}

int separatorBuildCount()
{
    return g_separatorBuilds;
}

// The background goes first because the glow is translucent and tints what is already there. The
// glow follows the kind's own stops, even where its separator is borrowed.
void drawBackground(QPainter &painter, const QRectF &bounds, ZRRowViewKind kind, const ZRRowState &state)
{
    painter.fillRect(bounds, state.background);
    if (state.mouseInside)
        fillWithEdgeFade(painter, bounds, edgeFadeStops(hoverColor(), style(kind).stops));
}

void drawSelection(QPainter &painter, const QRectF &bounds, const ZRRowState &state)
{
    if (state.selectionHighlightNone)
        return;
    // Keeps the antialiasing and pen set here from leaking into the separator drawn next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a point in, so the 1-point outline lies inside the row and stays crisp.
    const QRectF shape = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, 1.0, 1.0);
    // Filled before the outline is drawn, since the fill reaches the middle of the outline and
    // would otherwise tint its inner half.
    painter.fillPath(path, selectionFillColor());
    painter.setPen(QPen(selectionOutlineColor(), 1.0));
    painter.drawPath(path);
    painter.restore();
}

void drawSeparator(QPainter &painter, const QRectF &rect, ZRRowViewKind kind)
{
    fillWithEdgeFade(painter, rect, separatorStops(kind));
}

// The separator comes last because it covers the same bottom point as the selection outline.
void drawRow(QPainter &painter, const QRectF &bounds, ZRRowViewKind kind, const ZRRowState &state)
{
    drawBackground(painter, bounds, kind, state);
    if (state.selected)
        drawSelection(painter, bounds, state);
    drawSeparator(painter, separatorRect(bounds), kind);
}

// With the last row ending at 60, row height 20 and a table from 0 to 130, the lines are at 80,
// 100 and 120. A line exactly on the bottom edge is left out.
QList<qreal> separatorLinesBelowLastRow(qreal yPastLastRow, qreal rowHeight, qreal boundsY, qreal boundsHeight)
{
    QList<qreal> lines;
    // A zero or negative height would never move y towards the bottom, and the loop below would
    // not end.
    if (rowHeight <= 0)
        return lines;
    for (qreal y = yPastLastRow + rowHeight; y < boundsY + boundsHeight; y += rowHeight)
        lines.append(y);
    return lines;
}

} // namespace ZRRowPainter
