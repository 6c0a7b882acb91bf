#pragma once
// The annual chart: one bar per calendar year with a value snapshot (the net value of its latest
// month), on request followed by the years a straight-line trend predicts, and a goal line. A
// click on a bar shows its year and amount; the chart prints and copies.

#include "Model/ZRAnnualChartData.h"
#include "Model/ZRChartLog.h"

#include <QPointer>
#include <QWidget>

class KWTPopover;
class QCheckBox;
class QComboBox;
class QLabel;
class ZRBarChartView;
class ZRData;
class ZRImageButton;

class AnnualViewController : public QWidget
{
    Q_OBJECT

public:
    explicit AnnualViewController(ZRData &store, QWidget *parent = nullptr);
    ~AnnualViewController() override;

    // Rebuilds the series, the bars, the axes and the goal line from the store and the settings.
    void updateChart();
    void zrDataReFetchedHandler() { updateChart(); }

    // The trend controls (the check box and the two period boxes).
    void anualTrendChanged();
    void futurePeriodsChanged();
    void pastPeriodsChanged();

    void printChart();
    bool copyChartToClipboard();

    // A click at a point of the hosting view: a bar shows its details, anything else only
    // closes the details shown.
    void chartClicked(const QPoint &viewPos);
    void barClicked(int index);
    void closeChartInfoView();

    // --- State (read by tests) -----------------------------------------------------------------
    const QList<ZRAnnualLog> &dataArray() const { return m_series.dataArray; }
    const QList<ZRAnnualLog> &visibleDataArray() const { return m_series.visible; }
    int numberOfBarsDisplayed() const { return m_series.slotCount; }
    const zrannual::Settings &settings() const { return m_settings; }
    bool showsGoal() const { return m_goal.shown; }

    ZRBarChartView *hostView = nullptr;
    QCheckBox *anualTrendCtl = nullptr;
    QComboBox *futurePeriodCtl = nullptr;
    QComboBox *pastPeriodCtl = nullptr;
    QLabel *periodsLabel = nullptr;
    QLabel *trendLabel2 = nullptr;
    QLabel *trendLabel3 = nullptr;
    ZRImageButton *printButton = nullptr;
    ZRImageButton *copyButton = nullptr;
    QPointer<KWTPopover> pointAnnotationPopover;

private:
    void setUpView();
    void loadSettings();
    void showTrendControls(bool shown);
    void storeTrendSettings();

    ZRData &m_store;
    zrannual::Settings m_settings;
    zrannual::Goal m_goal;
    zrannual::Series m_series;
};
