/*
 * Runs a screen of two tabs. The first sets two months side by side: four lists give the periods,
 * the store gives their snapshots, and twelve labels show the amounts and the changes. The second
 * draws eight bar charts that put the user's value beside national figures, all converted with one
 * exchange rate that four fields show and edit. Both pages are built before the rate, the periods
 * and the bars are filled in, since those steps write to their widgets. A new selection or a
 * change of the store redoes the month texts, and a new rate redraws the charts.
 */
#include "ViewControllers/Charts/CompareViewController.h"

#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/ZRBarChartView.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "Views/CustomizableTabView.h"
#include "Views/HHRoundedBox.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSaveFeedback.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMutexLocker>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using namespace zrchartstyle;

// The month comparison's amount columns are this wide at least, so they stay put for most amounts.
constexpr int kLeastValueWidth = 110;

// For the user's own bar, the first one in each chart; the others take kBarFill and kBarOutline.
const QColor kYourFill = rgba(1.0, 0.645, 0.082, 0.6);
const QColor kYourOutline = rgba(1.0, 0.645, 0.082);

// Host and box names are indexed by pair * 2 + side, like m_charts: pair 2, side 1 is entry 5,
// hostViewPercentileMed in percentileMedBox. The rate names go by the pair alone, so entry 2 there
// belongs to charts 4 and 5. The order has to match nationalCharts(), which is read with the same
// index.
const char *const kHostNames[] = {"hostViewB",           "hostViewM",           "hostView2B",     "hostView2M",
                                  "hostViewPercentileAvg", "hostViewPercentileMed", "hostViewEduAvg", "hostViewEduMed"};
const char *const kBoxNames[] = {"countryMainBox",   "countryMainBox2",  "countryMainBox3", "countryMainBox4",
                                 "percentileAvgBox", "percentileMedBox", "eduAvgBox",       "eduMedBox"};
const char *const kRateNames[] = {"exchangeRateCtl", "exchangeRateAgeCtl", "exchangeRatePercentileCtl",
                                  "exchangeEduCtl"};

void styleMonthBox(HHRoundedBox *box)
{
    box->setBorderWidth(0.5);
    box->setBorderRadius(5.0);
    box->setBorderColor(rgba(0.4, 0.4, 0.4, 0.2));
    box->setTitleColor(Qt::white);
    box->setGradientStartColor(QColor::fromRgbF(0.97f, 0.97f, 0.97f, 0.1f));
    box->setGradientEndColor(QColor::fromRgbF(0.85f, 0.85f, 0.85f, 0.1f));
    box->setBackgroundColor(Qt::white);
    box->setDrawsTitle(false);
    box->setDrawsFullTitleBar(false);
    box->setSelected(false);
    box->setDrawsGradientBackground(true);
    box->setNoiseOpacity(0);
}

// The colour arguments go to the border alone. The fill is fixed, and the box is flat with square
// corners where styleMonthBox gives rounded ones and a gradient.
void setBoxParams(HHRoundedBox *box, float r, float g, float b, float alpha)
{
    box->setBorderWidth(0.5);
    box->setBorderRadius(0);
    box->setBorderColor(QColor::fromRgbF(r, g, b, alpha));
    box->setTitleColor(Qt::white);
    box->setBackgroundColor(rgba(0.65, 0.9, 0.98, 0.4));
    box->setDrawsTitle(false);
    box->setDrawsFullTitleBar(false);
    box->setSelected(false);
    box->setDrawsGradientBackground(false);
    box->setNoiseOpacity(0);
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A starting value: showComparisonOfMonth sets the least width again each time it fills the
    // labels.
    label->setMinimumWidth(kLeastValueWidth);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

QLabel *captionLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #707070"));
    return label;
}

} // namespace

CompareViewController::CompareViewController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("CompareViewController"));
    // Taken once for the life of the screen. The year lists are filled from it and
    // selectionChanged turns rows back into years with it, so changing it without refilling the
    // lists would make a row mean another year than it shows.
    m_currentYear = ZRClock::today().year();
    m_exchangeRate = zrcompare::storedExchangeRate(QSettings());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    tabView = new CustomizableTabView(this);
    tabView->setObjectName(QStringLiteral("tabView"));
    tabView->setBezelColor(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.5f));
    tabView->setWindowBackgroundColor(Qt::transparent);
    tabView->setBackgroundColor(QColor(0xf4, 0xf4, 0xf2));
    layout->addWidget(tabView);

    auto *monthPage = new QWidget;
    monthPage->setObjectName(QStringLiteral("compareBaseView"));
    setUpMonthPage(monthPage);
    m_monthPage = monthPage;
    auto *nationalPage = new QWidget;
    nationalPage->setObjectName(QStringLiteral("nationalPage"));
    setUpNationalPage(nationalPage);
    tabView->addTabViewItem(monthPage, zrText("Month comparison"), QStringLiteral("1"));
    tabView->addTabViewItem(nationalPage, zrText("National comparison"), QStringLiteral("2"));
    tabView->rework();
    tabView->installEventFilter(this);

    showRate();
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, this,
                                                      [this](const QVariant &) { zrDataReFetchedHandler(); });
    selectInitialPeriods();

    if (!m_isInitialized) {
        // Needs the charts that setUpNationalPage put into m_charts, and draws them with the
        // stored rate.
        initPlot();
        m_isInitialized = true;
    }
    bool foreign = false;
    {
        QMutexLocker locker(&m_store.storeLock());
        foreign = m_store.supportsForeignCurrencies;
        // With foreign currencies the store's own dollar rate replaces the stored one on this
        // screen, without being written to the settings. The charts were already drawn with the
        // stored rate, so they are drawn again below, once the lock is released.
        if (foreign)
            m_exchangeRate = m_store.getExchangeRateFor(QStringLiteral("USD"));
    }
    if (foreign) {
        showRate();
        redrawCountryComparison();
    }
}

CompareViewController::~CompareViewController()
{
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    // A rate field with the focus loses it while the widgets below delete it, after this screen's
    // members are gone: its editingFinished must no longer reach the screen.
    for (QLineEdit *field : std::as_const(exchangeRateFields))
        field->disconnect(this);
}

QSize CompareViewController::minimumSizeHint() const
{
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // The least size comes from the month page alone, because the national page scrolls and can be
    // smaller than its charts. A tab view of 700 by 400 with margins of 8 on each side gives 716
    // by 416.
    return tabView->sizeForPageSize(m_monthPage->minimumSizeHint()).grownBy(margins);
}

// --- Month comparison ----------------------------------------------------------------------------

QStringList CompareViewController::monthStrings() const
{
    QStringList names;
    // Row and month differ by one: month 1 lands in row 0, so March is row 2. The standalone form
    // is meant for a month named without a day, which some languages spell differently.
    for (int month = 1; month <= 12; ++month)
        names.append(QLocale().standaloneMonthName(month, QLocale::ShortFormat));
    return names;
}

void CompareViewController::setUpMonthPage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    // Builds one period's box and hands its widgets back through the references to pointers, so
    // the same code fills the members of both sides. The side number goes into the object names,
    // and the caller names the box itself.
    auto makePeriod = [this, page](const QString &title, QListWidget *&months, QListWidget *&years, QLabel *&assets,
                                   QLabel *&liabilities, QLabel *&net, int side) {
        auto *box = new HHRoundedBox(page);
        styleMonthBox(box);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(14, 12, 14, 12);
        auto *heading = new QLabel(title, box);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, 0, 1, 2);
        months = new QListWidget(box);
        months->setObjectName(QStringLiteral("monthTableView_%1").arg(side));
        months->addItems(monthStrings());
        years = new QListWidget(box);
        years->setObjectName(QStringLiteral("yearTableView_%1").arg(side));
        // Rows become years through the same yearForRow that selectionChanged uses, so the text of
        // a row and its meaning agree.
        for (int row = 0; row < zrcompare::kYearRows; ++row)
            years->addItem(QString::number(zrcompare::yearForRow(row, m_currentYear)));
        for (QListWidget *list : {months, years}) {
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setMinimumHeight(200);
            list->setMaximumWidth(120);
        }
        grid->addWidget(months, 1, 0);
        grid->addWidget(years, 1, 1);
        assets = valueLabel(box, side == 1 ? "a_1" : "a_2");
        liabilities = valueLabel(box, side == 1 ? "l_1" : "l_2");
        net = valueLabel(box, side == 1 ? "zr_1" : "zr_2");
        // Row 0 holds the heading and row 1 the two lists, so the captions start at row 2.
        int row = 2;
        for (auto [caption, label] : {std::pair{zrText("Assets"), assets}, std::pair{zrText("Liabilities"), liabilities},
                                      std::pair{zrText("Net value"), net}}) {
            grid->addWidget(captionLabel(box, caption), row, 0);
            grid->addWidget(label, row, 1);
            ++row;
        }
        return box;
    };
    periodOneBox = makePeriod(zrText("First month"), monthTableView_1, yearTableView_1, a_1, l_1, zr_1, 1);
    periodOneBox->setObjectName(QStringLiteral("periodOneBox"));
    periodTwoBox = makePeriod(zrText("Second month"), monthTableView_2, yearTableView_2, a_2, l_2, zr_2, 2);
    periodTwoBox->setObjectName(QStringLiteral("periodTwoBox"));

    resultsBox = new HHRoundedBox(page);
    resultsBox->setObjectName(QStringLiteral("resultsBox"));
    styleMonthBox(resultsBox);
    auto *grid = new QGridLayout(resultsBox);
    grid->setContentsMargins(14, 12, 14, 12);
    auto *heading = new QLabel(zrText("Change"), resultsBox);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 3);
    ad_1 = valueLabel(resultsBox, "ad_1");
    ld_1 = valueLabel(resultsBox, "ld_1");
    zrd_1 = valueLabel(resultsBox, "zrd_1");
    ad_2 = valueLabel(resultsBox, "ad_2");
    ld_2 = valueLabel(resultsBox, "ld_2");
    zrd_2 = valueLabel(resultsBox, "zrd_2");
    const QList<std::tuple<QString, QLabel *, QLabel *>> rows{{zrText("Assets"), ad_1, ad_2},
                                                              {zrText("Liabilities"), ld_1, ld_2},
                                                              {zrText("Net value"), zrd_1, zrd_2}};
    int row = 1;
    for (const auto &[caption, money, percent] : rows) {
        grid->addWidget(captionLabel(resultsBox, caption), row, 0);
        grid->addWidget(money, row, 1);
        grid->addWidget(percent, row, 2);
        ++row;
    }
    // After the three captions the counter stands at 4, an empty row that takes the spare height
    // and keeps the texts together at the top.
    grid->setRowStretch(row, 1);

    layout->addWidget(periodOneBox);
    layout->addWidget(periodTwoBox);
    layout->addWidget(resultsBox, 1);

    // The four lists share one handler, which does not ask which of them changed but reads them
    // all again.
    for (QListWidget *list : {monthTableView_1, yearTableView_1, monthTableView_2, yearTableView_2})
        connect(list, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
}

void CompareViewController::selectInitialPeriods()
{
    const auto [first, second] = zrcompare::initialPeriods(ZRClock::today());
    const QList<std::tuple<QListWidget *, QListWidget *, zrcompare::Period>> sides{
        {monthTableView_1, yearTableView_1, first}, {monthTableView_2, yearTableView_2, second}};
    for (const auto &[months, years, period] : sides) {
        // Quiet while the rows are set: otherwise these changes would run selectionChanged and
        // compare months that are only half set. The single comparison at the end covers all four
        // lists.
        const QSignalBlocker quietMonths(months);
        const QSignalBlocker quietYears(years);
        months->setCurrentRow(period.month - 1);
        const int row = zrcompare::rowForYear(period.year, m_currentYear);
        years->setCurrentRow(row);
        // Scrolls to the row four below the chosen one, so that the choice shows with some years
        // after it. Near the end the last row is taken instead: with 20 rows and row 17 chosen
        // that is row 19, not 21.
        if (QListWidgetItem *below = years->item(std::min(row + 4, years->count() - 1)))
            years->scrollToItem(below);
    }
    m_period1 = first;
    m_period2 = second;
    showComparisonOfMonth(m_period1.month, m_period1.year, m_period2.month, m_period2.year);
}

void CompareViewController::selectionChanged()
{
    // currentRow is -1 while a list has no current row. The period then keeps the part it had;
    // without the test the month would become 0.
    if (monthTableView_1->currentRow() >= 0)
        m_period1.month = monthTableView_1->currentRow() + 1;
    if (yearTableView_1->currentRow() >= 0)
        m_period1.year = zrcompare::yearForRow(yearTableView_1->currentRow(), m_currentYear);
    if (monthTableView_2->currentRow() >= 0)
        m_period2.month = monthTableView_2->currentRow() + 1;
    if (yearTableView_2->currentRow() >= 0)
        m_period2.year = zrcompare::yearForRow(yearTableView_2->currentRow(), m_currentYear);
    showComparisonOfMonth(m_period1.month, m_period1.year, m_period2.month, m_period2.year);
}

void CompareViewController::zrDataReFetchedHandler()
{
    // The periods stay as chosen and just the texts are made again, as the same months may now
    // have other amounts or no snapshot.
    showComparisonOfMonth(m_period1.month, m_period1.year, m_period2.month, m_period2.year);
}

ZRM_ZRLogPtr CompareViewController::zrLogWithYear(int year, int month) const
{
    // Takes the lock itself so that it can be called alone. showComparisonOfMonth calls it with
    // the lock already held, so the store's lock has to be one that the same thread can take
    // twice. Without a data set the result is null.
    QMutexLocker locker(&m_store.storeLock());
    return m_store.appData ? zrcompare::zrLogWithYear(m_store.appData->zrLogArray, year, month) : nullptr;
}

void CompareViewController::showComparisonOfMonth(int month1, int year1, int month2, int year2)
{
    zrcompare::MonthComparison texts;
    {
        // Both lookups and the comparison run under one lock, so the two months come from the same
        // state of the data. The result is plain text, and the labels are filled after the lock is
        // released.
        QMutexLocker locker(&m_store.storeLock());
        texts = zrcompare::compareMonths(zrLogWithYear(year1, month1), zrLogWithYear(year2, month2));
    }
    a_1->setText(texts.assets1);
    l_1->setText(texts.liabilities1);
    zr_1->setText(texts.net1);
    a_2->setText(texts.assets2);
    l_2->setText(texts.liabilities2);
    zr_2->setText(texts.net2);
    ad_1->setText(texts.assetsChange);
    ld_1->setText(texts.liabilitiesChange);
    zrd_1->setText(texts.netChange);
    ad_2->setText(texts.assetsPercent);
    ld_2->setText(texts.liabilitiesPercent);
    zrd_2->setText(texts.netPercent);
    // An amount wider than its column widens it, and the screen's least size with it.
    for (QLabel *label : {a_1, l_1, zr_1, a_2, l_2, zr_2, ad_1, ld_1, zrd_1, ad_2, ld_2, zrd_2}) {
        label->setMinimumWidth(0); // the size a label asks for includes its least one
        // A text that needs 140 widens its column to 140, and a later one that needs 80 brings it
        // back to 110.
        label->setMinimumWidth(std::max(kLeastValueWidth, label->sizeHint().width()));
    }
}

bool CompareViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The tab view lays its pages out by itself: a page's new least size stops there, so it is
    // passed on from here to whatever holds the screen.
    if (watched == tabView && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    // The event is only watched, not used up, so the tab view still handles it.
    return QWidget::eventFilter(watched, event);
}

// --- National comparison -------------------------------------------------------------------------

void CompareViewController::setUpNationalPage(QWidget *page)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("nationalScrollArea"));
    // The content is stretched to the viewport, so the charts use a wide window, and it scrolls
    // once the viewport is smaller than their least size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(scroll);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("nationalContent"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    scroll->setWidget(content);

    const QList<zrcompare::NationalChart> &charts = zrcompare::nationalCharts();
    // Each pair takes two grid rows, the rate field above its two charts: pair 3 has its field in
    // row 6 and its charts in row 7.
    for (int pair = 0; pair < 4; ++pair) {
        auto *rateRow = new QWidget(content);
        auto *rateLayout = new QHBoxLayout(rateRow);
        rateLayout->setContentsMargins(4, 4, 4, 0);
        rateLayout->addWidget(new QLabel(zrText("1 US dollar ="), rateRow));
        auto *field = new QLineEdit(rateRow);
        field->setObjectName(QLatin1String(kRateNames[pair]));
        field->setFixedWidth(90);
        field->setToolTip(zrText("The value of one US dollar in your currency"));
        rateLayout->addWidget(field);
        rateLayout->addStretch(1);
        // editingFinished comes with Return and also when the field loses the focus, so the
        // handler must cope with a text that nobody changed. The field is passed along because the
        // new text stands in just that one of the four.
        connect(field, &QLineEdit::editingFinished, this, [this, field] { exchangeRateChanged(field); });
        exchangeRateFields.append(field);
        grid->addWidget(rateRow, pair * 2, 0, 1, 2);

        for (int side = 0; side < 2; ++side) {
            // Runs from 0 to 7 over the two loops, with the left chart of a pair even and the
            // right one odd.
            const int index = pair * 2 + side;
            auto *box = new HHRoundedBox(content);
            box->setObjectName(QLatin1String(kBoxNames[index]));
            setBoxParams(box, 0.4f, 0.4f, 0.4f, 0.2f);
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(4, 4, 4, 4);
            boxLayout->setSpacing(0);
            auto *host = new ZRBarChartView(box);
            host->setObjectName(QLatin1String(kHostNames[index]));
            host->setMinimumHeight(300);
            // The index is captured by value, since this loop is long over when a click arrives.
            host->onClick = [this, index](const QPoint &pos) { chartClicked(index, pos); };
            host->onContextMenu = [this, index, host](const QPoint &pos) {
                ZRPrintViewController::showChartMenu(
                    host, pos, [this, index] { printChart(index); }, [this, index] { copyChartToClipboard(index); });
            };
            boxLayout->addWidget(host, 1);
            auto *buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto *copy = imageButton(box, QStringLiteral("copyButton%1").arg(index), copyButtonImages(),
                                     zrText("Copy the chart"), 22);
            copy->setAction([this, index] { copyChartToClipboard(index); });
            auto *print = imageButton(box, QStringLiteral("printButton%1").arg(index), printButtonImages(),
                                      zrText("Print the chart"), 22);
            print->setAction([this, index] { printChart(index); });
            buttons->addWidget(copy);
            buttons->addWidget(print);
            boxLayout->addLayout(buttons);
            grid->addWidget(box, pair * 2 + 1, side);
            // Appended in index order, which is what lets m_charts and nationalCharts() be read
            // with the same number.
            m_charts.append(Chart{host, box, 0});
            Q_UNUSED(charts);
        }
    }
}

void CompareViewController::initPlot()
{
    const QList<zrcompare::NationalChart> &charts = zrcompare::nationalCharts();
    QFont titleFont;
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    // Ends with the shorter of the two lists, so neither is read past its end.
    for (int i = 0; i < m_charts.size() && i < charts.size(); ++i) {
        ZRBarChartView *host = m_charts.at(i).host;
        host->setChartTitle(charts.at(i).title, titleFont, rgba(0.57, 0.57, 0.57));
        host->setBarWidth(0.75);
        // Gives the view its bars and their number, so it comes before the fitting below.
        layOutChart(i);
        // The slots' range is fitted once, when the chart is built.
        host->fitSlots(1.4f);
    }
}

void CompareViewController::redrawCountryComparison()
{
    // All charts are laid out again because they share the rate. Titles, bar widths and the fitted
    // slot range stay as initPlot left them.
    for (int i = 0; i < m_charts.size(); ++i)
        layOutChart(i);
}

std::optional<double> CompareViewController::barValue(int chart, int index) const
{
    const QList<zrcompare::NationalChart> &charts = zrcompare::nationalCharts();
    // An unknown chart gives no value rather than reading outside the list; barClicked relies on
    // this for its own check.
    if (chart < 0 || chart >= charts.size())
        return std::nullopt;
    return zrcompare::barValue(charts.at(chart), index, m_myCurrentZR, m_exchangeRate);
}

void CompareViewController::layOutChart(int chart)
{
    // The caller has to pass an index that exists in both lists, since neither access below is
    // tested.
    const zrcompare::NationalChart &table = zrcompare::nationalCharts().at(chart);
    Chart &shown = m_charts[chart];
    QList<ZRBarChartView::Bar> bars;
    // The largest value starts far below zero, so a chart with just negative bars still finds its
    // real maximum. The smallest starts at 0, so the range reaches down to the base line: bars of
    // 50 and 80 give 0 to 80, bars of -20 and 80 give -20 to 80.
    double largest = -99999999.0;
    double smallest = 0.0;
    for (int i = 0; i < table.values.size(); ++i) {
        ZRBarChartView::Bar bar;
        bar.value = barValue(chart, i);
        // Entry 0 of a table stands for the user, so its place must not change.
        const bool yours = i == 0;
        bar.fill = QBrush(yours ? kYourFill : kBarFill);
        bar.outline = QPen(yours ? kYourOutline : kBarOutline, 2.0);
        bars.append(bar);
        // A missing, infinite or NaN value has already taken its slot, which keeps the bars in
        // line with their labels. It is left out of the range, because one infinity would leave no
        // usable scale.
        if (bar.value && std::isfinite(*bar.value)) {
            largest = std::max(largest, *bar.value);
            smallest = std::min(smallest, *bar.value);
        }
    }
    shown.minimum = smallest;
    shown.host->setBars(bars, int(bars.size()));
    shown.host->setSlotLabels(zrcompare::shortNames(table.group));
    zrchart::ValueAxis axis = zrchart::barValueAxis(largest, smallest);
    // Nothing to show (a user's value of 0 and no other bar above it): keep a range that has a length.
    if (!(axis.length > 0)) {
        // The test above is written as not greater than 0 so that it also catches a length that is
        // NaN, which a test for 0 or less would let through.
        axis.low = 0;
        axis.length = 1;
    }
    const ZRCurrencyFormatter money(0, ZRCurrencyFormatter::parenthesesNegativeFormat);
    // The function refers to the local formatter, which ends with this method, so setValueAxis has
    // to make its texts before it returns.
    shown.host->setValueAxis(axis, [&money](double value) { return money.stringFromNumber(value); });
}

void CompareViewController::showRate()
{
    const QString text = zrcompare::exchangeRateText(m_exchangeRate);
    // The fields show one common rate, so an edit in one has to reach the others. setText does not
    // emit editingFinished, so this does not lead back into exchangeRateChanged.
    for (QLineEdit *field : std::as_const(exchangeRateFields))
        field->setText(text);
}

// Answers true when a valid rate stands at the end, changed or not, and false for a null field or
// a text that cannot be read as a rate.
bool CompareViewController::exchangeRateChanged(QLineEdit *field)
{
    if (!field)
        return false;
    // The field left as shown is no new rate: the rate shown is rounded to six digits.
    if (field->text() == zrcompare::exchangeRateText(m_exchangeRate))
        return true;
    const std::optional<double> rate = zrcompare::parseExchangeRate(field->text());
    if (!rate) {
        // Copied first, because showRate puts the old rate back into the field and the message
        // quotes what was typed.
        const QString typed = field->text();
        showRate();
        zrsave::showMessage(messagePopover, field, this,
                            zrText("\"%1\" is not an exchange rate. Enter the value of one US dollar in your "
                                   "currency as a number above 0.")
                                // A long text pasted there is quoted by its start: the message
                                // would be taller than the screen, its explanation cut off.
                                .arg(zrstring::boundedText(typed.trimmed(), 40, 1)));
        return false;
    }
    // The same number written another way, such as 1.50 for 1.5: the usual spelling is put back,
    // with nothing to store or redraw.
    if (*rate == m_exchangeRate) {
        showRate();
        return true;
    }
    // Set before the other steps, since showRate and barValue both read the member. The order also
    // has the new rate stored before the charts are drawn with it.
    m_exchangeRate = *rate;
    QSettings settings;
    zrcompare::storeExchangeRate(settings, m_exchangeRate);
    showRate();
    redrawCountryComparison();
    return true;
}

void CompareViewController::chartClicked(int chart, const QPoint &viewPos)
{
    ZRBarChartView *host = chartView(chart);
    // With no view for this chart the index is -1, and barClicked then gets no value and just
    // closes the details shown.
    barClicked(chart, host ? host->barAt(viewPos) : -1);
}

void CompareViewController::barClicked(int chart, int index)
{
    // Closed before the value is looked up, so a click beside the bars clears the old details.
    closeChartInfoView();
    // The same function gave the bar its height, so the amount shown and the bar agree. A value
    // also proves that the chart index is in range, which the table access below needs.
    const std::optional<double> value = barValue(chart, index);
    if (!value)
        return;
    const zrcompare::NationalChart &table = zrcompare::nationalCharts().at(chart);
    const QString amount = ZRCurrencyFormatter::currencyFormattedString(*value, false) + QLatin1Char(' ');
    const QString caption = zrcompare::caption(table.group, index);
    const QColor color = kTarnelBlue;
    ZRBarChartView *host = chartView(chart);
    // The popover points at the bar's position for its value, not at the place of the click. The
    // view's coordinates are turned into this screen's, as the popover is placed relative to the
    // screen.
    const QPoint at = host->mapTo(this, host->viewPositionOf(index, *value).toPoint());
    NSPLotPointAnnotationController::showAnnotation(
        pointAnnotationPopover, this, at, false, [amount, caption, color](NSPLotPointAnnotationController &content) {
            content.setValuesWithAmount(amount, caption, QString(), color);
        });
}

void CompareViewController::closeChartInfoView()
{
    NSPLotPointAnnotationController::closeAnnotation(pointAnnotationPopover);
}

void CompareViewController::printChart(int chart)
{
    // An index without a chart view prints nothing.
    if (ZRBarChartView *host = chartView(chart))
        ZRPrintViewController::GenericPrint(m_store, host, 40, 200, 10, 10, true);
}

bool CompareViewController::copyChartToClipboard(int chart)
{
    ZRBarChartView *host = chartView(chart);
    // False when there is no such chart, otherwise the result of the copying itself.
    return host && ZRPrintViewController::GenericChartToClipboard(host);
}
