/*
 * Draws a history of monthly amounts as lines with filled areas, or as stacked bars, on a chart
 * that can be dragged, clicked, printed and copied. Points go from the store into
 * m_tarnelLogArray, or into m_categoryLogArray for a one-item chart; updateChartWithLogArray makes
 * one of them m_dataArray, whose indexes the axes, hit tests and annotations share. A full redraw
 * fills the series, fits both ranges, then narrows the month axis to the time scale and labels it.
 * The hosting view turns mouse events into callbacks. The chart type is read back from the stored
 * settings, so a new choice must be stored before it is announced.
 */
#include "ViewControllers/Charts/LineChartViewController.h"

#include "Model/ZRChartMath.h"
#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/LnChartMenuViewController.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/TagsFilterController.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "ViewControllers/Dashboard/ZREntryViewController.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleParts.h"
#include "Views/ZRAnimation.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSegmentedControl.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using namespace zrchartstyle;

Q_LOGGING_CATEGORY(lcLineChart, "kavlo.linechart")

using zrlinechart::Plot;
namespace keys = zrlinechart::keys;

const QColor kTarnelOrange = rgba(0.98, 0.57, 0.12);
const QColor kSymbolFill = rgba(0.98, 0.98, 0.98);
const QColor kSelectedFill = rgba(1.0, 0.83, 0.37);
const QColor kLabelGrey = rgba(0.3, 0.3, 0.3);
// Leaves a quarter of a month free between neighbouring bars. The hit test in chartClicked uses
// the same width, so a bar can be clicked exactly where it is drawn, 0.375 months to either side
// of its month.
constexpr double kBarWidth = 0.75;     // in months
// Shared by the fitted range, the time scale's window, panning and the label spacing. They must
// use the same factor, or labels would be fitted to a width other than the one on screen.
constexpr double kRangeWidening = 1.03;
constexpr int kSymbolHitRadius = 10;   // points around a symbol that still hit it
constexpr int kSelectedSymbolSize = 11;
constexpr int kFadeMs = 1500;

// A symbol drawn at four times its largest size, so it stays round when scaled down.
QImage symbolImage(const QColor &fill, const QColor &outline)
{
    constexpr int side = 4 * kSelectedSymbolSize;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is scaled with the image: at 44 pixels a side the pen is 8 wide, which becomes 2
    // when the symbol is drawn at its largest size of 11.
    const double pen = 2.0 * side / kSelectedSymbolSize;
    painter.setPen(QPen(outline, pen));
    painter.setBrush(fill);
    // A pen is centred on the path it follows, so the circle is inset by half the pen's width.
    // Without that the outer half of the outline would be cut off at the image's edges.
    painter.drawEllipse(QRectF(pen / 2, pen / 2, side - pen, side - pen));
    return image;
}

// Any plot other than assets and liabilities takes the colour passed in, which changes between the
// tag charts and the others. The outline is made translucent, so the images must be built again
// whenever that colour changes.
QColor symbolOutline(Plot plot, const QColor &tarnelColor)
{
    QColor color = plot == Plot::Assets ? kAssetsGreen : plot == Plot::Liabilities ? kLiabilitiesRed : tarnelColor;
    color.setAlphaF(0.4f);
    return color;
}

int currentMonth()
{
    return ZRClock::today().month();
}

} // namespace

// --- Hosting view ------------------------------------------------------------------------------

ZRLineChartHostView::ZRLineChartHostView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    // A drag with the left button pans the months, so the chart view's own zoom rectangle stays
    // off.
    setRubberBand(QChartView::NoRubberBand);
    setFrameShape(QFrame::NoFrame);
}

// Starts a possible click or drag. Which of the two it becomes is decided by the moves that
// follow, so nothing is reported yet. Other buttons keep the graphics view's own handling.
void ZRLineChartHostView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QChartView::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = event->position().toPoint();
    event->accept();
}

void ZRLineChartHostView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The graphics view takes a double click for itself, so the second click had no press of its
    // own: its release clicked nothing, and the details the first click showed, closed by the
    // second press, were gone. It is a click like the first.
    mousePressEvent(event);
}

void ZRLineChartHostView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Up to 3 points of travel still count as a click, so a slightly unsteady hand does not pan.
    // Once set, m_dragging stays set until the release, even if the pointer comes back to where it
    // was pressed.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() > 3)
        m_dragging = true;
    // Only the step since the last move is passed on. As m_lastPos follows the pointer before the
    // drag begins too, a press at x 100 with moves to 102 and 105 pans by 3, not by 5.
    if (m_dragging && onPan && pos.x() != m_lastPos.x())
        onPan(pos.x() - m_lastPos.x());
    m_lastPos = pos;
    event->accept();
}

void ZRLineChartHostView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // A release after a drag must not also count as a click, or every pan would end by opening or
    // closing an annotation.
    if (!m_dragging && onClick)
        onClick(event->position().toPoint());
    m_dragging = false;
    event->accept();
}

void ZRLineChartHostView::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event->pos());
    // Accepted even without a callback, so the request does not travel on to the parent widget.
    event->accept();
}

// --- Controller --------------------------------------------------------------------------------

LineChartViewController::LineChartViewController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("LineChartViewController"));
    // The type has to be known before the plots are styled, since the tag charts draw the main
    // line in another colour.
    loadChartTypeSettings();
    m_tagColors = m_chartDisplayType == int(zrlinechart::ChartType::Tags);
    registerObservers();
    setUpView();

    m_selectedIndex = -1;
    const QSettings settings;
    m_lineWidth = zrlinechart::lineWidthSetting(settings, 3.0);
    m_showAreaChartSymbols = settings.value(keys::showArea, true).toBool();
    m_showPlotSymbols = settings.value(keys::showSymbols, true).toBool();
    // A stored value outside the control's four segments is brought to the nearest one, so 7
    // becomes 3 and -1 becomes 0. The control itself was made by setUpView and can be set from
    // here on.
    m_timeScale = std::clamp(settings.value(keys::dateRange, 0).toInt(), 0, 3);
    timeScaleCtl->setSelectedSegment(m_timeScale);

    // Comes last because styling the plots reads the line width, the area and symbol switches and
    // the tag colour set above. No data is read here; that waits for the first show or the first
    // refetch notification.
    initPlot();
}

LineChartViewController::~LineChartViewController()
{
    // The registered callbacks capture this object, so they must be gone before its members are.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    KWTPopover::forgetCloseSteps({menuPopover.data(), pointAnnotationPopover.data(), KWTEditZRRecordPopover.data()});
}

// Connects the notifications to their handlers. Only the request for details uses the object it
// carries; the other handlers read the store or the settings afresh, so whoever posts must have
// stored the new value first.
void LineChartViewController::registerObservers()
{
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) { zrDataReFetchedHandler(); });
    center.addObserver(ZRNotification::TagFilterChanged, this, [this](const QVariant &) { zrTagChanged(); });
    center.addObserver(ZRNotification::AreaChart, this, [this](const QVariant &) { areaChartSettingChanged(); });
    center.addObserver(ZRNotification::LineWidth, this, [this](const QVariant &) { lineWidthSettingChanged(); });
    center.addObserver(ZRNotification::PlotSymbol, this, [this](const QVariant &) { plotSymbolSettingChanged(); });
    center.addObserver(ZRNotification::LineChartSettingsChange, this,
                       [this](const QVariant &) { lineChartSettingsChanged(); });
    center.addObserver(ZRNotification::ZR_SHOW_DETAILS, this,
                       [this](const QVariant &object) { showZRDetails(object); });
    center.addObserver(ZRNotification::zrRecordSave, this, [this](const QVariant &) { zrrecordSave(); });
}

void LineChartViewController::setUpView()
{
    fillBackground(this, Qt::white);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_chart = new QChart;
    hostView = new ZRLineChartHostView(m_chart, this);
    hostView->setObjectName(QStringLiteral("hostView"));
    // Tab stops on the chart (its menu prints or copies it): a screen reader reads its title.
    zraccess::describeControl(hostView, QAccessible::Chart);
    // The hosting view knows nothing of data or plots. It reports positions in its own
    // coordinates, and the controller finds out what lies there.
    hostView->onClick = [this](const QPoint &pos) { chartClicked(pos); };
    hostView->onPan = [this](double dx) { panBy(dx); };
    hostView->onContextMenu = [this](const QPoint &pos) {
        ZRPrintViewController::showChartMenu(hostView, pos, [this] { printChart(); }, [this] { copyChartToClipboard(); });
    };
    layout->addWidget(hostView, 1);

    const ButtonBar buttons = buttonBar(this, QStringLiteral("chartButtonBar"), 20, 16, 12);
    QWidget *bar = buttons.bar;

    timeScaleCtl = new ZRSegmentedControl(QStringLiteral("timeScaleCtl"),
                                          {zrText("All"), zrText("5 Years"), zrText("12 Months"), zrText("This Year")},
                                          bar);
    connect(timeScaleCtl, &ZRSegmentedControl::activated, this, [this](int segment) { timeScaleChanged(segment); });

    tagMenuBtn = zrchartstyle::imageButton(bar, QStringLiteral("tagMenuBtn"),
                                           {QStringLiteral("TagsN"), QStringLiteral("TagsH"), QStringLiteral("TagsH")},
                                           zrText("Tag filtering"), 24);
    tagMenuBtn->setAction([this] { tagMenuButtonClick(); });
    menuButton = zrchartstyle::imageButton(bar, QStringLiteral("menuButton"),
                                           {QStringLiteral("MenuN"), QStringLiteral("MenuH"), QStringLiteral("MenuH")},
                                           QStringLiteral("Show chart types & settings menu"), 24);
    menuButton->setAction([this] { chartMenuHandler(); });
    addButtonGroup(buttons, {timeScaleCtl});
    addButtonGroup(buttons, {tagMenuBtn, menuButton}, Qt::AlignRight);
    layout->addWidget(bar);
}

// --- Graph, plots and axes --------------------------------------------------------------------

void LineChartViewController::initPlot()
{
    // Creates the chart's two axes, which configurePlots then attaches the series to, so it must
    // run first.
    configureGraph();
    // There are no points yet at this stage, so this returns at once; labels come with the first
    // data.
    configureAxes();
    configurePlots();
}

void LineChartViewController::configureGraph()
{
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setMargins(QMargins(10, 4, 20, 4));
    m_chart->setTitleFont(lightFont(16, FontUnit::Pixels));
    m_chart->setTitleBrush(rgba(0.5, 0.5, 0.5));
    m_chart->setTitle(zrText("Inventory Value History"));
    hostView->setAccessibleName(m_chart->title());

    // The month labels that fit depend on the plot area's width.
    connect(m_chart, &QChart::plotAreaChanged, this, [this](const QRectF &area) {
        // configureAxes records the width it fitted the labels to, and changes of up to 2 pixels
        // from it are ignored. The call is queued, so the axes are not changed while the chart is
        // still in the middle of its layout.
        if (!m_dataArray.isEmpty() && std::abs(area.width() - m_labelledWidth) > 2)
            QMetaObject::invokeMethod(this, [this] { configureAxes(); }, Qt::QueuedConnection);
    });

    m_xAxis = addCategoryAxis(m_chart, Qt::AlignBottom, lightFont(11, FontUnit::Pixels));
    m_xAxis->setLabelsColor(kLabelGrey);
    m_xAxis->setLabelsAngle(0);
    m_yAxis = addCategoryAxis(m_chart, Qt::AlignLeft, lightFont(11, FontUnit::Pixels));
    m_yAxis->setLabelsColor(kLabelGrey);
    m_yAxis->setTitleText(QString());
}

// Makes the series once; later changes only refill, restyle, show or hide them. The goal gets a
// line alone, the bar plots an area alone, and the others get both. An area is added before its
// line, so that the line is drawn on top of the fill.
void LineChartViewController::configurePlots()
{
    m_symbolSize = zrchart::initialSymbolSize(int(m_dataArray.size()));
    for (Plot plot : zrlinechart::allPlots) {
        PlotItems items;
        if (!zrlinechart::isBarPlot(plot))
            items.line = new QLineSeries(m_chart);
        if (plot != Plot::Goal) {
            // These two are only the upper and lower edges of the area. They are not added to the
            // chart themselves, or they would be drawn as lines of their own.
            items.upper = new QLineSeries(m_chart);
            items.lower = new QLineSeries(m_chart);
            items.area = new QAreaSeries(items.upper, items.lower);
            items.area->setName(zrlinechart::plotIdentifier(plot));
            m_chart->addSeries(items.area);
            // A series can be attached to an axis only once it belongs to the chart, so this
            // follows addSeries.
            items.area->attachAxis(m_xAxis);
            items.area->attachAxis(m_yAxis);
        }
        if (items.line) {
            items.line->setName(zrlinechart::plotIdentifier(plot));
            m_chart->addSeries(items.line);
            items.line->attachAxis(m_xAxis);
            items.line->attachAxis(m_yAxis);
        }
        // The entry holds plain pointers. The chart owns the series, so they stay valid as long as
        // none is removed from it.
        m_plots.insert(int(plot), items);
    }
    for (Plot plot : zrlinechart::allPlots)
        stylePlot(plot);
    applyVisibility(true);
}

QColor LineChartViewController::tarnelColor() const
{
    return m_tagColors ? kTarnelOrange : kTarnelBlue;
}

// Sets pens, brushes and symbols from the current settings and can be run again at any time. The
// bars and the goal have fixed colours, while the three value lines depend on the line width, the
// symbol switch and the tag colour.
void LineChartViewController::stylePlot(Plot plot)
{
    const PlotItems &items = m_plots.value(int(plot));
    switch (plot) {
    case Plot::StackedAssets:
    case Plot::StackedLiabilities: {
        const bool assets = plot == Plot::StackedAssets;
        items.area->setPen(QPen(assets ? rgba(0.35, 0.75, 0.20, 0.40) : rgba(1.0, 0.15, 0.32, 0.40), 1.0));
        items.area->setBrush(assets ? rgba(0.62, 0.88, 0.28, 0.25) : rgba(1.0, 0.31, 0.49, 0.25));
        return;
    }
    case Plot::Goal: {
        QPen pen(kGoalColor, 1.5);
        // Dash lengths are counted in pen widths, hence the division. If the pen's width changes,
        // both divisors must change with it.
        pen.setDashPattern({5.0 / 1.5, 5.0 / 1.5}); // 5 points on, 5 off at this width
        items.line->setPen(pen);
        return;
    }
    case Plot::Tarnel:
    case Plot::Assets:
    case Plot::Liabilities: {
        const QColor color = plot == Plot::Tarnel ? tarnelColor() : plot == Plot::Assets ? kAssetsGreen : kLiabilitiesRed;
        QPen pen(color, m_lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        items.line->setPen(pen);
        items.line->setLightMarker(symbolImage(kSymbolFill, symbolOutline(plot, tarnelColor())));
        items.line->setSelectedLightMarker(symbolImage(kSelectedFill, symbolOutline(plot, tarnelColor())));
        items.line->setMarkerSize(m_showPlotSymbols ? m_symbolSize : 0);
        items.line->setPointsVisible(m_showPlotSymbols && m_symbolSize > 0);
        // The area has no edge of its own, since the line series already draws the upper one.
        items.area->setPen(Qt::NoPen);
        applyAreaFill(plot);
        return;
    }
    }
}

// Fills the area under a value line, or empties it when the setting is off; the area series stays
// in place either way. The goal has no area, and the bars keep the fill that stylePlot gave them,
// so both are left alone.
void LineChartViewController::applyAreaFill(Plot plot)
{
    const PlotItems &items = m_plots.value(int(plot));
    if (!items.area || zrlinechart::isBarPlot(plot))
        return;
    if (!m_showAreaChartSymbols) {
        items.area->setBrush(Qt::NoBrush);
        return;
    }
    QColor top, bottom;
    if (plot == Plot::Tarnel) {
        top = bottom = m_tagColors ? kTarnelOrange : rgba(0.33, 0.96, 1.0);
    } else if (plot == Plot::Assets) {
        top = bottom = rgba(0.62, 0.88, 0.28);
    } else {
        top = rgba(1.0, 0.31, 0.49);
        bottom = rgba(1.0, 0.39, 0.55);
    }
    items.area->setBrush(zrchartstyle::fadingAreaFill(top, bottom));
}

// The flag is set before the restyling, because stylePlot takes the line, symbol and fill colours
// from it.
void LineChartViewController::switchZRPlotColorToTag(bool tagColors)
{
    m_tagColors = tagColors;
    stylePlot(Plot::Tarnel);
}

// Shows or hides each plot's line and area together, so isPlotVisible need look at just one of
// them. With fade set, the plots that are shown fade in, except the goal line, which appears at
// once.
void LineChartViewController::applyVisibility(bool fade)
{
    const zrlinechart::Visibility shown = zrlinechart::visibility(m_chartDisplayType, m_displayStackChart);
    for (Plot plot : zrlinechart::allPlots) {
        const PlotItems &items = m_plots.value(int(plot));
        const bool visible = shown.of(plot);
        for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(items.line),
                                        static_cast<QAbstractSeries *>(items.area)}) {
            if (!series)
                continue;
            series->setVisible(visible);
            if (visible && fade && plot != Plot::Goal)
                fadeIn(series);
        }
    }
}

void LineChartViewController::fadeIn(QAbstractSeries *series)
{
    // The series is the animation's parent, so the animation cannot outlive it; otherwise it
    // deletes itself when it stops.
    auto *animation = new QPropertyAnimation(series, "opacity", series);
    animation->setDuration(ZRAnimation::durationMs(kFadeMs));
    animation->setStartValue(0.5);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Refills every series from m_dataArray, hidden ones included, so that showing a plot later needs
// no new data. Months without a value for a plot are left out of it rather than drawn as zero.
void LineChartViewController::reloadGraph()
{
    for (Plot plot : zrlinechart::allPlots) {
        const PlotItems &items = m_plots.value(int(plot));
        QList<QPointF> points;
        points.reserve(m_dataArray.size());
        QList<QPointF> bars;
        QList<QPointF> base;
        for (const ZRChartLog &point : m_dataArray) {
            const std::optional<double> y =
                zrlinechart::plotValue(plot, m_chartDisplayType, m_displayStackChart, point);
            if (!y)
                continue;
            const double x = zrlinechart::xValue(point);
            points.append(QPointF(x, *y));
            if (zrlinechart::isBarPlot(plot)) {
                const double half = kBarWidth / 2;
                // Each bar is four corners of the upper edge. For x 10 and a value of 500 they are
                // (9.625, 0), (9.625, 500), (10.375, 500) and (10.375, 0). Between two bars the
                // upper edge runs along zero, where it meets the lower edge, so nothing is filled
                // there.
                bars << QPointF(x - half, 0) << QPointF(x - half, *y) << QPointF(x + half, *y) << QPointF(x + half, 0);
                base << QPointF(x - half, 0) << QPointF(x + half, 0);
            } else {
                base.append(QPointF(x, 0));
            }
        }
        if (items.line) {
            // The selection goes by index, so it is dropped before the points it referred to are
            // replaced.
            items.line->deselectAllPoints();
            items.line->replace(points);
        }
        if (items.area) {
            items.upper->replace(zrlinechart::isBarPlot(plot) ? bars : points);
            items.lower->replace(base);
        }
    }
    // Sizes and marks belong to single points, so they are set again after the points have
    // changed.
    reloadSymbols();
}

// Applies the symbol size and marks the selected month. The index is shared, so the three value
// lines mark the same month whichever of them was clicked. Without a selection, or with an index
// beyond a line's end, the line gets its plain symbols back.
void LineChartViewController::reloadSymbols()
{
    using Configuration = QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>>;
    for (Plot plot : {Plot::Tarnel, Plot::Assets, Plot::Liabilities}) {
        QLineSeries *line = m_plots.value(int(plot)).line;
        line->deselectAllPoints();
        if (m_selectedIndex >= 0 && m_selectedIndex < line->count()) {
            // Every point's symbol in one go: the series lays all its points out again at each
            // change, so one change per point took minutes for a few thousand points.
            Configuration configuration;
            if (!line->pointsVisible()) {
                // Only the selected point shows a symbol.
                line->setMarkerSize(kSelectedSymbolSize);
                line->setPointsVisible(true);
                for (int i = 0; i < line->count(); ++i)
                    configuration[i][QXYSeries::PointConfiguration::Visibility] = false;
            }
            // Replaces the hidden entry the loop may have made for this point. With symbols off,
            // 12 points and index 4 selected, the configuration hides 11 points and shows this one
            // at size 11.
            configuration[m_selectedIndex] = {{QXYSeries::PointConfiguration::Size, kSelectedSymbolSize},
                                              {QXYSeries::PointConfiguration::Visibility, true}};
            line->setPointsConfiguration(configuration);
            line->selectPoint(m_selectedIndex);
        } else {
            // The settings of single points must go first, or points hidden around an earlier
            // selection would stay hidden when symbols are shown again.
            line->setPointsConfiguration({});
            line->setMarkerSize(m_showPlotSymbols ? m_symbolSize : 0);
            line->setPointsVisible(m_showPlotSymbols && m_symbolSize > 0);
        }
    }
}

// With reload set, the series are refilled, the ranges fitted to them and the labels made anew.
// Without it only the ranges are fitted, which leaves the month axis over the whole history and
// without labels until configureAxes runs.
void LineChartViewController::redrawCharts(bool reload)
{
    if (reload)
        reloadGraph();
    fitToPlots();
    if (reload)
        configureAxes();
}

void LineChartViewController::fitToPlots()
{
    // Both ranges around every value the plots draw, so that a chart whose values are too small
    // for a labelled value axis still shows them.
    if (m_dataArray.isEmpty())
        return;
    double low = 0;
    double high = 0;
    bool any = false;
    for (Plot plot : zrlinechart::allPlots)
        for (const ZRChartLog &point : m_dataArray)
            if (const auto y = zrlinechart::plotValue(plot, m_chartDisplayType, m_displayStackChart, point)) {
                // The first value found replaces the starting zeros, so zero is not forced into
                // the range. Values from 900 to 1000 give a low of 900, not of 0.
                low = any ? std::min(low, *y) : *y;
                high = any ? std::max(high, *y) : *y;
                any = true;
            }
    // A flat line would give the axis a range without height. Equal values of 5000 become 4999 to
    // 5001 before the widening.
    if (high - low < 1) {
        low -= 1;
        high += 1;
    }
    const zrchart::MonthWindow values = zrchart::widened({low, high - low}, 1.25);
    m_yAxis->setRange(values.start, values.start + values.length);
    const double first = zrlinechart::xValue(m_dataArray.first());
    const double last = zrlinechart::xValue(m_dataArray.last());
    zrchart::MonthWindow months = zrchart::widened({first, last - first}, kRangeWidening);
    // A single month has no length, so it gets half a month on each side: a point at 100 is shown
    // from 99.5 to 100.5.
    if (months.length < 1)
        months = {first - 0.5, 1.0};
    // Month labels fitted to a shorter window would all come into sight at once, crowded into
    // one smear along the axis; the labels of this range follow (configureAxes).
    clearCategories(m_xAxis);
    m_xAxis->setRange(months.start, months.start + months.length);
}

void LineChartViewController::clearAxisLabels()
{
    clearCategories(m_xAxis);
    clearValueLabels();
}

void LineChartViewController::clearValueLabels()
{
    clearCategories(m_yAxis);
    // The axis keeps drawing the grid line of a label removed last; with no label there is none.
    m_yAxis->setGridLineVisible(false);
}

// Chooses and places the labels of both axes and ends on the time scale's window, which also
// undoes any panning. With no points it leaves the axes as they are, so callers with an empty
// chart clear the labels themselves.
void LineChartViewController::configureAxes()
{
    if (m_dataArray.isEmpty())
        return;
    // Month labels: one per labelled point, with its tick.
    clearCategories(m_xAxis);
    const QStringList monthLabels = zrchart::monthAxisLabels(m_dataArray);
    const double first = zrlinechart::xValue(m_dataArray.first());
    const double last = zrlinechart::xValue(m_dataArray.last());
    // The first category begins at this value and ends at its label's point, so it has to start
    // before the first point to have any width.
    m_xAxis->setStartValue(first - 1);
    // Month names that would run into their neighbours at this width are left out.
    const double shownMonths =
        std::max(1.0, zrchart::windowLength(m_timeScale, first, last, currentMonth())) * kRangeWidening;
    m_labelledWidth = m_chart->plotArea().width();
    // Label positions are measured at the scale of the visible window, though labels of the whole
    // history are fitted, because panning can bring the others into sight. With a window length of
    // 12 and a plot 618 pixels wide, 12.36 months are shown at 50 pixels each. The minimum of one
    // month above keeps the divisor from being zero.
    const double pixelsPerMonth = m_labelledWidth / shownMonths;
    const QFontMetricsF metrics(m_xAxis->labelsFont());
    QList<int> labelled;
    QList<double> centres, widths;
    QList<bool> years;
    int lastYear = 0;
    for (int i = 0; i < m_dataArray.size(); ++i) {
        const ZRChartLog &point = m_dataArray.at(i);
        const bool year = point.year != lastYear;
        // Updated before points without a label are skipped, so the flag belongs to the first
        // point of a year, labelled or not. Starting from 0 makes the first point of the history
        // count as a new year too.
        lastYear = point.year;
        if (monthLabels.at(i).isEmpty())
            continue;
        labelled.append(i);
        centres.append((zrlinechart::xValue(point) - first) * pixelsPerMonth);
        widths.append(metrics.horizontalAdvance(monthLabels.at(i)));
        years.append(year);
    }
    const QList<bool> fits = zrchart::fittingLabels(centres, widths, years, 6);
    // The labels go onto an axis that already shows the time scale's window: over a wider range
    // those fitted to the window would crowd each other.
    showMonthWindow();
    // A category axis ignores a label it already has, so a month name that comes back in a later
    // year must be told apart from the earlier one. The table remembers the names used in this
    // pass.
    QHash<QString, int> seen;
    for (int k = 0; k < labelled.size(); ++k)
        if (fits.at(k))
            m_xAxis->append(uniqueLabel(monthLabels.at(labelled.at(k)), seen),
                            zrlinechart::xValue(m_dataArray.at(labelled.at(k))));

    // Only the all-items chart draws bars; the others' range follows their lines.
    const bool bars = m_displayStackChart && m_chartDisplayType == int(zrlinechart::ChartType::AllItems);
    const zrchart::ValueExtent extent = zrchart::lineValueExtent(m_dataArray, false, bars);
    const std::optional<zrchart::ValueAxis> axis = zrchart::lineValueAxis(extent.maximum, extent.minimum);
    if (axis) {
        const ZRCurrencyFormatter formatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat);
        setValueLabels(m_yAxis, *axis, [&](double value) { return formatter.stringFromNumber(value); });
        // Switched on again here because clearValueLabels turns the grid lines off when there is
        // nothing to label.
        m_yAxis->setGridLineVisible(true);
    } else {
        // Values too small for a step: no amount is labelled (none of the last chart's stays
        // beside these values) and the value range fitted to them stays; the time scale still
        // chooses the months in sight.
        clearValueLabels();
    }
    xRangeFromScale();
}

// Shows the time scale's months and then sizes the symbols, since their size depends on how many
// points that window holds.
void LineChartViewController::xRangeFromScale()
{
    if (m_dataArray.isEmpty())
        return;
    showMonthWindow();
    setSymbolSize();
}

// Sets the month axis to the window of the time scale and starts panning afresh from there. It
// needs at least one point; both callers return earlier when there is none.
void LineChartViewController::showMonthWindow()
{
    const double first = zrlinechart::xValue(m_dataArray.first());
    const double last = zrlinechart::xValue(m_dataArray.last());
    const zrchart::MonthWindow window = zrchart::monthWindow(m_timeScale, first, last, currentMonth());
    // Kept without the widening, because panBy widens the start again at each step. A widened
    // start would be widened once more every time, and the window would drift.
    m_xStartLocation = window.start;
    zrchart::MonthWindow shown = zrchart::widened(window, kRangeWidening);
    if (shown.length < 1) // one month alone: a month's width around it
        shown = {window.start - 0.5, 1.0};
    m_xAxis->setRange(shown.start, shown.start + shown.length);
    m_limitLength = zrchart::widened({first, last - first}, kRangeWidening).length;
}

// Derives the symbol size from the number of points in the time scale's window, not in the whole
// history, and applies it through reloadSymbols.
void LineChartViewController::setSymbolSize()
{
    const int count = int(m_dataArray.size());
    const int visible = zrchart::visiblePointCount(count, m_timeScale, currentMonth());
    m_symbolSize = zrchart::symbolSize(visible, m_plotCountLow, m_plotCountMedium, m_plotCountHigh);
    m_pixelsPerPoint = zrchart::pixelsPerPoint(int(m_chart->plotArea().width()), visible);
    reloadSymbols();
}

// Moves the window sideways by a drag step of dx pixels and returns how far its start moved, in
// months, positive towards earlier ones. The annotation is closed first, because the point it
// stands at moves away from under it. With no points nothing moves and dx comes back unchanged.
double LineChartViewController::panBy(double dx)
{
    closeChartInfoViewWithReloadData(true);
    if (m_dataArray.isEmpty())
        return dx;
    const double first = zrlinechart::xValue(m_dataArray.first());
    const double last = zrlinechart::xValue(m_dataArray.last());
    const double viewWidth = hostView->width();
    // Stands in for a length that has not been set yet, so the pan is not worked out with zero.
    const double global = m_limitLength > 0 ? m_limitLength : 1.0;
    const double length = zrchart::windowLength(m_timeScale, first, last, currentMonth());
    const double start = zrchart::pannedStart(m_xStartLocation, dx, viewWidth, global, first, last, length);
    const double moved = m_xStartLocation - start;
    m_xStartLocation = start;
    zrchart::MonthWindow shown = zrchart::widened({start, length}, kRangeWidening);
    if (shown.length < 1)
        shown = {start - 0.5, 1.0};
    m_xAxis->setRange(shown.start, shown.start + shown.length);
    m_limitLength = shown.length;
    return moved;
}

// --- Data and chart types -----------------------------------------------------------------------

QList<ZRChartLog> LineChartViewController::storePoints(int chartType) const
{
    // Held for the whole query, so the store cannot change under it by code that takes the same
    // lock. The points are returned as a list of their own and used after the lock is released.
    QMutexLocker locker(&m_store.storeLock());
    return zrlinechart::requeryData(m_store, chartType, m_selectedCollectionID, m_selectedLocationID);
}

// The first call loads the data. Later calls only fit symbols and labels to the present size,
// without asking the store again.
void LineChartViewController::refreshView()
{
    if (!m_wasRefetchCalled) {
        zrDataReFetchedHandler();
        return;
    }
    setSymbolSize();
    configureAxes();
}

// Loading waits until the chart is first shown, unless a refetch notification has already done it.
void LineChartViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_wasRefetchCalled)
        zrDataReFetchedHandler();
}

void LineChartViewController::zrDataReFetchedHandler()
{
    // Set before anything else, so that a first show or refresh from now on does not load a second
    // time.
    m_wasRefetchCalled = true;
    closeChartInfoViewWithReloadData(true);
    // Comes before the query below, as it may change the chart type and the chosen records that
    // the query uses.
    leaveChartOfGoneRecord();
    bool haveSnapshots = false;
    {
        QMutexLocker locker(&m_store.storeLock());
        haveSnapshots = m_store.appData && !m_store.appData->zrLogArray.isEmpty();
    }
    if (!haveSnapshots) {
        // The last snapshot is gone: nothing of it may stay drawn.
        m_tarnelLogArray.clear();
        m_categoryLogArray.clear();
        m_dataArray.clear();
        // With no points this empties every series. The return that follows leaves out the fitting
        // of ranges and labels, which need at least one point.
        reloadGraph();
        clearAxisLabels();
        return;
    }
    requeryData(m_chartDisplayType);
    updateChartWithLogArray(m_tarnelLogArray, true, true);
}

// The item, collection or location the chart is about was deleted, or every tag it was about:
// its history is no one's any more (a deleted collection's items even keep its ID), so the chart
// shows all items again, and the stored choice goes with the records, for the chart menu to
// offer ones that exist. A tag chart with no tag chosen is the user's own choice and stays. A
// stored type that is none of the five (the chart menu writes no other; a settings file edited
// by hand may hold one) has nothing to draw, so it goes back to all items too. Not while the
// data set is loading or could not be read, when its records say nothing.
void LineChartViewController::leaveChartOfGoneRecord()
{
    if (m_store.notLoadedReason())
        return;
    QString key;
    {
        QMutexLocker locker(&m_store.storeLock());
        if (!m_store.appData)
            return;
        // Each return means that the chart's subject still exists and the chart stays as it is.
        // Leaving the switch means going back to all items, with key naming the stored choice to
        // remove; a type outside the five has no such choice and leaves key empty.
        switch (zrlinechart::ChartType(m_chartDisplayType)) {
        case zrlinechart::ChartType::OneItem:
            if (m_store.getInventoryFromID(m_selectedAssetCategoryID))
                return;
            key = keys::assetCategory;
            break;
        case zrlinechart::ChartType::Collection:
            if (m_store.getCollectionFromID(m_selectedCollectionID))
                return;
            key = keys::collection;
            break;
        case zrlinechart::ChartType::Location:
            if (m_store.getLocationFromID(m_selectedLocationID))
                return;
            key = keys::location;
            break;
        case zrlinechart::ChartType::Tags:
            if (m_store.selectedTagIDs.isEmpty()
                || std::any_of(m_store.selectedTagIDs.cbegin(), m_store.selectedTagIDs.cend(),
                               [this](const QString &ID) { return m_store.getTagFromID(ID) != nullptr; }))
                return;
            m_store.selectedTagIDs.clear();
            key = keys::tagFilter;
            break;
        case zrlinechart::ChartType::AllItems:
            return;
        default:
            break;
        }
    }
    {
        QSettings settings;
        settings.setValue(keys::chartType, int(zrlinechart::ChartType::AllItems));
        // (An empty key would remove every setting.)
        if (!key.isEmpty())
            settings.remove(key);
        settings.sync();
    }
    // Called after the lock above has been released, since the handler takes it again. It reads
    // the type just written and redraws the chart with it.
    lineChartSettingsChanged();
}

void LineChartViewController::requeryData(int chartType)
{
    m_tarnelLogArray = storePoints(chartType);
}

// Makes the given points the chart's data and redraws. Without points, clearForNullData decides
// whether the present ones are emptied or kept; switchChartType keeps them, having just queried
// them itself. The title is settled here as well.
void LineChartViewController::updateChartWithLogArray(const std::optional<QList<ZRChartLog>> &points,
                                                      bool reloadData, bool clearForNullData)
{
    if (points)
        m_tarnelLogArray = *points;
    else if (clearForNullData)
        m_tarnelLogArray.clear();

    // Stays null for an unknown type, and m_dataArray then keeps the points it had. Otherwise it
    // points to a member list, so it is still valid after the lock is released.
    const QList<ZRChartLog> *shown = nullptr;
    if (m_chartDisplayType == int(zrlinechart::ChartType::OneItem)) {
        QMutexLocker locker(&m_store.storeLock());
        m_categoryLogArray = m_store.arrayOfAssetLogsFor(m_selectedAssetCategoryID);
        shown = &m_categoryLogArray;
    } else if (zrlinechart::isKnownType(m_chartDisplayType)) {
        shown = &m_tarnelLogArray;
    }
    {
        // The title's names are looked up in the store, so this needs the lock as well.
        QMutexLocker locker(&m_store.storeLock());
        const zrlinechart::ChartTypeSettings current{m_chartDisplayType, m_selectedAssetCategoryID,
                                                     m_selectedCollectionID, m_selectedLocationID,
                                                     m_displayStackChart};
        setTitle(zrlinechart::titleAfterLoad(m_chartDisplayType,
                                             zrlinechart::titleNames(m_store, current, QSettings().value(keys::tagFilter).toStringList())));
    }
    if (shown)
        m_dataArray = *shown;

    // Ends the selection before the series are refilled, so that an index into the old points does
    // not mark a month among the new ones.
    if (reloadData)
        closeChartInfoViewWithReloadData(true);
    if (m_dataArray.isEmpty())
        clearAxisLabels();
    redrawCharts(reloadData);
    setSymbolSize();
    // When reloadData is false, redrawCharts has only fitted the ranges and cleared the month
    // labels, so this call is what brings back the labels and the time scale's window.
    configureAxes();
}

void LineChartViewController::setTitle(const std::optional<QString> &title)
{
    // No title means that the one on show stays.
    if (title)
        m_chart->setTitle(*title);
}

QString LineChartViewController::title() const
{
    return m_chart->title();
}

// The tag IDs come from the stored filter and their names from the store, which is why only the
// second step takes the lock.
QString LineChartViewController::getTagListString(int maximumLength) const
{
    const QStringList tagIDs = QSettings().value(keys::tagFilter).toStringList();
    QMutexLocker locker(&m_store.storeLock());
    return zrchart::tagListText(m_store.getTagNames(tagIDs), maximumLength);
}

void LineChartViewController::loadChartTypeSettings()
{
    const zrlinechart::ChartTypeSettings read = zrlinechart::readChartTypeSettings(QSettings());
    m_chartDisplayType = read.chartType;
    m_selectedAssetCategoryID = read.assetCategoryID;
    m_selectedCollectionID = read.collectionID;
    m_selectedLocationID = read.locationID;
    m_displayStackChart = read.stacked;
}

void LineChartViewController::lineChartSettingsChanged()
{
    const zrlinechart::ChartTypeSettings read = zrlinechart::readChartTypeSettings(QSettings());
    if (!read.locationID.isEmpty()) {
        QMutexLocker locker(&m_store.storeLock());
        const auto location = m_store.getLocationFromID(read.locationID);
        qCDebug(lcLineChart, "SELECTED LOC=%s", qUtf8Printable(location ? location->name : QString()));
    }
    // switchChartType does not receive this value but uses it for the plots it shows and the
    // values it draws, so it is set first.
    m_displayStackChart = read.stacked;
    switchChartType(read.chartType, read.assetCategoryID, read.collectionID, read.locationID);
}

// Changes what the chart is about and redraws it. The choice must already be in the stored
// settings, because they are read again halfway through and replace the arguments given here.
void LineChartViewController::switchChartType(int chartType, const QString &assetCategory,
                                              const QString &collectionID, const QString &locationID)
{
    // The symbols are not reset here, because a known type refills every series further down.
    closeChartInfoViewWithReloadData(false);
    if (!zrlinechart::isKnownType(chartType)) {
        // Nothing to show for it: the points, colour and title stay; the lines go.
        m_chartDisplayType = chartType;
        applyVisibility(false);
        return;
    }
    m_chartDisplayType = chartType;
    m_selectedAssetCategoryID = assetCategory;
    m_selectedCollectionID = collectionID;
    m_selectedLocationID = locationID;
    // Uses the collection and location members set just above, so it must not move before them.
    requeryData(chartType);
    switchZRPlotColorToTag(chartType == int(zrlinechart::ChartType::Tags));
    applyAreaFill(Plot::Tarnel);

    loadChartTypeSettings();
    // No points are passed and clearing is off, so the ones just queried are kept. A one-item
    // chart fetches its own list in there.
    updateChartWithLogArray(std::nullopt, true, false);
    applyVisibility(true);
    {
        QMutexLocker locker(&m_store.storeLock());
        const zrlinechart::ChartTypeSettings current{m_chartDisplayType, m_selectedAssetCategoryID,
                                                     m_selectedCollectionID, m_selectedLocationID,
                                                     m_displayStackChart};
        // Replaces the title set during the update, as a switch and a load choose their titles by
        // different rules.
        setTitle(zrlinechart::titleAfterSwitch(m_chartDisplayType,
                                               zrlinechart::titleNames(m_store, current, QSettings().value(keys::tagFilter).toStringList())));
    }
    redrawCharts(true);
}

void LineChartViewController::areaChartSettingChanged()
{
    m_showAreaChartSymbols = QSettings().value(keys::showArea, true).toBool();
    for (Plot plot : {Plot::Tarnel, Plot::Assets, Plot::Liabilities})
        applyAreaFill(plot);
}

void LineChartViewController::lineWidthSettingChanged()
{
    // An absent width counts as segment 1 here. The width is kept, so that the line drawn anew
    // for another chart type keeps the one chosen.
    const double width = zrlinechart::lineWidthSetting(QSettings(), 2.0);
    m_lineWidth = width;
    // Only the width changes; each line keeps its colour, caps and joins, so no full restyling is
    // needed.
    for (Plot plot : {Plot::Tarnel, Plot::Assets, Plot::Liabilities}) {
        QLineSeries *line = m_plots.value(int(plot)).line;
        QPen pen = line->pen();
        pen.setWidthF(width);
        line->setPen(pen);
    }
}

void LineChartViewController::plotSymbolSettingChanged()
{
    m_showPlotSymbols = QSettings().value(keys::showSymbols, true).toBool();
    // The switch takes effect through reloadSymbols, which setSymbolSize calls at its end.
    setSymbolSize();
}

// Stores the chosen scale for the next start and redraws. The redraw ends on the new scale's
// window, so an earlier pan is given up.
void LineChartViewController::timeScaleChanged(int segment)
{
    m_timeScale = std::clamp(segment, 0, 3);
    QSettings settings;
    settings.setValue(keys::dateRange, m_timeScale);
    settings.sync();
    closeChartInfoViewWithReloadData(false);
    redrawCharts(true);
}

// --- Points, annotation and editing ---------------------------------------------------------------

QLineSeries *LineChartViewController::lineSeries(Plot plot) const
{
    return m_plots.value(int(plot)).line;
}

QAreaSeries *LineChartViewController::areaSeries(Plot plot) const
{
    return m_plots.value(int(plot)).area;
}

// A plot with a line is judged by it, and the bar plots, which have none, by their area. A plot
// that was not made counts as hidden.
bool LineChartViewController::isPlotVisible(Plot plot) const
{
    const PlotItems items = m_plots.value(int(plot));
    if (items.line)
        return items.line->isVisible();
    return items.area && items.area->isVisible();
}

// Goes from axis values to the chart, then to the scene, then to the view, so the result can be
// compared with a mouse position. A month without a value is placed at zero; an index out of range
// gives the point (0, 0).
QPointF LineChartViewController::viewPositionOf(Plot plot, int index) const
{
    if (index < 0 || index >= m_dataArray.size())
        return {};
    const ZRChartLog &point = m_dataArray.at(index);
    const std::optional<double> y = zrlinechart::plotValue(plot, m_chartDisplayType, m_displayStackChart, point);
    const PlotItems items = m_plots.value(int(plot));
    QAbstractSeries *series = items.line ? static_cast<QAbstractSeries *>(items.line) : items.area;
    const QPointF inChart = m_chart->mapToPosition(QPointF(zrlinechart::xValue(point), y.value_or(0)), series);
    return hostView->mapFromScene(m_chart->mapToScene(inChart));
}

void LineChartViewController::chartClicked(const QPoint &viewPos)
{
    // Only what the plot area shows can be clicked: a month outside the time scale's window lies
    // beside it, under the axes.
    const QRectF shownArea =
        hostView->mapFromScene(m_chart->mapToScene(m_chart->plotArea())).boundingRect().adjusted(-1, -1, 1, 1);
    // Symbols first, the top-most plot first.
    for (Plot plot : {Plot::Liabilities, Plot::Assets, Plot::Tarnel}) {
        if (!isPlotVisible(plot))
            continue;
        int best = -1;
        // Starts at the hit radius, so a symbol counts only within 10 points, and each hit narrows
        // the search: with symbols 7 and 4 points away the second wins. The first plot with a hit
        // ends the search, even if a plot below it has a nearer symbol. Hidden symbols can be hit
        // too.
        double bestDistance = kSymbolHitRadius;
        for (int i = 0; i < m_dataArray.size(); ++i) {
            if (!zrlinechart::plotValue(plot, m_chartDisplayType, m_displayStackChart, m_dataArray.at(i)))
                continue;
            const QPointF at = viewPositionOf(plot, i);
            if (!shownArea.contains(at))
                continue;
            const double distance = std::hypot(at.x() - viewPos.x(), at.y() - viewPos.y());
            if (distance <= bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        if (best >= 0) {
            symbolClicked(plot, best);
            return;
        }
    }
    const QPointF inChart = m_chart->mapFromScene(hostView->mapToScene(viewPos));
    for (Plot plot : {Plot::StackedLiabilities, Plot::StackedAssets}) {
        if (!isPlotVisible(plot) || !shownArea.contains(viewPos))
            continue;
        const QPointF value = m_chart->mapToValue(inChart, m_plots.value(int(plot)).area);
        // Bars are found by value, not by distance on screen: first the month nearest to the
        // click, then a check that the click lies within that month's bar. For a month at 24, a
        // click at 24.3 is inside and one at 24.4 is not.
        const int index = zrlinechart::nearestIndex(m_dataArray, value.x());
        if (index < 0)
            continue;
        const ZRChartLog &point = m_dataArray.at(index);
        const std::optional<double> tip = zrlinechart::plotValue(plot, m_chartDisplayType, m_displayStackChart, point);
        if (!tip || std::abs(zrlinechart::xValue(point) - value.x()) > kBarWidth / 2)
            continue;
        // Covers bars on both sides of zero. A tip of 500 takes clicks from 0 to 500, and one of
        // -200 takes them from -200 to 0.
        if (value.y() >= std::min(0.0, *tip) && value.y() <= std::max(0.0, *tip)) {
            barClicked(plot, index);
            return;
        }
    }
    // A click on empty ground inside the plot closes the annotation; one on the title or the axis
    // labels leaves it open.
    if (m_chart->plotArea().contains(inChart))
        closeChartInfoViewWithReloadData(true);
}

// The symbols are redone only if an annotation was opened, to mark the month it belongs to. Bars
// have no symbols, so barClicked leaves this step out.
void LineChartViewController::symbolClicked(Plot plot, int index)
{
    if (showPointAnnotation(plot, index))
        reloadSymbols();
}

void LineChartViewController::barClicked(Plot plot, int index)
{
    showPointAnnotation(plot, index);
}

bool LineChartViewController::showPointAnnotation(Plot plot, int index)
{
    // Must come before the new index is set, because closing resets m_selectedIndex to -1. An
    // index out of range therefore still closes the annotation that was open.
    closeChartInfoViewWithReloadData(true);
    if (index < 0 || index >= m_dataArray.size())
        return false;
    m_selectedIndex = index;
    const ZRChartLog &point = m_dataArray.at(index);
    const zrlinechart::Annotation annotation = zrlinechart::annotationFor(plot, m_chartDisplayType, point);
    const QString text = ZRCurrencyFormatter::currencyFormattedString(annotation.amount, false) + QLatin1Char(' ');
    const QColor color = rgba(annotation.red, annotation.green, annotation.blue);
    // The year and month are copied, so the function below does not depend on an entry of
    // m_dataArray, which a later load replaces.
    const int year = point.year;
    const int month = point.month;
    // The position is found in the chart's view and then carried over to this widget, which is the
    // one the annotation is placed against.
    const QPoint at = hostView->mapTo(this, viewPositionOf(plot, index).toPoint());
    NSPLotPointAnnotationController::showAnnotation(
        pointAnnotationPopover, this, at, true, [text, color, year, month](NSPLotPointAnnotationController &content) {
            content.setValuesWithIntAmount(text, year, month, color);
        });
    return true;
}

// Drops the selection only if an annotation was really closed. Callers that refill the series
// right afterwards pass false, which spares resetting the symbols twice.
void LineChartViewController::closeChartInfoViewWithReloadData(bool reload)
{
    if (!NSPLotPointAnnotationController::closeAnnotation(pointAnnotationPopover))
        return;
    m_selectedIndex = -1;
    if (reload)
        reloadSymbols();
}

void LineChartViewController::showZRDetails(const QVariant &object)
{
    // Only the chart whose annotation asked: its annotation is the requester.
    const bool ours = object.canConvert<ZRDetailRecordInfo>() && pointAnnotationPopover &&
                      object.value<ZRDetailRecordInfo>().requester == pointAnnotationPopover->contentViewController();
    if (!ours)
        return;
    const ZRDetailRecordInfo info = object.value<ZRDetailRecordInfo>();
    closeChartInfoViewWithReloadData(true);
    // The annotation knows just a year and a month, so the snapshot is looked up by them; if there
    // is none, nothing opens.
    editTheZRLogRecord(getSelectedZRLogItemFromYear(info.year, info.month));
}

// Returns the first snapshot of that month, or null if there is no data or no match. Empty entries
// in the list are passed over.
ZRM_ZRLogPtr LineChartViewController::getSelectedZRLogItemFromYear(int year, int month) const
{
    QMutexLocker locker(&m_store.storeLock());
    if (!m_store.appData)
        return nullptr;
    for (const auto &log : m_store.appData->zrLogArray)
        if (log && log->year.toInt() == year && log->month.toInt() == month)
            return log;
    return nullptr;
}

void LineChartViewController::editTheZRLogRecord(const ZRM_ZRLogPtr &snapshot)
{
    if (!snapshot)
        return;
    if (!ZREntryViewController::toggleSnapshotEditor(KWTEditZRRecordPopover, m_store, snapshot, this))
        return;
    // The editor is placed beside the tag button rather than at the point, whose annotation has
    // been closed by now.
    KWTEditZRRecordPopover->showRelativeToRect(QRectF(tagMenuBtn->rect()), tagMenuBtn, KWTPopoverEdgeRight);
}

void LineChartViewController::zrrecordSave()
{
    // Only the editor this chart opened is shown here; another screen's save leaves it alone.
    if (KWTEditZRRecordPopover && KWTEditZRRecordPopover->isShown())
        KWTEditZRRecordPopover->close();
}

// --- Buttons and commands ---------------------------------------------------------------------

void LineChartViewController::chartMenuHandler()
{
    // This menu and the tag menu share one popover pointer, so when a click has closed what was
    // open it opens nothing new.
    if (KWTPopover::toggleOff(menuPopover))
        return;
    showButtonPopover(menuPopover, new LnChartMenuViewController(m_store), this, menuButton, KWTPopoverEdgeAbove);
}

void LineChartViewController::tagMenuButtonClick()
{
    if (KWTPopover::toggleOff(menuPopover))
        return;
    showButtonPopover(menuPopover, new TagsFilterController(m_store), this, tagMenuBtn, KWTPopoverEdgeAbove);
}

void LineChartViewController::printChart()
{
    ZRPrintViewController::GenericPrint(m_store, hostView, 40, 200, 10, 10, true);
}

bool LineChartViewController::copyChartToClipboard()
{
    return ZRPrintViewController::GenericChartToClipboard(hostView);
}
