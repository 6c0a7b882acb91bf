#include "ViewControllers/Charts/ZRBarChartView.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "Views/ZRAccessibleParts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

using namespace zrchartstyle;

QString visibleText(QString label)
{
    return label.remove(QChar(0x200B));
}

// The room kept free between two slot labels.
constexpr double kLabelGap = 6;
// How far before slot 0 the first slot label's range starts, in slots.
constexpr double kFirstLabelReach = 0.001;

} // namespace

ZRBarChartView::ZRBarChartView(QWidget *parent) : QChartView(new QChart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent"));
    // Tab stops on it (its menu prints or copies it): a screen reader meets a chart, named by its title.
    zraccess::describeControl(this, QAccessible::Chart);

    QChart *graph = chart();
    graph->legend()->hide();
    graph->setBackgroundVisible(false);
    graph->setPlotAreaBackgroundVisible(false);
    graph->setMargins(QMargins(6, 4, 12, 4));

    m_xAxis = addCategoryAxis(graph, Qt::AlignBottom, lightFont(11, FontUnit::Pixels));
    m_xAxis->setLabelsColor(rgba(0.1, 0.1, 0.1, 0.7));
    m_yAxis = addCategoryAxis(graph, Qt::AlignLeft, lightFont(11, FontUnit::Pixels));
    m_yAxis->setLabelsColor(rgba(0.1, 0.1, 0.1, 0.7));

    // A new plot width moves the slots: the labels that fit are chosen again.
    connect(graph, &QChart::plotAreaChanged, this, [this](const QRectF &area) {
        if (area.width() != m_labelledWidth)
            layOutSlotLabels();
    });

    m_goal = new QLineSeries(graph);
    m_goal->setName(QStringLiteral("GOAL_LINE"));
    m_goal->setVisible(false);
    attach(m_goal);
    fitSlots(1.0);
    m_yAxis->setRange(0, 1);
}

void ZRBarChartView::attach(QAbstractSeries *series)
{
    chart()->addSeries(series);
    series->attachAxis(m_xAxis);
    series->attachAxis(m_yAxis);
}

void ZRBarChartView::setChartTitle(const QString &title, const QFont &font, const QColor &color)
{
    chart()->setTitle(title);
    setAccessibleName(title);
    m_titleFont = font;
    chart()->setTitleBrush(color);
    fitTitle();
}

// A long title in a narrow chart gets a smaller font rather than losing its end.
void ZRBarChartView::fitTitle()
{
    QFont font = m_titleFont;
    const double room = width() - 56;
    while (font.pixelSize() > 11 && QFontMetricsF(font).horizontalAdvance(chart()->title()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    chart()->setTitleFont(font);
}

void ZRBarChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    if (!chart()->title().isEmpty() && m_titleFont.pixelSize() > 0)
        fitTitle();
}

void ZRBarChartView::setBars(const QList<Bar> &bars, int slotCount)
{
    for (QAreaSeries *series : std::as_const(m_barSeries)) {
        if (!series)
            continue;
        chart()->removeSeries(series);
        delete series;
    }
    m_barSeries.clear();
    m_bars = bars;
    m_slotCount = std::max<int>(slotCount, int(bars.size()));

    const double half = m_barWidth / 2;
    for (int i = 0; i < bars.size(); ++i) {
        const Bar &bar = bars.at(i);
        if (!bar.value || !std::isfinite(*bar.value)) {
            m_barSeries.append(nullptr);
            continue;
        }
        auto *upper = new QLineSeries;
        auto *lower = new QLineSeries;
        const double top = zrchart::drawnValue(*bar.value);
        upper->append({QPointF(i - half, top), QPointF(i + half, top)});
        lower->append({QPointF(i - half, 0), QPointF(i + half, 0)});
        auto *area = new QAreaSeries(upper, lower);
        upper->setParent(area);
        lower->setParent(area);
        area->setBrush(bar.fill);
        area->setPen(bar.outline);
        attach(area);
        m_barSeries.append(area);
    }
    // The goal line stays above the bars.
    chart()->removeSeries(m_goal);
    attach(m_goal);
}

void ZRBarChartView::setSlotLabels(const QStringList &labels)
{
    m_slotLabels = labels;
    layOutSlotLabels();
}

void ZRBarChartView::layOutSlotLabels()
{
    clearCategories(m_xAxis);
    // The first label's range starts just before slot 0, so that no tick stands apart from the
    // slots and the first label sits under its bar.
    m_xAxis->setStartValue(-kFirstLabelReach);
    const QRectF area = chart()->plotArea();
    m_labelledWidth = area.width();

    // A label of several words takes two lines, so neighbours do not run into each other.
    QList<QStringList> lines;
    for (const QString &label : std::as_const(m_slotLabels)) {
        const qsizetype space = label.indexOf(QLatin1Char(' '));
        lines.append(label.size() > 8 && space > 0 ? QStringList{label.left(space), label.mid(space + 1)}
                                                   : QStringList{label});
    }
    // Labels that would run into a neighbour at this width are left out (the bar's popover still
    // names it); the slot keeps its tick.
    QList<bool> shown(m_slotLabels.size(), true);
    if (area.width() > 0) {
        const QFontMetricsF metrics(m_xAxis->labelsFont());
        QList<double> centres, widths;
        for (int i = 0; i < lines.size(); ++i) {
            centres.append(toView(QPointF(i, 0)).x());
            double widest = 0;
            for (const QString &line : lines.at(i))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            widths.append(widest);
        }
        shown = zrchart::fittingLabels(centres, widths, QList<bool>(lines.size(), false), kLabelGap);
    }
    QHash<QString, int> seen;
    for (int i = 0; i < lines.size(); ++i) {
        // Axis labels are rich text: "< 35" must not read as a tag.
        QStringList escaped;
        for (const QString &line : lines.at(i))
            escaped.append(line.toHtmlEscaped());
        const QString label = shown.at(i) ? escaped.join(QStringLiteral("<br>")) : QString();
        m_xAxis->append(uniqueLabel(label, seen), i);
    }
}

QStringList ZRBarChartView::shownSlotLabels() const
{
    QStringList labels;
    for (const QString &label : m_xAxis->categoriesLabels())
        labels.append(visibleText(label).replace(QStringLiteral("<br>"), QStringLiteral(" ")));
    return labels;
}

QStringList ZRBarChartView::slotLabels() const
{
    return m_slotLabels;
}

void ZRBarChartView::setValueAxis(const zrchart::ValueAxis &axis, const std::function<QString(double)> &text)
{
    setValueLabels(m_yAxis, axis, text);
}

QStringList ZRBarChartView::valueLabels() const
{
    QStringList labels;
    for (const QString &label : m_yAxis->categoriesLabels())
        labels.append(visibleText(label));
    return labels;
}

QList<double> ZRBarChartView::valueLabelPositions() const
{
    QList<double> positions;
    for (const QString &label : m_yAxis->categoriesLabels())
        positions.append(m_yAxis->endValue(label));
    return positions;
}

double ZRBarChartView::valueMin() const { return m_yAxis->min(); }
double ZRBarChartView::valueMax() const { return m_yAxis->max(); }
double ZRBarChartView::slotMin() const { return m_xAxis->min(); }
double ZRBarChartView::slotMax() const { return m_xAxis->max(); }

void ZRBarChartView::fitSlots(double factor)
{
    const double half = m_barWidth / 2;
    const double low = -half;
    const double high = std::max(0, m_slotCount - 1) + half;
    const double middle = (low + high) / 2;
    const double length = (high - low) * factor;
    m_xAxis->setRange(middle - length / 2, middle + length / 2);
    layOutSlotLabels();
}

void ZRBarChartView::setGoalLine(std::optional<double> value, const QPen &pen)
{
    m_goal->clear();
    m_goal->setPen(pen);
    if (!value) {
        m_goal->setVisible(false);
        return;
    }
    for (int i = 0; i < m_slotCount; ++i)
        m_goal->append(i, zrchart::drawnValue(*value));
    m_goal->setVisible(m_slotCount > 0);
}

bool ZRBarChartView::goalLineShown() const
{
    return m_goal->isVisible() && m_goal->count() > 0;
}

QPointF ZRBarChartView::toValue(const QPointF &viewPos) const
{
    const QRectF area = chart()->plotArea();
    const QPointF inChart = chart()->mapFromScene(mapToScene(viewPos.toPoint()));
    const double x = m_xAxis->min() + (inChart.x() - area.left()) / area.width() * (m_xAxis->max() - m_xAxis->min());
    const double y = m_yAxis->min() + (area.bottom() - inChart.y()) / area.height() * (m_yAxis->max() - m_yAxis->min());
    return QPointF(x, y);
}

QPointF ZRBarChartView::toView(const QPointF &value) const
{
    const QRectF area = chart()->plotArea();
    const double x = area.left() + (value.x() - m_xAxis->min()) / (m_xAxis->max() - m_xAxis->min()) * area.width();
    const double y = area.bottom() - (zrchart::drawnValue(value.y()) - m_yAxis->min()) /
                                         (m_yAxis->max() - m_yAxis->min()) * area.height();
    return mapFromScene(chart()->mapToScene(QPointF(x, y)));
}

QPointF ZRBarChartView::viewPositionOf(int index, double value) const
{
    return toView(QPointF(index, value));
}

int ZRBarChartView::barAt(const QPoint &viewPos) const
{
    const QPointF value = toValue(viewPos);
    const int index = int(std::lround(value.x()));
    if (index < 0 || index >= m_bars.size() || std::abs(value.x() - index) > m_barWidth / 2)
        return -1;
    const std::optional<double> height = m_bars.at(index).value;
    if (!height || !std::isfinite(*height))
        return -1;
    // A few points of slack, so a bar of almost no height can still be hit.
    const double top = toView(QPointF(index, *height)).y();
    const double base = toView(QPointF(index, 0)).y();
    constexpr double slack = 3;
    return viewPos.y() >= std::min(top, base) - slack && viewPos.y() <= std::max(top, base) + slack ? index : -1;
}

void ZRBarChartView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ZRBarChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // As on the line chart: the graphics view would take it, and the second click would be none.
    mousePressEvent(event);
}

void ZRBarChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && event->button() == Qt::LeftButton && onClick)
        onClick(event->position().toPoint());
    m_pressed = false;
    event->accept();
}

void ZRBarChartView::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event->pos());
    event->accept();
}
