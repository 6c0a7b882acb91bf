/*
 * Draws one bar for each year, with trend years in a fill of their own and an optional goal line,
 * and lets the user choose the trend, click a bar for its amount, print or copy. The controls
 * change m_settings, store it and call updateChart(), which works out m_series again from the
 * store's snapshots and hands bars, labels and axis to hostView. Clicks are answered from
 * m_series, so it has to stay the series last drawn. Construction goes in a fixed order: controls,
 * then settings, then the first chart.
 */
#include "ViewControllers/Charts/AnnualViewController.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/ZRBarChartView.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace zrchartstyle;

const QColor kTrendOutline = rgba(1.0, 0.645, 0.082, 0.6);

// Made on each call and not kept as a constant like the color above, since a QPixmap needs the
// application object to exist. When the picture cannot be loaded, a hatched brush in the trend
// color still tells trend years from the others.
QBrush trendFill()
{
    // The pattern is drawn at twice its size, so it tiles at scale 2.
    QPixmap tile = QPixmap::fromImage(ZRImages::image(QStringLiteral("trendZRFill2")));
    tile.setDevicePixelRatio(2.0);
    return tile.isNull() ? QBrush(rgba(1.0, 0.645, 0.082, 0.25), Qt::BDiagPattern) : QBrush(tile);
}

} // namespace

AnnualViewController::AnnualViewController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("AnnualViewController"));
    // loadSettings() sets the controls and counts the items of the period lists, so the view has
    // to be built before it. updateChart() comes last because it needs both the view and
    // m_settings.
    setUpView();
    loadSettings();
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, this,
                                                      [this](const QVariant &) { zrDataReFetchedHandler(); });
    updateChart();
}

AnnualViewController::~AnnualViewController()
{
    // The observer holds a pointer to this object and must not be called once it is gone.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
}

void AnnualViewController::setUpView()
{
    fillBackground(this, QColor(0xf7, 0xf7, 0xf5));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 6);
    layout->setSpacing(4);

    hostView = new ZRBarChartView(this);
    hostView->setObjectName(QStringLiteral("hostView"));
    hostView->setBarWidth(0.7);
    // The view passes on bare positions in its own coordinates; what a click means is decided
    // here. The context menu offers the same print and copy as the two buttons.
    hostView->onClick = [this](const QPoint &pos) { chartClicked(pos); };
    hostView->onContextMenu = [this](const QPoint &pos) {
        ZRPrintViewController::showChartMenu(hostView, pos, [this] { printChart(); }, [this] { copyChartToClipboard(); });
    };
    layout->addWidget(hostView, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("annualButtonBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(40, 0, 8, 0);
    barLayout->setSpacing(8);

    anualTrendCtl = new QCheckBox(zrText("Show trend"), bar);
    anualTrendCtl->setObjectName(QStringLiteral("anualTrendCtl"));
    periodsLabel = new QLabel(zrText("Predict"), bar);
    periodsLabel->setObjectName(QStringLiteral("periodsLabel"));
    futurePeriodCtl = new QComboBox(bar);
    futurePeriodCtl->setObjectName(QStringLiteral("futurePeriodCtl"));
    trendLabel2 = new QLabel(zrText("years from the latest"), bar);
    trendLabel2->setObjectName(QStringLiteral("trendLabel2"));
    pastPeriodCtl = new QComboBox(bar);
    pastPeriodCtl->setObjectName(QStringLiteral("pastPeriodCtl"));
    trendLabel3 = new QLabel(zrText("years"), bar);
    trendLabel3->setObjectName(QStringLiteral("trendLabel3"));
    // Both lists start at kFirstPeriod, so item 0 stands for that period and item 2 for
    // kFirstPeriod + 2. The handlers turn an index back by adding kFirstPeriod; a list filled in
    // another way would store wrong periods.
    for (int i = 0; i < zrannual::kPeriodChoices; ++i) {
        futurePeriodCtl->addItem(QString::number(i + zrannual::kFirstPeriod));
        pastPeriodCtl->addItem(QString::number(i + zrannual::kFirstPeriod));
    }
    // The element type is spelled out because the controls are of different classes and the list
    // needs one common type.
    for (QWidget *widget : std::initializer_list<QWidget *>{anualTrendCtl, periodsLabel, futurePeriodCtl, trendLabel2,
                                                            pastPeriodCtl, trendLabel3})
        barLayout->addWidget(widget);
    barLayout->addStretch(1);

    printButton = imageButton(bar, QStringLiteral("printButton"), printButtonImages(), zrText("Print the chart"), 24);
    printButton->setAction([this] { printChart(); });
    copyButton = imageButton(bar, QStringLiteral("copyButton"), copyButtonImages(), zrText("Copy the chart"), 24);
    copyButton->setAction([this] { copyChartToClipboard(); });
    barLayout->addWidget(copyButton);
    barLayout->addWidget(printButton);
    layout->addWidget(bar);

    connect(anualTrendCtl, &QCheckBox::toggled, this, [this] { anualTrendChanged(); });
    // activated comes only from a choice by the user, so setting the index in loadSettings() does
    // not reach these handlers. The check box's toggled also comes from setChecked(), which is why
    // loadSettings() has to block it.
    connect(futurePeriodCtl, &QComboBox::activated, this, [this] { futurePeriodsChanged(); });
    connect(pastPeriodCtl, &QComboBox::activated, this, [this] { pastPeriodsChanged(); });
}

void AnnualViewController::loadSettings()
{
    m_settings = zrannual::readSettings(QSettings());
    // Called directly, because the check box is set below with its signals blocked and so cannot
    // bring this about itself.
    showTrendControls(m_settings.useTrendLine);
    // A stored period without an item of its own selects the first; the setting is not rewritten.
    const zrannual::PeriodChoice future = zrannual::periodChoice(m_settings.trendLinePeriod, futurePeriodCtl->count());
    m_settings.trendLinePeriod = future.period;
    futurePeriodCtl->setCurrentIndex(future.item);
    const zrannual::PeriodChoice past = zrannual::periodChoice(m_settings.trendLinePeriodPre, pastPeriodCtl->count());
    m_settings.trendLinePeriodPre = past.period;
    pastPeriodCtl->setCurrentIndex(past.item);
    // Without this, setting the check box would run anualTrendChanged(), which writes the settings
    // and draws the chart while they are still being loaded. The block ends with the method.
    const QSignalBlocker quiet(anualTrendCtl);
    anualTrendCtl->setChecked(m_settings.useTrendLine);
}

// The check box is not in the list, so the trend can be turned on again. Hidden widgets take no
// room in the layout, and the stretch after them fills the gap.
void AnnualViewController::showTrendControls(bool shown)
{
    for (QWidget *widget :
         std::initializer_list<QWidget *>{periodsLabel, futurePeriodCtl, trendLabel2, pastPeriodCtl, trendLabel3})
        widget->setVisible(shown);
}

// Writes m_settings as it stands, so a handler has to put the new choice there before calling
// this.
void AnnualViewController::storeTrendSettings()
{
    QSettings settings;
    zrannual::writeTrendSettings(settings, m_settings);
}

void AnnualViewController::anualTrendChanged()
{
    const bool on = anualTrendCtl->isChecked();
    showTrendControls(on);
    m_settings.useTrendLine = on;
    if (on)
        m_settings.trendLinePeriod = futurePeriodCtl->currentIndex() + zrannual::kFirstPeriod;
    else
        m_settings.trendLinePeriodPre = pastPeriodCtl->currentIndex() + zrannual::kFirstPeriod;
    storeTrendSettings();
    updateChart();
}

// Also runs when the user picks the item already chosen; the same period is then stored and drawn
// again, with no other effect.
void AnnualViewController::futurePeriodsChanged()
{
    m_settings.trendLinePeriod = futurePeriodCtl->currentIndex() + zrannual::kFirstPeriod;
    storeTrendSettings();
    updateChart();
}

void AnnualViewController::pastPeriodsChanged()
{
    m_settings.trendLinePeriodPre = pastPeriodCtl->currentIndex() + zrannual::kFirstPeriod;
    storeTrendSettings();
    updateChart();
}

void AnnualViewController::updateChart()
{
    // The open popover points at a bar of the old chart, which may change its height, its place or
    // its year.
    closeChartInfoView();
    {
        // The lock is held while the series is worked out, not just while the list is taken, so
        // the snapshots cannot be changed under the lock midway. It is released before drawing,
        // which needs only m_series.
        QMutexLocker locker(&m_store.storeLock());
        // Without loaded data the calculation gets an empty list, so the rest of the method needs
        // no case of its own.
        const QList<ZRM_ZRLogPtr> snapshots =
            m_store.appData ? QList<ZRM_ZRLogPtr>(m_store.appData->zrLogArray) : QList<ZRM_ZRLogPtr>();
        m_series = zrannual::loadYoYData(snapshots, m_settings);
    }

    QList<ZRBarChartView::Bar> bars;
    const QBrush trend = trendFill();
    // Bars are added in the order of m_series.visible and none is left out, even one without a
    // value. barClicked() relies on this: bar 3 is the year at index 3.
    for (const ZRAnnualLog &year : std::as_const(m_series.visible)) {
        ZRBarChartView::Bar bar;
        bar.value = year.netValue();
        bar.fill = year.isTrendPoint ? trend : QBrush(kBarFill);
        bar.outline = year.isTrendPoint ? QPen(kTrendOutline, 1.5) : QPen(kBarOutline, 2.0);
        bars.append(bar);
    }
    hostView->setBars(bars, m_series.slotCount);
    hostView->fitSlots(1.2);

    // Read anew at each update, so a goal changed elsewhere shows the next time the chart is
    // drawn.
    m_goal = zrannual::readGoal(QSettings());
    // The goal goes in along with the years, and the largest and smallest values that come back
    // set the range of the value axis.
    const zrannual::YearAxis years = zrannual::yearAxis(m_series.visible, m_goal);
    hostView->setSlotLabels(years.labels);
    const ZRCurrencyFormatter money(0, ZRCurrencyFormatter::parenthesesNegativeFormat);
    hostView->setValueAxis(zrannual::valueAxis(years.largest, years.smallest),
                           [&money](double value) { return money.stringFromNumber(value); });

    // Qt measures dashes in pen widths: 5/3 times a width of 3 is 5. A change of the width calls
    // for a change of the divisor below.
    QPen goalPen(kGoalColor, 3.0);
    goalPen.setDashPattern({5.0 / 3.0, 5.0 / 3.0}); // 5 points on, 5 off at this width
    // No value at all is passed when the goal is off, which keeps that apart from a goal of 0.
    hostView->setGoalLine(m_goal.shown ? std::optional<double>(m_goal.amount) : std::nullopt, goalPen);
}

void AnnualViewController::chartClicked(const QPoint &viewPos)
{
    barClicked(hostView->barAt(viewPos));
}

// The old popover is closed before the index is checked, so a click beside the bars just dismisses
// it.
void AnnualViewController::barClicked(int index)
{
    closeChartInfoView();
    if (index < 0 || index >= m_series.visible.size())
        return;
    const ZRAnnualLog &year = m_series.visible.at(index);
    const double value = year.netValue();
    // A year without a value has no amount to show and no height for the popover to point at.
    if (std::isnan(value))
        return;
    const QColor color = year.isTrendPoint ? rgba(1.0, 0.5, 0.0, 0.5) : kTarnelBlue;
    const QString amount = ZRCurrencyFormatter::currencyFormattedString(value, false) + QLatin1Char(' ');
    const QString yearText = QString::number(year.year);

    // The view gives the position of the bar's value in its own coordinates, while the popover is
    // placed in this widget's, so it is mapped across.
    const QPoint at = hostView->mapTo(this, hostView->viewPositionOf(index, value).toPoint());
    // The popover is kept in pointAnnotationPopover, through which closeChartInfoView() finds it
    // at the next click or update.
    NSPLotPointAnnotationController::showAnnotation(
        pointAnnotationPopover, this, at, false, [amount, yearText, color](NSPLotPointAnnotationController &content) {
            content.setValuesWithAmount(amount, yearText, QString(), color);
        });
}

void AnnualViewController::closeChartInfoView()
{
    NSPLotPointAnnotationController::closeAnnotation(pointAnnotationPopover);
}

void AnnualViewController::printChart()
{
    ZRPrintViewController::GenericPrint(m_store, hostView, 40, 200, 10, 10, true);
}

// Tells the caller whether the copy succeeded; the button and the context menu make no use of the
// result.
bool AnnualViewController::copyChartToClipboard()
{
    return ZRPrintViewController::GenericChartToClipboard(hostView);
}
