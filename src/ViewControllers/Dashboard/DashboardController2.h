#pragma once
// The start screen: the total value line, the value-record table, the embedded line chart (and
// pie chart), the events and expiring-warranties lists in one tab view, and the loans list. The
// three lists share this controller as their tables' delegate; their rules live in
// Model/ZRDashboardRules so they are tested without widgets.

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRDashboardRules.h"
#include "Model/ZRM_Model.h"
#include "Views/DXTableViewDelegate.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class BigPieChartViewController;
class CustomizableTabView;
class HoverTableView;
class KWTPopover;
class LineChartViewController;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTimer;
class ZRData;
class ZRImageButton;
class ZRNoiseGradientView;
class ZRRowActionButtons;
class ZRValueLogTable;

class DashboardController2 : public QWidget, public DXTableViewDelegate, public DXDeleteSelectionDelegate
{
    Q_OBJECT

public:
    explicit DashboardController2(ZRData &store, QWidget *parent = nullptr);
    ~DashboardController2() override;

    // --- Frame -----------------------------------------------------------------------------
    QSplitter *horizontalSplitView = nullptr; // value records | the rest; divider at 250
    QSplitter *topVerticalSplit = nullptr;    // charts above the lists; divider at least 380 down
    QSplitter *itemSplit = nullptr;           // total line (fixed 100) above the charts
    QWidget *customChartView = nullptr;
    QWidget *customPieChartView = nullptr;
    QWidget *m_chartRow = nullptr;
    QWidget *m_lineChartBar = nullptr;
    QWidget *m_pieChartBar = nullptr;
    QLabel *CurrentInventoryValue = nullptr;
    LineChartViewController *lineChartVC = nullptr;
    BigPieChartViewController *bigPieChartViewController = nullptr;
    ZRValueLogTable *valueTable = nullptr;

    // The first dividers' limits: the least and most (none: no limit) coordinate of a divider.
    static int minimumDividerCoordinate(const QString &splitName);
    static std::optional<int> maximumDividerCoordinate(const QString &splitName);

    double totalAssets() const { return m_totals.totalAssets; }
    int totalItems() const { return m_totals.totalItems; }
    // The total line as shown: "<amount> (for N items)", the amount orange, bold, 27 points.
    static QString totalsHtml(const QString &amountText, int items);
    void setTotalsText();

    // On "dataReFetched": total, value records, events, warranties.
    void zrDataReFetchedHandler();
    void refreshClickHandler();
    void showOnStartChanged(bool on);

    // --- Events ----------------------------------------------------------------------------
    CustomizableTabView *eventsWarrantiesTabView = nullptr;
    HoverTableView *eventsTable = nullptr;
    ZRNoiseGradientView *buttonsViewEvents = nullptr;
    ZRImageButton *editButtonE = nullptr;
    ZRImageButton *deleteButtonE = nullptr;
    QCheckBox *hideAckedButton = nullptr;
    QMenu *eventsContextMenu = nullptr;
    ZRRowActionButtons *eventRowActions = nullptr;
    KWTPopover *KWTAskDeleteEventPopover = nullptr;
    QPointer<KWTPopover> KWTEditEventPopover;
    QPointer<KWTPopover> KWTEditCategoryPopover;

    bool hideACKedEvents() const { return m_hideACKedEvents; }
    ZRM_EventPtr deleteEventItem() const { return m_deleteEventItem; }
    // The event of the selected (else right-clicked) row; none leaves *row as it was.
    ZRM_EventPtr getSelectedEvent(int *row) const;
    void dashboardAckButtonHandler(QWidget *sender);
    void hideAckedHandler(bool hide);
    void reloadEvents();
    // Toggles the event editor for the selected event: at the row (double click, menu, row
    // button) or at the sender.
    void eventsEditHandler(QWidget *sender, bool isDoubleClick, bool fromView);
    void deleteEventHandler(QObject *sender);
    void eventDeleteNotifHandler();
    void editInventoryItem();
    void jumpToItemPage();

    // --- Warranties and loans ----------------------------------------------------------------
    HoverTableView *warrantiesTable = nullptr;
    HoverTableView *loansTable = nullptr;
    ZRNoiseGradientView *buttonsViewWarranties = nullptr;
    ZRNoiseGradientView *buttonsViewLoans = nullptr;
    QSpinBox *warrantyDaysCtl = nullptr;
    QCheckBox *showOverdueItemsBtn = nullptr;
    QMenu *warrantiesContextMenu = nullptr;
    QMenu *loansContextMenu = nullptr;

    int iWarrantyDays() const { return m_warrantyDays; }
    bool showOnlyOverdueLoans() const { return m_showOnlyOverdueLoans; }
    const QList<zrdashboard::ExpireWarrantyClass> &warrantyResultArray() const { return m_warrantyResultArray; }
    const ZRRecordList<ZRM_Loan> &loansResultArray() const { return m_loansResultArray; }

    void setWarrantyDays(int days);
    std::optional<zrdashboard::ExpireWarrantyClass> getSelectedWarranty(int *row) const;
    ZRM_LoanPtr getSelectedLoan(int *row) const;
    void showOverdueButtonClick(bool on);
    void loansUpdated();
    void markAsReturnedFromLoans();
    void editInventoryItemFromWarranty();
    void editItemFromLoans();
    void jumpToItemPageFromWarranty();
    void jumpToItemPageFromLoans();

    // --- Table delegate ------------------------------------------------------------------------
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;
    void deleteSelectionFromTableView(QAbstractItemView *table) override;

Q_SIGNALS:
    // A save started here ended: none, or what failed (also shown beside the control).
    void saveFinished(const std::optional<QString> &failure);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildView();
    // The value chart and the pie share their row equally, but where the row has the room each
    // first gets what its bar needs to show its texts whole: the pie's bar holds more.
    void shareChartRow();
    // The two charts' control bars side by side keep one height (the taller one's), so the
    // charts above them end level when only one bar has had to take a second line.
    void matchChartBarHeights();
    QWidget *buildEventsPage();
    QWidget *buildWarrantiesPage();
    QWidget *buildLoansPanel();
    HoverTableView *makeTable(const char *name, const QString &cellIdentifier);
    // A page of the lists: `table` over the whole page, edge to edge.
    QWidget *makeListPage(const char *name, HoverTableView *table);
    // The command bar `bar` at the foot of `page`; the returned layout keeps the bar's controls at
    // its right end, from `left` on.
    QHBoxLayout *addBar(QWidget *page, ZRNoiseGradientView *&bar, const char *name, int left);
    void embedChart(QWidget *chart, QWidget *area);
    void registerObservers();
    // The lists whose rows depend on today's date: events, warranties, loans.
    void reloadDatedLists();
    void resetDividers();
    void updateEventButtons();

    QWidget *fillEventCell(int row);
    QWidget *fillWarrantyCell(int row);
    QWidget *fillLoanCell(int row);
    // A thumbnail read in the background after its loan row was built: the rows waiting for it show it.
    void showLoanThumbnail(const QString &path);
    ZRM_EventPtr eventAtRow(int row) const;
    // The item named by the selected row of `table` (events, warranties or loans), and that row
    // in *row; none where no record is selected.
    std::optional<QString> selectedItemID(const HoverTableView *table, int *row) const;
    // The item editor of that item at the row (a second time, its closing), or the Items screen
    // at that item.
    void editItemOfSelection(HoverTableView *table);
    void jumpToItemOfSelection(HoverTableView *table);
    // "Edit Item ..." and "Show in Items" at the end of `menu`, for the item of the selected row of
    // `table`; enabled while that item exists.
    void addItemCommands(QMenu *menu, HoverTableView *table);
    void showFailure(QWidget *anchor, const std::optional<QString> &failure);

    ZRData &m_store;
    ZRCurrencyFormatter m_formatter;
    zrdashboard::Totals m_totals;
    bool m_hideACKedEvents = false;
    bool m_showOnlyOverdueLoans = false;
    // The warranty window, 30 days unless stored; the days field takes 0 to kMaxWarrantyDays.
    static constexpr int kMaxWarrantyDays = 3650; // ten years
    int m_warrantyDays = 30;
    ZRRecordList<ZRM_Event> m_eventsResultArray;
    QList<zrdashboard::ExpireWarrantyClass> m_warrantyResultArray;
    ZRRecordList<ZRM_Loan> m_loansResultArray;
    QSplitter *lists = nullptr;
    bool m_listsPlaced = false;
    ZRM_EventPtr m_deleteEventItem; // the event the shown confirmation names
    ZRM_EventPtr m_selectedEvent;   // the event of the row the user selected, for a reload
    QPointer<KWTPopover> m_messagePopover;
    // A one-time event whose date passes while the list stands turns red then, not at the next
    // reload: the timer looks at the clock up to that moment (at least once a minute, as the
    // computer may sleep meanwhile) and reloads the events when it has come.
    static constexpr int kEventToneCheckMs = 60 * 1000;
    static constexpr int kEventToneMinimumMs = 250;
    QTimer *m_eventToneTimer = nullptr;
    QDateTime m_nextEventToneChange;
    void armEventToneTimer();
    void eventToneTimerFired();
};
