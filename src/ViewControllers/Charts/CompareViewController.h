#pragma once
// The comparison screen, on two tab pages: the month comparison (the totals of two chosen months
// side by side with the changes from the first to the second) and the national comparison (the
// user's net value beside national averages and medians in eight bar charts, converted by a
// shared exchange rate that each pair's rate field sets).

#include "Model/ZRCompareData.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CustomizableTabView;
class HHRoundedBox;
class KWTPopover;
class QLabel;
class QLineEdit;
class QListWidget;
class ZRBarChartView;
class ZRData;

class CompareViewController : public QWidget
{
    Q_OBJECT

public:
    explicit CompareViewController(ZRData &store, QWidget *parent = nullptr);
    ~CompareViewController() override;

    // Room for the month comparison with every amount whole (the national charts scroll).
    QSize minimumSizeHint() const override;

    // --- Month comparison ----------------------------------------------------------------------
    void zrDataReFetchedHandler();
    void showComparisonOfMonth(int month1, int year1, int month2, int year2);
    ZRM_ZRLogPtr zrLogWithYear(int year, int month) const;
    QStringList monthStrings() const;
    zrcompare::Period period1() const { return m_period1; }
    zrcompare::Period period2() const { return m_period2; }

    // --- National comparison -------------------------------------------------------------------
    void initPlot();
    void redrawCountryComparison();
    double myCurrentZR() const { return m_myCurrentZR; }
    void setMyCurrentZR(double value) { m_myCurrentZR = value; }
    double exchangeRate() const { return m_exchangeRate; }
    // A rate field's text was entered: a positive number becomes the rate of every chart and is
    // stored; anything else is refused with a message and the rate stays.
    bool exchangeRateChanged(QLineEdit *field);
    // The eight charts in the order of zrcompare::nationalCharts().
    ZRBarChartView *chartView(int chart) const { return m_charts.value(chart).host; }
    std::optional<double> barValue(int chart, int index) const;
    void chartClicked(int chart, const QPoint &viewPos);
    void barClicked(int chart, int index);
    void closeChartInfoView();
    void printChart(int chart);
    bool copyChartToClipboard(int chart);

    CustomizableTabView *tabView = nullptr;
    QListWidget *monthTableView_1 = nullptr;
    QListWidget *yearTableView_1 = nullptr;
    QListWidget *monthTableView_2 = nullptr;
    QListWidget *yearTableView_2 = nullptr;
    QLabel *a_1 = nullptr, *l_1 = nullptr, *zr_1 = nullptr;
    QLabel *a_2 = nullptr, *l_2 = nullptr, *zr_2 = nullptr;
    QLabel *ad_1 = nullptr, *ld_1 = nullptr, *zrd_1 = nullptr;
    QLabel *ad_2 = nullptr, *ld_2 = nullptr, *zrd_2 = nullptr;
    HHRoundedBox *resultsBox = nullptr, *periodOneBox = nullptr, *periodTwoBox = nullptr;
    // The country, age, percentile and education pairs' rate fields.
    QList<QLineEdit *> exchangeRateFields;
    QPointer<KWTPopover> pointAnnotationPopover;
    QPointer<KWTPopover> messagePopover;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Chart
    {
        ZRBarChartView *host = nullptr;
        HHRoundedBox *box = nullptr;
        double minimum = 0; // the smallest bar value of the last layout
    };

    void setUpMonthPage(QWidget *page);
    void setUpNationalPage(QWidget *page);
    void selectInitialPeriods();
    void selectionChanged();
    void layOutChart(int chart);
    void showRate();

    ZRData &m_store;
    QWidget *m_monthPage = nullptr;
    QList<Chart> m_charts;
    zrcompare::Period m_period1;
    zrcompare::Period m_period2;
    int m_currentYear = 0; // of the year lists, fixed when the screen is made
    double m_myCurrentZR = 300000.0;
    double m_exchangeRate = 1.0;
    bool m_isInitialized = false;
};
