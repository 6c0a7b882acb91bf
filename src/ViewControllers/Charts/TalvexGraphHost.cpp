#include "ViewControllers/Charts/TalvexGraphHost.h"

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRPieChartData.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "Views/ZRColorUtilities.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace {

constexpr double kLabelGap = 5;

double toDegrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

QFont labelFont()
{
    // A narrow sans face at 12 points; the desktop's default sans stands in for it.
    QFont font;
    font.setPixelSize(12);
    return font;
}

// Where a label stands: turned to follow the radius at `middle`, read from the left on either
// side of the pie, starting 5 points beyond the rim (or ending there on the left side).
struct LabelPlace
{
    QTransform turn;
    double x = 0;
    QPolygonF area;
};

LabelPlace labelPlace(double middle, const QPointF &centre, double radius, const QFontMetricsF &metrics,
                      const QString &text)
{
    const bool leftSide = std::cos(middle) < 0;
    const double width = metrics.horizontalAdvance(text);
    LabelPlace place;
    place.turn.translate(centre.x(), centre.y());
    place.turn.rotate(-toDegrees(middle) + (leftSide ? 180.0 : 0.0));
    place.x = leftSide ? -(radius + kLabelGap) - width : radius + kLabelGap;
    const double baseline = (metrics.ascent() - metrics.descent()) / 2;
    place.area = place.turn.map(QPolygonF(QRectF(place.x, baseline - metrics.ascent(), width, metrics.height())));
    return place;
}

} // namespace

TalvexGraphHost::TalvexGraphHost(QWidget *parent) : QWidget(parent), m_startAngle(zrpie::kInitialStartAngle)
{
    setMouseTracking(true);
    // White behind the ring, also in a copied or printed picture of the chart alone.
    zrchartstyle::fillBackground(this, Qt::white);
}

void TalvexGraphHost::setSlices(const QList<Slice> &slices, bool hasPlot, LabelMaker makeLabel)
{
    m_slices = slices;
    m_makeLabel = std::move(makeLabel);
    m_hasPlot = hasPlot;
    m_pressedSlice = -1;
    m_drawn = QPixmap();
    update();
}

void TalvexGraphHost::setStartAngle(double radians)
{
    m_startAngle = radians;
    m_drawn = QPixmap();
    update();
}

QPointF TalvexGraphHost::centre() const
{
    return QPointF(width() * 0.5, height() * 0.5);
}

double TalvexGraphHost::radius() const
{
    return zrpie::radiusForHeight(height());
}

double TalvexGraphHost::innerRadius() const
{
    return zrpie::innerRadiusFor(radius());
}

TalvexGraphHost::Label TalvexGraphHost::labelAt(int index) const
{
    if (index < 0 || index >= m_slices.size())
        return {};
    const QString &own = m_slices.at(index).label;
    return own.isEmpty() && m_makeLabel ? m_makeLabel(index) : Label(own);
}

QString TalvexGraphHost::labelOf(int index) const
{
    return labelAt(index).text;
}

QList<double> TalvexGraphHost::values() const
{
    QList<double> values;
    for (const Slice &slice : m_slices)
        values << slice.value;
    return values;
}

int TalvexGraphHost::sliceAt(const QPointF &point) const
{
    if (!m_hasPlot)
        return -1;
    return zrpie::sliceAt(values(), m_startAngle, point, centre(), radius(), innerRadius());
}

QPointF TalvexGraphHost::slicePoint(int index) const
{
    const QList<zrpie::SliceArc> arcs = zrpie::sliceArcs(values(), m_startAngle);
    if (index < 0 || index >= arcs.size())
        return {};
    const double middle = arcs.at(index).middle();
    const double distance = (radius() + innerRadius()) / 2;
    return centre() + QPointF(std::cos(middle) * distance, -std::sin(middle) * distance);
}

void TalvexGraphHost::paintEvent(QPaintEvent *)
{
    if (!m_hasPlot || m_slices.isEmpty())
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // Drawn onto a finer device than the screen (a print renders the chart scaled up): the ring
    // is drawn anew at that resolution, not as the screen's picture blown up and blurred.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !qFuzzyCompare(device.m11(), ratio) ||
        !qFuzzyCompare(device.m22(), ratio)) {
        drawChart(painter);
        return;
    }
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatio() != ratio) {
        m_drawn = QPixmap(pixels);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QPainter onPicture(&m_drawn);
        drawChart(onPicture);
    }
    painter.drawPixmap(0, 0, m_drawn);
}

void TalvexGraphHost::drawChart(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QPointF c = centre();
    const double r = radius();
    const double inner = innerRadius();
    const QRectF outerRect(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const QRectF innerRect(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    const QList<zrpie::SliceArc> arcs = zrpie::sliceArcs(values(), m_startAngle);

    QPainterPath ring;
    ring.addEllipse(outerRect);
    ring.addEllipse(innerRect);
    QList<ZRRgba> fills;
    fills.reserve(m_slices.size());
    for (const Slice &slice : m_slices) {
        float red = 0, green = 0, blue = 0, alpha = 0;
        slice.fill.getRgbF(&red, &green, &blue, &alpha);
        fills << ZRRgba{red, green, blue, alpha};
    }
    // One device pixel along the rim: slices thinner than that are painted in stretches.
    const double finest = 1.0 / std::max(r * devicePixelRatioF(), 1.0);
    // A stretch a few pixels wide reaches a pixel (at the hole) under the next one, so their
    // shared edge blends the two colours, not a colour and the white behind.
    const double overlap = 1.0 / std::max(inner * devicePixelRatioF(), 1.0);
    const QList<zrpie::PaintedArc> paintedArcs = zrpie::paintedArcs(arcs, fills, finest);
    for (qsizetype i = 0; i < paintedArcs.size(); ++i) {
        const zrpie::PaintedArc &painted = paintedArcs.at(i);
        zrpie::SliceArc arc = painted.arc;
        if (arc.sweep < 4 * finest && i + 1 < paintedArcs.size())
            arc.sweep += overlap;
        QPainterPath path;
        if (arc.sweep >= 2 * std::numbers::pi - 1e-9) {
            path = ring;
        } else {
            path.arcMoveTo(outerRect, toDegrees(arc.start));
            path.arcTo(outerRect, toDegrees(arc.start), -toDegrees(arc.sweep));
            path.arcTo(innerRect, toDegrees(arc.start - arc.sweep), toDegrees(arc.sweep));
            path.closeSubpath();
        }
        painter.fillPath(path, zrcolor::fromRgba(painted.fill));
    }

    // The outer rim darkens a little.
    QRadialGradient rim(c, r);
    rim.setColorAt(0.0, QColor(0, 0, 0, 0));
    rim.setColorAt(0.97, QColor(0, 0, 0, 0));
    rim.setColorAt(1.0, QColor::fromRgbF(0, 0, 0, 0.3f));
    painter.fillPath(ring, rim);

    // Labels along the radius, read from the left on either side of the pie.
    painter.setFont(labelFont());
    const QFontMetricsF metrics(painter.font());
    const double baseline = (metrics.ascent() - metrics.descent()) / 2;
    const QColor labelColor = QColor::fromRgbF(0.3f, 0.3f, 0.3f);
    const QColor shadowColor = QColor::fromRgbF(1, 1, 1, 0.25f);
    for (const PlacedLabel &label : placedLabels()) {
        const LabelPlace place = labelPlace(arcs.at(label.index).middle(), c, r, metrics, label.text);
        painter.save();
        painter.setTransform(place.turn, true);
        painter.setPen(shadowColor);
        painter.drawText(QPointF(place.x + 1, baseline + 1), label.text);
        painter.setPen(labelColor);
        painter.drawText(QPointF(place.x, baseline), label.text);
        painter.restore();
    }
}

QList<TalvexGraphHost::PlacedLabel> TalvexGraphHost::placedLabels() const
{
    QList<PlacedLabel> shown;
    if (!m_hasPlot || m_slices.isEmpty())
        return shown;
    const QList<zrpie::SliceArc> arcs = zrpie::sliceArcs(values(), m_startAngle);
    const QPointF c = centre();
    const double r = radius();
    const QFontMetricsF metrics(labelFont());
    // Inside the view, the shadow's extra point included.
    const QRectF bounds = QRectF(rect()).adjusted(0, 0, -1, -1);
    // Labels are placed widest slice first; one that would cover more than a fifth of a label
    // already placed is left out. Thousands of thin slices would otherwise stack thousands of unreadable
    // labels, each a rotated text of its own that costs far more to draw than the whole ring.
    // A label is made only once its place is free; an empty one takes no place.
    QList<int> order;
    order.reserve(arcs.size());
    for (int i = 0; i < arcs.size(); ++i)
        if (arcs.at(i).sweep > 0)
            order << i;
    std::stable_sort(order.begin(), order.end(), [&arcs](int a, int b) { return arcs.at(a).sweep > arcs.at(b).sweep; });
    const double minimumGap = 0.8 * metrics.height() / std::max(r, 1.0);
    std::set<double> placed;
    const auto crowded = [&placed, minimumGap](double angle) {
        const double twoPi = 2 * std::numbers::pi;
        const auto near = [&](double a) { return std::abs(std::remainder(a - angle, twoPi)) < minimumGap; };
        const auto after = placed.lower_bound(angle);
        if (after != placed.end() && near(*after))
            return true;
        if (after != placed.begin() && near(*std::prev(after)))
            return true;
        // Around the turn of the circle.
        return !placed.empty() && (near(*placed.begin()) || near(*placed.rbegin()));
    };
    for (const int i : std::as_const(order)) {
        const double middle = std::remainder(arcs.at(i).middle(), 2 * std::numbers::pi);
        if (crowded(middle))
            continue;
        const Label label = labelAt(i);
        if (label.text.isEmpty())
            continue;
        // Its place is taken even when it has no room: a neighbour as close would have none either.
        placed.insert(middle);
        // The text that stays inside the view: whole, or cut after its whole part with "…".
        const auto areaOf = [&](const QString &text) {
            return labelPlace(middle, c, r, metrics, text).area;
        };
        const auto fits = [&](const QString &text) { return bounds.contains(areaOf(text).boundingRect()); };
        QString text = label.text;
        if (!fits(text)) {
            const qsizetype whole = label.whole < 0 ? label.text.size() : std::max<qsizetype>(label.whole, 1);
            text.clear();
            for (qsizetype kept = label.text.size() - 1; kept >= whole; --kept) {
                const QString cut = label.text.left(kept).trimmed() + QChar(0x2026);
                if (label.text.left(kept).trimmed().size() >= whole && fits(cut)) {
                    text = cut;
                    break;
                }
            }
            if (text.isEmpty())
                continue;
        }
        shown.append(PlacedLabel{i, text, areaOf(text)});
    }
    return shown;
}

void TalvexGraphHost::mousePressEvent(QMouseEvent *event)
{
    m_pressedSlice = event->button() == Qt::LeftButton ? sliceAt(event->position()) : -1;
    if (m_pressedSlice >= 0 && onSliceMouseDown)
        onSliceMouseDown(m_pressedSlice);
    event->accept();
    sendMouseNotification(event, QStringLiteral("mouseDown"));
}

void TalvexGraphHost::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const bool dragging = event->buttons() != Qt::NoButton;
    sendMouseNotification(event, dragging ? QStringLiteral("mouseDragged") : QStringLiteral("mouseMoved"));
}

void TalvexGraphHost::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressedSlice;
    m_pressedSlice = -1;
    // A click: released over the slice it went down on (the pie may have turned with it).
    if (event->button() == Qt::LeftButton && pressed >= 0 && sliceAt(event->position()) == pressed &&
        onSliceClicked)
        onSliceClicked(pressed);
    event->accept();
    sendMouseNotification(event, QStringLiteral("mouseUp"));
}

void TalvexGraphHost::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event->pos());
    event->accept();
}

void TalvexGraphHost::sendMouseNotification(const QMouseEvent *event, const QString &type)
{
    QVariantMap info;
    info.insert(QStringLiteral("type"), type);
    info.insert(QStringLiteral("x"), event->position().x());
    info.insert(QStringLiteral("y"), event->position().y());
    // Button numbers as counted from 0: left, right, middle, then the others.
    int button = 0;
    switch (event->button()) {
    case Qt::RightButton:
        button = 1;
        break;
    case Qt::MiddleButton:
        button = 2;
        break;
    case Qt::NoButton:
    case Qt::LeftButton:
        break;
    default:
        button = 3;
        break;
    }
    info.insert(QStringLiteral("button"), button);
    // Which chart the report is about: the dashboard's pie and the pie screen both listen.
    info.insert(QStringLiteral("host"), QVariant::fromValue(static_cast<QObject *>(this)));
    ZRNotificationCenter::defaultCenter().post(ZRNotification::TalvexMouseHit, QVariant(), info);
}
