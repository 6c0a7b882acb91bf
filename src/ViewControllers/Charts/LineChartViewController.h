#pragma once
// The value-history line chart: the value snapshots over time for one of five chart types (all
// items, one item, the tagged items, a collection, a location) and four time scales, drawn with
// Qt Charts. The shell shows one as a section; the dashboard embeds another. Each instance
// observes the store's notifications and its own popovers on its own.

#include "Model/ZRChartLog.h"
#include "Model/ZRLineChartData.h"
#include "Model/ZRM_ZRLog.h"

#include <QChartView>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class KWTPopover;
class NSPLotPointAnnotationController;
class QAreaSeries;
class QCategoryAxis;
class QLineSeries;
class ZRData;
class ZRImageButton;
class ZRSegmentedControl;

// The chart's hosting view: reports clicks and horizontal drags to the chart's controller, and
// is what prints and copies.
class ZRLineChartHostView : public QChartView
{
    Q_OBJECT

public:
    explicit ZRLineChartHostView(QChart *chart, QWidget *parent = nullptr);

    std::function<void(const QPoint &)> onClick;      // press and release without a drag
    std::function<void(double dx)> onPan;             // each step of a drag, in view points
    std::function<void(const QPoint &)> onContextMenu;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The second press of a double click: a press as the first was.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPoint m_pressPos;
    QPoint m_lastPos;
    bool m_pressed = false;
    bool m_dragging = false;
};

class LineChartViewController : public QWidget
{
    Q_OBJECT

public:
    using Plot = zrlinechart::Plot;

    explicit LineChartViewController(ZRData &store, QWidget *parent = nullptr);
    ~LineChartViewController() override;

    // The shell calls this each time it shows the section.
    void refreshView();

    // --- Data, chart types and settings -----------------------------------------------------
    void zrDataReFetchedHandler();
    void requeryData(int chartType);
    void updateChartWithLogArray(const std::optional<QList<ZRChartLog>> &points, bool reloadData,
                                 bool clearForNullData);
    void switchChartType(int chartType, const QString &assetCategory, const QString &collectionID,
                         const QString &locationID);
    void loadChartTypeSettings();
    void lineChartSettingsChanged();
    void zrTagChanged() { lineChartSettingsChanged(); }
    void areaChartSettingChanged();
    void lineWidthSettingChanged();
    void plotSymbolSettingChanged();
    void timeScaleChanged(int segment);
    QString getTagListString(int maximumLength) const;

    // --- Drawing ---------------------------------------------------------------------------
    void configureAxes();
    void xRangeFromScale();
    void setSymbolSize();
    void switchZRPlotColorToTag(bool tagColors);
    // A horizontal drag of `dx` view points: the displacement applied, in months.
    double panBy(double dx);

    // --- Points, annotation and editing -----------------------------------------------------
    // A click at a point of the hosting view: a symbol, a bar, or the empty plot area.
    void chartClicked(const QPoint &viewPos);
    void symbolClicked(Plot plot, int index);
    void barClicked(Plot plot, int index);
    // Shows the value of the point at `index` of `plot`; false when there is no such point.
    bool showPointAnnotation(Plot plot, int index);
    void closeChartInfoViewWithReloadData(bool reload);
    void showZRDetails(const QVariant &object);
    ZRM_ZRLogPtr getSelectedZRLogItemFromYear(int year, int month) const;
    void editTheZRLogRecord(const ZRM_ZRLogPtr &snapshot);
    void zrrecordSave();

    // --- Buttons and commands ---------------------------------------------------------------
    void chartMenuHandler();
    void tagMenuButtonClick();
    void printChart();
    bool copyChartToClipboard();

    // --- State (read by tests and the dashboard) --------------------------------------------
    int chartDisplayType() const { return m_chartDisplayType; }
    int timeScale() const { return m_timeScale; }
    bool displayStackChart() const { return m_displayStackChart; }
    bool wasRefetchCalled() const { return m_wasRefetchCalled; }
    int selectedIndex() const { return m_selectedIndex; }
    double lineWidth() const { return m_lineWidth; }
    int symbolSizeShown() const { return m_symbolSize; }
    int pixelsPerPoint() const { return m_pixelsPerPoint; }
    double xStartLocation() const { return m_xStartLocation; }
    QString selectedAssetCategoryID() const { return m_selectedAssetCategoryID; }
    const QList<ZRChartLog> &dataArray() const { return m_dataArray; }
    QString title() const;

    // The plot's series (its line; the bars' and areas' shapes for those).
    QLineSeries *lineSeries(Plot plot) const;
    QAreaSeries *areaSeries(Plot plot) const;
    bool isPlotVisible(Plot plot) const;
    // Where a record of a plot lies in the hosting view.
    QPointF viewPositionOf(Plot plot, int index) const;

    QCategoryAxis *xAxis() const { return m_xAxis; }
    QCategoryAxis *yAxis() const { return m_yAxis; }

    ZRLineChartHostView *hostView = nullptr;
    ZRImageButton *menuButton = nullptr;
    ZRImageButton *tagMenuBtn = nullptr;
    ZRSegmentedControl *timeScaleCtl = nullptr;
    QPointer<KWTPopover> menuPopover;
    QPointer<KWTPopover> pointAnnotationPopover;
    QPointer<KWTPopover> KWTEditZRRecordPopover;

protected:
    // An embedding screen that never refreshes the chart still sees the data loaded before it.
    void showEvent(QShowEvent *event) override;

private:
    struct PlotItems
    {
        QLineSeries *line = nullptr;  // the data line (the goal's dashes); none for bars
        QAreaSeries *area = nullptr;  // the gradient under a line, or the bars
        QLineSeries *upper = nullptr; // the area's edges
        QLineSeries *lower = nullptr;
    };

    void setUpView();
    void registerObservers();
    void initPlot();
    void configureGraph();
    void configurePlots();
    void stylePlot(Plot plot);
    void applyAreaFill(Plot plot);
    void applyVisibility(bool fade);
    void leaveChartOfGoneRecord();
    void fadeIn(QAbstractSeries *series);
    // Hands every plot its values from the data array.
    void reloadGraph();
    void redrawCharts(bool reload);
    void fitToPlots();
    // The visible month window of the time scale, ending at the newest point (data not empty).
    void showMonthWindow();
    void setTitle(const std::optional<QString> &title);
    void clearAxisLabels();
    void clearValueLabels();
    void reloadSymbols();
    // The store's points, guarded against a save under way.
    QList<ZRChartLog> storePoints(int chartType) const;
    QColor tarnelColor() const;

    ZRData &m_store;
    QChart *m_chart = nullptr;
    QCategoryAxis *m_xAxis = nullptr;
    QCategoryAxis *m_yAxis = nullptr;
    QHash<int, PlotItems> m_plots;

    int m_chartDisplayType = 0;
    QString m_selectedAssetCategoryID;
    QString m_selectedCollectionID;
    QString m_selectedLocationID;
    bool m_displayStackChart = false;
    double m_lineWidth = 3.0;
    bool m_showPlotSymbols = true;
    bool m_showAreaChartSymbols = true;
    int m_timeScale = 0;
    int m_plotCountLow = 30;
    int m_plotCountMedium = 60;
    int m_plotCountHigh = 190;
    bool m_tagColors = false; // the net-value line in the tag chart's orange
    bool m_wasRefetchCalled = false;
    int m_selectedIndex = -1;
    int m_symbolSize = 11;
    int m_pixelsPerPoint = 1;
    double m_xStartLocation = 0;
    double m_limitLength = 0; // length of the range a drag may move within
    double m_labelledWidth = 0; // plot-area width the month labels were fitted to

    QList<ZRChartLog> m_tarnelLogArray;
    QList<ZRChartLog> m_categoryLogArray;
    QList<ZRChartLog> m_dataArray;
};
