/*
 * Builds the dashboard out of nested splitters: value records on the left, then the total, two
 * charts and the event, warranty and loan lists on the right. A data notification makes it sum the
 * total under the store's lock, release the lock and reload the dated lists. The tables pull their
 * rows back through this class: a row count also fetches or sorts the data that the cells then
 * show. Settings are read before the widgets are built, and the widgets must exist before the
 * first refresh writes to them. Events from the chart row and from the two button bars keep the
 * charts' widths and bar heights matched.
 */
#include "ViewControllers/Dashboard/DashboardController2.h"

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/BigPieChartViewController.h"
#include "ViewControllers/Charts/LineChartViewController.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Dashboard/ZRValueLogTable.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "Views/CustomizableTabView.h"
#include "Views/EventsCellView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRListTable.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRThumbnailCache.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These names serve twice: as the splitters' object names and as the keys the divider limit
// functions compare, so a splitter and its limits must use the same constant.
const QString kHorizontalSplit = QStringLiteral("horizontalSplitView");
const QString kTopVerticalSplit = QStringLiteral("topVerticalSplit");
const QString kItemSplit = QStringLiteral("itemSplit");

constexpr int kValueColumnWidth = 250; // where the value records' divider returns on every showing
// Both the lower and the upper limit of the total's divider, and the fixed height of its pane; the
// three must agree or the splitter and the pane would pull against each other.
constexpr int kTotalsHeight = 100;
constexpr int kListRowHeight = 45;

} // namespace

DashboardController2::DashboardController2(ZRData &store, QWidget *parent)
    : QWidget(parent), m_store(store), m_formatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat)
{
    ZRImages::initResources();
    setObjectName(QStringLiteral("DashboardController2"));
    const QSettings settings;
    // The days field offers 0 to kMaxWarrantyDays: a stored number beyond them (a settings file
    // edited by hand) is taken as the nearest it offers, so that the list and the field agree, and
    // a text as none.
    bool daysRead = false;
    // daysRead turns false for a text and for a missing value alike, and m_warrantyDays then keeps
    // the value it was initialised with. A stored -5 does convert, and is clamped to 0.
    const int storedDays = settings.value(QStringLiteral("warrantyDays")).toInt(&daysRead);
    if (daysRead)
        m_warrantyDays = std::clamp(storedDays, 0, kMaxWarrantyDays);
    // Both filters are off when nothing is stored, so a first start lists acknowledged events and
    // loans that are not yet overdue.
    m_hideACKedEvents = settings.value(QStringLiteral("ackHideName"), false).toBool();
    m_showOnlyOverdueLoans = settings.value(QStringLiteral("loanOverdue"), false).toBool();

    // The order matters: the refresh at the end writes to the total's label and the lists made
    // here, and passes on the number of days read above.
    buildView();
    registerObservers();
    // A data set already loaded before the screen was made is shown at once; a later load
    // posts "dataReFetched".
    zrDataReFetchedHandler();
}

DashboardController2::~DashboardController2()
{
    // The observers are lambdas holding this object's address, so they have to go before it does;
    // otherwise the next notification would call into a destroyed widget.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    // Done in the destructor's body, while the members that name the popovers still exist and
    // before QWidget deletes the child widgets.
    KWTPopover::forgetCloseSteps({KWTAskDeleteEventPopover, KWTEditEventPopover.data(), KWTEditCategoryPopover.data(),
                                  m_messagePopover.data()});
}

// --- Frame ------------------------------------------------------------------------------------------

int DashboardController2::minimumDividerCoordinate(const QString &splitName)
{
    // The limit is the same as the maximum below, which pins this divider to one position.
    if (splitName == kItemSplit)
        return kTotalsHeight;
    if (splitName == kHorizontalSplit)
        return 100;
    // The least height of the charts' side. buildView() sets it as the minimum height of
    // itemSplit, and showEvent() uses it as the floor of the first layout.
    if (splitName == kTopVerticalSplit)
        return 380;
    return 0;
}

// No value means no upper limit; only the total's divider has one.
std::optional<int> DashboardController2::maximumDividerCoordinate(const QString &splitName)
{
    if (splitName == kItemSplit)
        return kTotalsHeight;
    return std::nullopt;
}

// The table takes all the height that a bar added later leaves over. addBar() appends to the
// layout made here, so a page has to come from this method, or have a layout of its own, before it
// gets a bar.
QWidget *DashboardController2::makeListPage(const char *name, HoverTableView *table)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table, 1);
    return page;
}

// Appends a command bar below what the page already holds and hands it back through `bar`. The
// returned layout starts with a stretch, so widgets the caller adds to it gather at the right
// edge. `page` must already have a layout, as it is used without a check.
QHBoxLayout *DashboardController2::addBar(QWidget *page, ZRNoiseGradientView *&bar, const char *name, int left)
{
    bar = new ZRNoiseGradientView(page);
    bar->setObjectName(QLatin1String(name));
    bar->setFixedHeight(zrcommandbar::kHeight);
    zrcommandbar::style(bar);
    page->layout()->addWidget(bar);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(left, 0, 12, 0);
    barLayout->addStretch(1);
    return barLayout;
}

HoverTableView *DashboardController2::makeTable(const char *name, const QString &cellIdentifier)
{
    return zrlisttable::makeList(this, name, cellIdentifier, kListRowHeight, this);
}

// Call it once for each area: a Qt widget holds one layout, and a second one would not be
// installed.
void DashboardController2::embedChart(QWidget *chart, QWidget *area)
{
    // The chart fills its area edge to edge.
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chart);
}

void DashboardController2::buildView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    horizontalSplitView = new QSplitter(Qt::Horizontal, this);
    horizontalSplitView->setObjectName(kHorizontalSplit);
    horizontalSplitView->setChildrenCollapsible(false);
    layout->addWidget(horizontalSplitView);

    valueTable = new ZRValueLogTable(m_store, ZRValueLogTableTraits::dashboard, horizontalSplitView);
    valueTable->setObjectName(QStringLiteral("valueTable"));
    // QSplitter respects the minimum sizes of its children, so this is how the left limit takes
    // effect while the divider is dragged.
    valueTable->setMinimumWidth(minimumDividerCoordinate(kHorizontalSplit));
    horizontalSplitView->addWidget(valueTable);

    topVerticalSplit = new QSplitter(Qt::Vertical, horizontalSplitView);
    topVerticalSplit->setObjectName(kTopVerticalSplit);
    topVerticalSplit->setChildrenCollapsible(false);
    horizontalSplitView->addWidget(topVerticalSplit);
    // With factors 0 and 1 a wider window gives its extra width to the right side, and the value
    // records keep theirs.
    horizontalSplitView->setStretchFactor(0, 0);
    horizontalSplitView->setStretchFactor(1, 1);

    itemSplit = new QSplitter(Qt::Vertical, topVerticalSplit);
    itemSplit->setObjectName(kItemSplit);
    itemSplit->setChildrenCollapsible(false);
    itemSplit->setMinimumHeight(minimumDividerCoordinate(kTopVerticalSplit));
    topVerticalSplit->addWidget(itemSplit);

    auto *totalsPane = new QWidget(itemSplit);
    totalsPane->setObjectName(QStringLiteral("stateView"));
    totalsPane->setFixedHeight(kTotalsHeight);
    auto *totalsLayout = new QVBoxLayout(totalsPane);
    CurrentInventoryValue = new QLabel(totalsPane);
    CurrentInventoryValue->setObjectName(QStringLiteral("CurrentInventoryValue"));
    CurrentInventoryValue->setTextFormat(Qt::RichText);
    CurrentInventoryValue->setAlignment(Qt::AlignCenter);
    // The total's width is the data's: a huge amount is cut here rather than widening the window.
    CurrentInventoryValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont plain = CurrentInventoryValue->font();
    plain.setPixelSize(15);
    CurrentInventoryValue->setFont(plain);
    totalsLayout->addWidget(CurrentInventoryValue);
    itemSplit->addWidget(totalsPane);

    // The row is also kept in a member because its resizes are watched and its layout's stretches
    // are changed later on.
    auto *charts = m_chartRow = new QWidget(itemSplit);
    charts->setObjectName(QStringLiteral("itemsView"));
    auto *chartsLayout = new QHBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(6);
    customChartView = new QWidget(charts);
    customChartView->setObjectName(QStringLiteral("customChartView"));
    customPieChartView = new QWidget(charts);
    customPieChartView->setObjectName(QStringLiteral("customPieChartView"));
    chartsLayout->addWidget(customChartView, 1);
    chartsLayout->addWidget(customPieChartView, 1);
    itemSplit->addWidget(charts);
    itemSplit->setStretchFactor(0, 0);
    itemSplit->setStretchFactor(1, 1);
    // The totals pane keeps its height: its divider does not move.
    itemSplit->handle(1)->setEnabled(false);

    lineChartVC = new LineChartViewController(m_store, customChartView);
    embedChart(lineChartVC, customChartView);
    bigPieChartViewController = new BigPieChartViewController(m_store, customPieChartView);
    embedChart(bigPieChartViewController, customPieChartView);
    charts->installEventFilter(this);
    // The two bars are found by object name inside the charts. The names must match those the
    // chart classes set: findChild() returns null for an unknown name, and the bars are used below
    // without a check.
    m_lineChartBar = lineChartVC->findChild<QWidget *>(QStringLiteral("chartButtonBar"));
    m_pieChartBar = bigPieChartViewController->findChild<QWidget *>(QStringLiteral("pieButtonBar"));
    for (QWidget *bar : {m_lineChartBar, m_pieChartBar})
        bar->installEventFilter(this);

    lists = new QSplitter(Qt::Horizontal, topVerticalSplit);
    lists->setObjectName(QStringLiteral("bottomView"));
    lists->setChildrenCollapsible(false);
    eventsWarrantiesTabView = new CustomizableTabView(lists);
    eventsWarrantiesTabView->setObjectName(QStringLiteral("eventsWarrantiesTabView"));
    eventsWarrantiesTabView->addTabViewItem(buildEventsPage(), zrText("Events"),
                                            QStringLiteral("events"));
    eventsWarrantiesTabView->addTabViewItem(buildWarrantiesPage(),
                                            zrText("Warranties"),
                                            QStringLiteral("warranties"));
    eventsWarrantiesTabView->selectTabViewItemAtIndex(0);
    lists->addWidget(eventsWarrantiesTabView);
    lists->addWidget(buildLoansPanel());
    lists->setStretchFactor(0, 1);
    lists->setStretchFactor(1, 1);
    topVerticalSplit->addWidget(lists);

    for (QSplitter *split : {horizontalSplitView, topVerticalSplit, itemSplit})
        connect(split, &QSplitter::splitterMoved, this, [this] { setTotalsText(); });
    // Gives the label its first text from the totals as they stand, before the constructor's
    // refresh has counted any data.
    setTotalsText();
}

// Puts the value records back to their standard width and the total to its fixed height. With a
// width of 1205 and a handle of 5 the right side gets 1205 - 250 - 5 = 950; in a window too narrow
// for that the rest is 0, not negative.
void DashboardController2::resetDividers()
{
    const int handle = horizontalSplitView->handleWidth();
    const int rest = qMax(0, horizontalSplitView->width() - kValueColumnWidth - handle);
    horizontalSplitView->setSizes({kValueColumnWidth, rest});
    itemSplit->setSizes({kTotalsHeight, qMax(0, itemSplit->height() - kTotalsHeight - itemSplit->handleWidth())});
}

void DashboardController2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They leave the dividers where the user put them; a show from within the program
    // resets them.
    if (event->spontaneous())
        return;
    resetDividers();
    if (!m_listsPlaced) {
        // The events and loans lists start side by side at equal widths, below charts that
        // take the larger share of the height.
        m_listsPlaced = true;
        // Worked out at the first showing rather than in buildView(), because the splitters have
        // no real size until then. Later showings keep the user's own division of these two
        // splitters.
        const int half = qMax(0, (lists->width() - lists->handleWidth()) / 2);
        lists->setSizes({half, half});
        const int height = topVerticalSplit->height() - topVerticalSplit->handleWidth();
        // Three fifths of the height, but at least 380. A height of 800 gives 480 to the charts
        // and 320 to the lists; a height of 500 would give 300, so the charts get 380 and the
        // lists 120.
        const int charts = qMax(minimumDividerCoordinate(kTopVerticalSplit), height * 3 / 5);
        topVerticalSplit->setSizes({charts, qMax(0, height - charts)});
    }
}

void DashboardController2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setTotalsText();
}

bool DashboardController2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chartRow && event->type() == QEvent::Resize)
        shareChartRow();
    else if ((watched == m_lineChartBar || watched == m_pieChartBar) && event->type() == QEvent::Resize)
        matchChartBarHeights();
    // The event is passed on in each case, so the watched widgets still handle their own resize.
    return QWidget::eventFilter(watched, event);
}

// Divides the row in halves, then moves the border just far enough for both button bars to show
// their texts whole. With a room of 1000, a line bar needing 600 and a pie bar needing 300, the
// half of 500 is clamped to 600..700, so the line chart gets 600 and the pie 400. If both needs
// together exceed the room, the halves stay; the clamp's lower bound would then lie above its
// upper one, which std::clamp does not allow.
void DashboardController2::shareChartRow()
{
    // The cast holds because buildView() gives this row a QHBoxLayout; another kind of layout
    // there would break it.
    auto *row = static_cast<QBoxLayout *>(m_chartRow->layout());
    const int room = m_chartRow->width() - row->spacing();
    const int lineNeeds = zrchartstyle::wholeTextsWidth(m_lineChartBar);
    const int pieNeeds = zrchartstyle::wholeTextsWidth(m_pieChartBar);
    int lineWidth = room / 2;
    if (lineNeeds + pieNeeds <= room)
        lineWidth = std::clamp(lineWidth, lineNeeds, room - pieNeeds);
    // Stretches in pixels: above their least widths the charts get just these.
    row->setStretch(0, std::max(1, lineWidth));
    // At least 1, since the width can come out as zero or negative in a very narrow row, and a
    // chart with stretch 0 would get no share beside one with a positive stretch.
    row->setStretch(1, std::max(1, room - lineWidth));
}

// Gives both bars the height of the one that needs more: with 30 and 56 both get at least 56. The
// maximum starts from 0 on each call, so the bars can become lower again once they are wide
// enough.
void DashboardController2::matchChartBarHeights()
{
    int tallest = 0;
    for (const QWidget *bar : {m_lineChartBar, m_pieChartBar})
        tallest = std::max(tallest, bar->layout()->totalHeightForWidth(bar->width()));
    // Set from each bar's own width, so a bar's new height brings the same value back.
    for (QWidget *bar : {m_lineChartBar, m_pieChartBar})
        bar->setMinimumHeight(tallest);
}

QString DashboardController2::totalsHtml(const QString &amountText, int items)
{
    // The label shows rich text, so both parts are escaped before they go into the markup. The
    // two-argument arg() fills both places in one pass, so a percent sign with a digit in the
    // amount is not taken for a place marker.
    const QString rest = zrText("(for %1 items)").arg(items);
    return QStringLiteral("<span style=\"color:#ffaa00; font-weight:700; font-size:27px;\">%1</span> %2")
        .arg(amountText.toHtmlEscaped(), rest.toHtmlEscaped());
}

// Called on each resize and divider move, so the text is set only when it differs, which spares
// the label needless layout and painting.
void DashboardController2::setTotalsText()
{
    const QString html = totalsHtml(m_formatter.stringFromNumber(m_totals.totalAssets), m_totals.totalItems);
    if (CurrentInventoryValue->text() != html)
        CurrentInventoryValue->setText(html);
}

// --- Refresh and notifications -------------------------------------------------------------------------

void DashboardController2::registerObservers()
{
    // All of these are registered under `this`, which is what lets the destructor remove them with
    // a single call.
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) { zrDataReFetchedHandler(); });
    center.addObserver(ZRNotification::DashboardEventChange, this, [this](const QVariant &) { reloadEvents(); });
    // Left running over midnight: a loan falls due, a warranty ends, an event passes.
    center.addObserver(ZRNotification::DayChanged, this, [this](const QVariant &) { reloadDatedLists(); });
    center.addObserver(ZRNotification::EventsDelete, this, [this](const QVariant &) { eventDeleteNotifHandler(); });
    center.addObserver(ZRNotification::LoansUpdated, this, [this](const QVariant &) { loansUpdated(); });
    center.addObserver(ZRNotification::LoanDeleted, this, [this](const QVariant &) { loansUpdated(); });
    // A new item counts in the total and may bring a warranty.
    center.addObserver(ZRNotification::NewInventoryRecordSave, this,
                       [this](const QVariant &) { zrDataReFetchedHandler(); });
    // A photo added, edited, deleted or made primary on the Items screen may be the picture of a
    // loaned item.
    center.addObserver(ZRNotification::DocRecordSave, this, [this](const QVariant &) { loansUpdated(); });
    center.addObserver(ZRNotification::ItemPictureChanged, this, [this](const QVariant &) { loansUpdated(); });
    center.addObserver(ZRNotification::AssetCategorySave, this, [this](const QVariant &) {
        // The pointer is null until an editor has been opened, so it is tested before the popover
        // is asked whether it is shown.
        if (KWTEditCategoryPopover && KWTEditCategoryPopover->isShown())
            KWTEditCategoryPopover->close();
    });
    // A Qt connection with `this` as its context ends by itself when the object is destroyed,
    // unlike the observers above.
    connect(&ZRThumbnailCache::shared(), &ZRThumbnailCache::thumbnailLoaded, this,
            [this](const QString &path) { showLoanThumbnail(path); });
}

void DashboardController2::zrDataReFetchedHandler()
{
    {
        // The lock covers the sum alone. The result is kept in m_totals, so that the label can be
        // rewritten later without the store, and the lists below reload after the lock is
        // released.
        QMutexLocker locker(&m_store.storeLock());
        m_totals = zrdashboard::totalValue(m_store.appData.get());
    }
    setTotalsText();
    // The value records reload on the same notification themselves. A data set loaded, restored
    // or replaced after the screen was made brings its own events, warranties and loans.
    reloadDatedLists();
}

void DashboardController2::reloadDatedLists()
{
    reloadEvents();
    // Sets the number of days already in force, so the warranties are worked out again for the
    // current date without changing the user's choice.
    setWarrantyDays(m_warrantyDays);
    loansUpdated();
}

void DashboardController2::refreshClickHandler()
{
    // Posts the notification instead of calling the handler directly, so that other observers,
    // such as the value records, reload too; this screen's own handler runs through its observer.
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
}

void DashboardController2::showOnStartChanged(bool on)
{
    QSettings settings;
    settings.setValue(QStringLiteral("ShowStartForm"), on);
    // Writes the setting out at once instead of leaving it to Qt's own later write.
    settings.sync();
}

// No value means the save succeeded: no message appears, but saveFinished is emitted in both
// cases, so a listener hears of each outcome.
void DashboardController2::showFailure(QWidget *anchor, const std::optional<QString> &failure)
{
    if (failure)
        zrsave::showMessage(m_messagePopover, anchor, this, *failure);
    Q_EMIT saveFinished(failure);
}

// --- Tables -------------------------------------------------------------------------------------------

int DashboardController2::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    // Counting the rows also prepares them: events are sorted and filtered here and loans are
    // fetched. A row number is therefore valid for the lists as this call left them, and a changed
    // filter shows only after the table has counted again.
    if (table == eventsTable) {
        if (!m_store.appData || m_store.appData->events.isEmpty()) {
            // With no events there is no moment to wait for, so the time is cleared before the
            // timer is armed and an earlier list's time cannot linger.
            m_nextEventToneChange = QDateTime();
            armEventToneTimer();
            return 0;
        }
        // Held until the return, because the sort reorders the store's own event list in place and
        // the filter, the next tone change and the count all read that same order.
        QMutexLocker locker(&m_store.eventsLock());
        zrdashboard::sortEventsByNextDate(m_store.appData->events);
        if (m_hideACKedEvents)
            m_eventsResultArray = zrdashboard::unacknowledgedEvents(m_store.appData->events);
        // The next tone change and the row count come from the same list, so a hidden acknowledged
        // event does not set the timer.
        const ZRRecordList<ZRM_Event> &shown = m_hideACKedEvents ? m_eventsResultArray : m_store.appData->events;
        m_nextEventToneChange = zrdashboard::nextEventToneChange(shown, ZRClock::now());
        armEventToneTimer();
        return int(shown.size());
    }
    // Unlike the other two lists, this one is only counted here; its array must have been filled
    // beforehand.
    if (table == warrantiesTable)
        return int(m_warrantyResultArray.size());
    if (table == loansTable) {
        // Fetched anew at each count, so a reload of the table is enough to pick up a changed loan
        // or overdue filter.
        m_loansResultArray = m_store.getAllLoanedItems(m_showOnlyOverdueLoans);
        return int(m_loansResultArray.size());
    }
    return 0;
}

// The column is ignored: a row's cell depends only on the table and the row. An unknown table gets
// no cell.
QWidget *DashboardController2::viewForTableColumn(ZRViewBasedTableView *table, int, int row)
{
    if (table == eventsTable)
        return fillEventCell(row);
    if (table == warrantiesTable)
        return fillWarrantyCell(row);
    if (table == loansTable)
        return fillLoanCell(row);
    return nullptr;
}

std::optional<ZRRowViewKind> DashboardController2::rowViewForRow(ZRViewBasedTableView *table, int)
{
    if (table == eventsTable || table == warrantiesTable)
        return ZRRowViewKind::DashEventsRowView;
    if (table == loansTable)
        return ZRRowViewKind::LoanRowView;
    return std::nullopt;
}

void DashboardController2::deleteSelectionFromTableView(QAbstractItemView *table)
{
    // Only events can be deleted this way; for the warranties and loans the request does nothing.
    if (table == eventsTable)
        deleteEventHandler(nullptr);
}

// Returns the item behind the selected row, whichever list it is in, and passes `row` on to be
// filled in. Warranties carry the ID as inventoryID, events and loans as itemID. No value comes
// back for an empty selection or another table.
std::optional<QString> DashboardController2::selectedItemID(const HoverTableView *table, int *row) const
{
    if (table == eventsTable) {
        if (const ZRM_EventPtr event = getSelectedEvent(row))
            return event->itemID;
    } else if (table == warrantiesTable) {
        if (const auto warranty = getSelectedWarranty(row))
            return warranty->inventoryID;
    } else if (table == loansTable) {
        if (const ZRM_LoanPtr loan = getSelectedLoan(row))
            return loan->itemID;
    }
    return std::nullopt;
}

void DashboardController2::addItemCommands(QMenu *menu, HoverTableView *table)
{
    QAction *editItem = menu->addAction(zrText("Edit Item ..."));
    QAction *jump = menu->addAction(zrText("Show in Items"));
    connect(editItem, &QAction::triggered, this, [this, table] { editItemOfSelection(table); });
    connect(jump, &QAction::triggered, this, [this, table] { jumpToItemOfSelection(table); });
    // The commands are enabled each time the menu opens, not when it is built, because the
    // selection and the items in the store may have changed in between.
    connect(menu, &QMenu::aboutToShow, this, [this, table, editItem, jump] {
        int row = -1;
        const std::optional<QString> itemID = selectedItemID(table, &row);
        // A row whose item is gone has no item to edit, nor one the Items screen could show.
        const bool itemThere = itemID && m_store.getInventoryFromID(*itemID);
        editItem->setEnabled(itemThere);
        jump->setEnabled(itemThere);
    });
}

void DashboardController2::jumpToItemOfSelection(HoverTableView *table)
{
    int row = -1;
    // Without a selection nothing is posted. Whether the item still exists is not asked here; the
    // menu does that when it opens.
    if (const std::optional<QString> itemID = selectedItemID(table, &row))
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, *itemID);
}

void DashboardController2::editItemOfSelection(HoverTableView *table)
{
    int row = -1;
    const std::optional<QString> itemID = selectedItemID(table, &row);
    // Looked up again when the command runs, since the item may have gone after the menu was
    // opened. This comes before the popover is touched, so a missing item leaves an open editor
    // alone.
    const QV_InventoryItemPtr item = itemID ? m_store.getInventoryFromID(*itemID) : nullptr;
    if (!item)
        return;
    // When this reports that it closed an open editor, the command ends here: choosing it a second
    // time closes the editor instead of opening another.
    if (KWTPopover::toggleOff(KWTEditCategoryPopover))
        return;
    KWTEditCategoryPopover = EditAssetCategoryViewController::newEditorPopover(m_store, item, this);
    // There is no button to attach to, so the anchor is null and the popover is placed by the
    // table's row, which selectedItemID() filled in above.
    zrlisttable::showAtAnchorOrRow(KWTEditCategoryPopover, nullptr, table, row);
}
