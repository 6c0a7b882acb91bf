/*
 * Paints the connector that leads from the selected record's row in a list to the detail panel
 * beside it. A style gives the measures and the colour, zrConnectorShapes() turns them with the
 * view's height and the record's position into three outlines, and paintEvent() fills these as one
 * path over the flat background. Heights are counted from the bottom edge upwards, and the painter
 * is flipped to match.
 */
#include "Views/ZRMasterDetailBgView.h"

#include "Views/ZRViewDrawing.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
const QColor ConnectorOrange(236, 176, 88, 96);
const QColor AlbumOrange(254, 167, 29, 48);
constexpr float ArrowHead = 20;
} // namespace

ZRConnectorStyle ZRConnectorStyle::standard()
{
    // The upright bar is centred on 470.5 and 9 wide, so it fills the gap from 466 to 475 between
    // the row's bar and the arrow. Change one of these numbers and the others must follow.
    return {80, 9, 405, 466, 470.5f, 475, 545, ConnectorOrange};
}

ZRConnectorStyle ZRConnectorStyle::locations()
{
    // The same fit with a bar 7 wide: 431.5 less and plus 3.5 gives 428 and 435.
    return {90, 7, 405, 428, 431.5f, 435, 475, ConnectorOrange};
}

ZRConnectorStyle ZRConnectorStyle::album()
{
    ZRConnectorStyle style = standard();
    style.panelOffset = 70;
    style.color = AlbumOrange;
    return style;
}

QPolygonF zrArrowOutline(const QPointF &from, const QPointF &to, float tailWidth, float headWidth,
                         float headLength)
{
    const float dx = static_cast<float>(to.x() - from.x());
    const float dy = static_cast<float>(to.y() - from.y());
    const float length = std::sqrt(dx * dx + dy * dy);
    const float tailLength = length - headLength;
    // The arrow is laid out along x from the origin, then turned and moved to `from`. The standard
    // arrow from 475 to 545 is 70 long: a tail of 50 and a head of 20. With a head of width and
    // length 0 the three head points fall together and a plain bar remains.
    const QPolygonF along = {
        {0, tailWidth / 2},          {tailLength, tailWidth / 2}, {tailLength, headWidth / 2},
        {length, 0},                 {tailLength, -headWidth / 2}, {tailLength, -tailWidth / 2},
        {0, -tailWidth / 2},
    };
    // No direction to turn towards: leave the outline along x.
    const double c = length > 0 ? dx / length : 1.0;
    const double s = length > 0 ? dy / length : 0.0;
    QPolygonF outline;
    outline.reserve(along.size());
    for (const QPointF &p : along)
        outline << QPointF(from.x() + c * p.x() - s * p.y(), from.y() + s * p.x() + c * p.y());
    return outline;
}

ZRConnectorShapes zrConnectorShapes(const ZRConnectorStyle &style, float height, float recordPosition)
{
    ZRConnectorShapes shapes;
    shapes.panelLevel = height - style.panelOffset;
    shapes.rowLevel = zrdraw::truncated(height - 95 - recordPosition);
    const float half = style.tailWidth / 2;
    const float row = static_cast<float>(shapes.rowLevel);
    // The vertical bar reaches half a bar beyond both levels so it covers the corners.
    if (row > shapes.panelLevel) {
        shapes.joinFrom = row + half;
        shapes.joinTo = shapes.panelLevel - half;
    } else {
        // With height 700 and recordPosition 200 the standard style has the panel at 620 and the
        // row at 405, so the bar runs from 400.5 to 624.5.
        shapes.joinFrom = row - half;
        shapes.joinTo = shapes.panelLevel + half;
    }
    shapes.rowBar = zrArrowOutline({style.stubStart, row}, {style.stubEnd, row}, style.tailWidth, 0, 0);
    shapes.joinBar = zrArrowOutline({style.joinX, shapes.joinFrom}, {style.joinX, shapes.joinTo},
                                    style.tailWidth, 0, 0);
    shapes.arrow = zrArrowOutline({style.arrowStart, shapes.panelLevel}, {style.arrowEnd, shapes.panelLevel},
                                  style.tailWidth, ArrowHead, ArrowHead);
    return shapes;
}

ZRMasterDetailBgView::ZRMasterDetailBgView(const ZRConnectorStyle &style, QWidget *parent)
    : ZRFlatBgView(QColor(254, 254, 254, 255), parent), m_style(style)
{
}

void ZRMasterDetailBgView::paintEvent(QPaintEvent *event)
{
    // The background comes first, as the connector is translucent and lies on top of it.
    ZRFlatBgView::paintEvent(event);
    if (!m_recordSelected)
        return;
    const ZRConnectorShapes shapes = zrConnectorShapes(m_style, static_cast<float>(height()), m_recordPosition);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the bottom left and turns y upwards: level 620 in a view 700 high lands
    // 80 below the top.
    painter.translate(0, height());
    painter.scale(1, -1);
    QPainterPath path;
    // The outlines are only turned and shifted, so they all run the same way round and an overlap
    // stays filled; the default odd-even rule would leave a hole there.
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF *shape : {&shapes.rowBar, &shapes.joinBar, &shapes.arrow})
        path.addPolygon(*shape);
    path.closeSubpath();
    // One fill for the three shapes, so the translucent colour does not darken where they meet.
    painter.fillPath(path, m_style.color);
}

// These classes differ here only in the style they pass on.
RoomsBgView::RoomsBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::standard(), parent) {}
CollectionsBgView::CollectionsBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::standard(), parent) {}
ContactsBgView::ContactsBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::standard(), parent) {}
ZR_TagBgView::ZR_TagBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::standard(), parent) {}
PackingBgView::PackingBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::standard(), parent) {}
GenericSelBgView::GenericSelBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::standard(), parent) {}
AlbumBgView::AlbumBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::album(), parent) {}
ZR_LocBgView::ZR_LocBgView(QWidget *parent) : ZRMasterDetailBgView(ZRConnectorStyle::locations(), parent) {}
