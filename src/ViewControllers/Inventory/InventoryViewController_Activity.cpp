// The journal, loan and event tabs of the Items screen: their editors, confirmations, searches,
// list options, acknowledging an event, returning a loan, and their context menus.

#include "ViewControllers/Inventory/InventoryViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "ViewControllers/Activity/EditJournalCtl.h"
#include "ViewControllers/Activity/EditLoanCtl.h"
#include "ViewControllers/Activity/ZRActivityPopover.h"
#include "ViewControllers/Activity/ZREventCellFill.h"
#include "ViewControllers/Inventory/ZRConfirmAsk.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/EventsCellView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRListTable.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRTableSelection.h"

#include <spdlog/spdlog.h>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QSettings>

namespace {

// The record at the table's first selected row, and that row in `row` when there is one.
template<class Record>
std::shared_ptr<Record> selectedRecord(const QAbstractItemView *table, const QList<std::shared_ptr<Record>> &rows, int *row)
{
    // The row index comes from the table and the record from a separate list, so both ends are
    // checked. With three records, a selected row 3 gives null instead of reading past the end,
    // and a null entry in the list counts as no selection.
    const int chosen = zrtable::firstSelectedRow(table);
    if (chosen < 0 || chosen >= rows.size() || !rows.at(chosen))
        return nullptr;
    // The row is written only on success. Callers that pass a pointer set it to -1 first, so -1
    // together with a null record means nothing usable is selected.
    if (row)
        *row = chosen;
    return rows.at(chosen);
}

} // namespace

// --- Building ---------------------------------------------------------------------------------

void InventoryViewController::buildActivityCommands()
{
    ZRItemTabsView *tabs = itemDetails->tabs;

    // The edit commands pass false for fromView, so the sender they name is not used as an anchor
    // and the editor is placed by the table's selected row. The add commands do use their sender
    // as the anchor.
    addButtonJ->setAction([this] { addNewJournalHandler(addButtonJ); });
    editButtonJ->setAction([this] { journalEditHandler(editButtonJ, false, false); });
    deleteButtonJ->setAction([this] { deleteJournalHandler(deleteButtonJ); });
    addButtonL->setAction([this] { addNewLoanHandler(addButtonL); });
    editButtonL->setAction([this] { loanEditHandler(editButtonL, false, false); });
    deleteButtonL->setAction([this] { deleteLoanHandler(deleteButtonL); });
    addButtonE->setAction([this] { addNewEventHandler(addButtonE); });
    editButtonE->setAction([this] { eventEditHandler(editButtonE, false, false); });
    deleteButtonE->setAction([this] { deleteEventHandler(deleteButtonE); });

    // A search field at the head of each tab, before its list options.
    auto addSearch = [](QWidget *tab, const char *name) {
        auto *field = new QLineEdit(tab);
        field->setObjectName(QLatin1String(name));
        zraccess::setPlaceholder(field, zrText("Search"));
        field->setClearButtonEnabled(true);
        // A fixed width: the clear button that comes with the first letter must not widen it.
        field->setFixedWidth(160);
        // The search by object name goes through all of the tab's descendants. A tab without such
        // a layout still gets its field as a child widget, but nothing positions it.
        if (auto *header = tab->findChild<QHBoxLayout *>(QStringLiteral("tabHeaderLayout")))
            header->insertWidget(0, field);
        return field;
    };
    journalSearchField = addSearch(journalTabView, "journalSearchField");
    loanSearchField = addSearch(loanTabView, "loanSearchField");
    eventSearchField = addSearch(eventTabView, "eventSearchField");
    // textChanged also fires when the text is cleared or set from code, so the list follows the
    // field in each case. The check boxes below use clicked instead, which setChecked does not
    // emit: restoring a stored option from code neither rewrites the settings nor reloads a table.
    connect(journalSearchField, &QLineEdit::textChanged, this, [this] { journalSearchAction(); });
    connect(loanSearchField, &QLineEdit::textChanged, this, [this] { loanSearchAction(); });
    connect(eventSearchField, &QLineEdit::textChanged, this, [this] { eventSearchAction(); });
    connect(journalSearchAllCheck, &QCheckBox::clicked, this, [this] { journalSearchAllHandler(); });
    connect(loanSearchAllCheck, &QCheckBox::clicked, this, [this] { loanSearchAllHandler(); });
    connect(eventSearchAllCheck, &QCheckBox::clicked, this, [this] { eventSearchAllHandler(); });
    connect(loanHideReturned, &QCheckBox::clicked, this, [this] { loanHideReturnedHandler(); });

    // Context menus: their first two items edit and delete the row they were opened on (a right
    // click selects it); the loan menu also marks the loan returned.
    auto makeMenu = [this](const char *name, const QString &editTitle, const QString &deleteTitle, QAction *&edit,
                           QAction *&remove) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        edit = menu->addAction(editTitle);
        remove = menu->addAction(deleteTitle);
        return menu;
    };
    // The two action pointers are filled through reference parameters, so this call must come
    // before the lines that name the actions and connect them. The menu owns the actions.
    journalContextMenu = makeMenu("journalContextMenu", zrText("Edit Journal Entry ..."), zrText("Delete Journal Entry"),
                                  journalEditMenu, journalDeleteMenu);
    eventsContextMenu = makeMenu("eventsContextMenu", zrText("Edit Event ..."), zrText("Delete Event"), eventEditMenu,
                                 eventDeleteMenu);
    journalEditMenu->setObjectName(QStringLiteral("journalEditMenu"));
    journalDeleteMenu->setObjectName(QStringLiteral("journalDeleteMenu"));
    eventEditMenu->setObjectName(QStringLiteral("eventEditMenu"));
    eventDeleteMenu->setObjectName(QStringLiteral("eventDeleteMenu"));
    connect(journalEditMenu, &QAction::triggered, this, [this] { journalEditHandler(journalTable, false, false); });
    connect(journalDeleteMenu, &QAction::triggered, this, [this] { deleteJournalHandler(journalEditMenu); });
    connect(eventEditMenu, &QAction::triggered, this, [this] { eventEditHandler(eventsTable, false, false); });
    connect(eventDeleteMenu, &QAction::triggered, this, [this] { deleteEventHandler(eventDeleteMenu); });
    // The three loan actions and loanContextMenu are connected here but not created in this
    // method, so they must exist before it runs.
    connect(loanEditMenu, &QAction::triggered, this, [this] { loanEditHandler(loanTable, false, false); });
    connect(loanDeleteMenu, &QAction::triggered, this, [this] { deleteLoanHandler(loanDeleteMenu); });
    connect(loanReturnMenu, &QAction::triggered, this, [this] { returnLoanMenuHandler(); });
    // The entries are enabled afresh each time the menu opens, because the selection may have
    // changed or been lost in a reload since the last time.
    connect(journalContextMenu, &QMenu::aboutToShow, this, [this] {
        const bool any = getSelectedJournal() != nullptr;
        journalEditMenu->setEnabled(any);
        journalDeleteMenu->setEnabled(any);
    });
    connect(eventsContextMenu, &QMenu::aboutToShow, this, [this] {
        const bool any = getSelectedEvent() != nullptr;
        eventEditMenu->setEnabled(any);
        eventDeleteMenu->setEnabled(any);
    });
    connect(loanContextMenu, &QMenu::aboutToShow, this, [this] {
        const ZRM_LoanPtr loan = getSelectedLoan();
        // The general switch comes first and the returned check second, so the latter has the last
        // word on loanReturnMenu. For a selected loan that is already returned, editing and
        // deleting follow the general switch while returning stays disabled.
        disableLoanMenuCommands(!loan);
        if (loan && loan->returned)
            loanReturnMenu->setEnabled(false);
    });
    journalTable->setMenu(journalContextMenu);
    eventsTable->setMenu(eventsContextMenu);

    // The hovered row's own buttons select it and then act as the context menu's items do:
    // the editor and the question stand at that row.
    new ZRRowActionButtons(
        journalTable, [this](int) { journalEditHandler(journalTable, false, false); },
        [this](int) { deleteJournalHandler(journalTable); });
    // The row number handed to these callbacks is ignored. The handlers read the table's selection
    // instead, so they act on the right record only because the row is selected before they are
    // called.
    new ZRRowActionButtons(
        loanTable, [this](int) { loanEditHandler(loanTable, false, false); },
        [this](int) { deleteLoanHandler(loanTable); });
    new ZRRowActionButtons(
        eventsTable, [this](int) { eventEditHandler(eventsTable, false, false); },
        [this](int) { deleteEventHandler(eventsTable); });

    // The row argument is dropped here too, and the handlers take the selected row. Passing true
    // for isDoubleClick rules out the sender as anchor, whatever fromView says. The Documents tab
    // gets no action from this connection.
    connect(tabs, &ZRItemTabsView::rowDoubleClicked, this, [this](ZRItemTab tab, int) {
        if (tab == ZRItemTab::Journal)
            journalEditHandler(journalTable, true, false);
        else if (tab == ZRItemTab::Loans)
            loanEditHandler(loanTable, true, false);
        else if (tab == ZRItemTab::Events)
            eventEditHandler(eventsTable, true, false);
    });
    // With no button behind the request, the null sender makes the confirmation use the table row
    // as its place.
    connect(tabs, &ZRItemTabsView::deleteRequested, this, [this](ZRItemTab tab) {
        if (tab == ZRItemTab::Journal)
            deleteJournalHandler(nullptr);
        else if (tab == ZRItemTab::Loans)
            deleteLoanHandler(nullptr);
        else if (tab == ZRItemTab::Events)
            deleteEventHandler(nullptr);
    });
    connect(tabs, &ZRItemTabsView::ackButtonClicked, this, [this](const ZRM_EventPtr &event) { ackButtonHandler(event); });
    // The tab travels as a plain int and is cast back to ZRItemTab in the handler, so the two
    // casts have to stay in step.
    connect(tabs, &ZRItemTabsView::selectedTabChanged, this, [this](ZRItemTab tab) { tabViewDidSelectTabViewItem(int(tab)); });

    // The confirmations, made once. Closed without OK, the pending record is forgotten, so a
    // later OK (also another screen's, for events) cannot delete it.
    auto makeConfirm = [this](KWTConfirmPopoverVC *content) {
        auto *popover = new KWTPopover(content, this);
        popover->setCanBecomeKey(true);
        popover->setFillColor(QColor());
        return popover;
    };
    m_askDeleteJournalPopover = makeConfirm(new KWTAskDeleteJournalViewController);
    m_askDeleteLoanPopover = makeConfirm(new KWTAskDeleteLoanVC);
    m_askDeleteEventPopover = makeConfirm(new KWTAskDeleteEventViewController);
    // These callbacks also run when a delete handler closes the popover itself. That is harmless
    // because the handler has by then copied the record and cleared the field.
    m_askDeleteJournalPopover->didCloseBlock = [this](KWTPopover *) { deleteJournalItem = nullptr; };
    m_askDeleteLoanPopover->didCloseBlock = [this](KWTPopover *) { deleteLoanItem = nullptr; };
    m_askDeleteEventPopover->didCloseBlock = [this](KWTPopover *) { deleteEventItem = nullptr; };

    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::JournalCategorySave, this, [this](const QVariant &) { reloadJournal(); });
    center.addObserver(ZRNotification::LoanCategorySave, this, [this](const QVariant &) { reloadLoan(); });
    // The delete notifications' payload is not read. What gets deleted is decided solely by the
    // pending field that askToDeleteTabRecord set, and with no pending record the handler returns
    // without doing anything.
    center.addObserver(ZRNotification::JournalDelete, this, [this](const QVariant &) { journalDeleteNotifHandler(); });
    center.addObserver(ZRNotification::LoanDeleteRequest, this, [this](const QVariant &) { loanDeleteNotifHandler(); });
    center.addObserver(ZRNotification::EventsDelete, this, [this](const QVariant &) { eventDeleteNotifHandler(); });
    // The dashboard deletes events (announcing it with "DashboardEventChange" once saved): the
    // events tab drops them, or it goes on showing an event no longer in the data set.
    center.addObserver(ZRNotification::DashboardEventChange, this,
                       [this](const QVariant &) { reloadTabTable(eventsTable); });
    // The same for a loan the dashboard marks returned: its row, and the item row's loan corner.
    // A loan saved here comes back this way too, after "LoanCategorySave" closed its editor.
    center.addObserver(ZRNotification::LoansUpdated, this, [this](const QVariant &) { reloadLoans(); });
}

// --- Selected records ---------------------------------------------------------------------------

ZRM_JournalPtr InventoryViewController::getSelectedJournal(int *row) const
{
    // The selected row counts positions in the list after searching and filtering, so the record
    // must be looked up in that same list. Indexing the item's full list would pick a different
    // record as soon as a search hides a row.
    return selectedRecord(journalTable, itemDetails->tabs->rows().journalIncSearchResultArray(), row);
}

ZRM_LoanPtr InventoryViewController::getSelectedLoan(int *row) const
{
    return selectedRecord(loanTable, itemDetails->tabs->rows().loansIncSearchResultArray(), row);
}

ZRM_EventPtr InventoryViewController::getSelectedEvent(int *row) const
{
    return selectedRecord(eventsTable, itemDetails->tabs->rows().eventsIncSearchResultArray(), row);
}

// --- Editing and adding -------------------------------------------------------------------------

template<class Editor, class Record>
void InventoryViewController::editTabRecord(QPointer<KWTPopover> &popover,
                                            std::shared_ptr<Record> (InventoryViewController::*selected)(int *) const,
                                            HoverTableView *table, QWidget *button, const QString &itemName)
{
    // Unlike the delete path, a missing selection is not stopped here: editRecord is then called
    // with a null record and row -1.
    int row = -1;
    const std::shared_ptr<Record> record = (this->*selected)(&row);
    zractivity::editRecord<Editor>(popover, m_store, this, record, itemName, button, table, row);
}

void InventoryViewController::journalEditHandler(QWidget *sender, bool isDoubleClick, bool fromView)
{
    // The sender becomes the anchor only when fromView is true and this is not a double click.
    // Called with (editButtonJ, false, false), the anchor is null and only the table and row are
    // left to place the editor.
    editTabRecord<EditJournalCtl>(m_editJournalPopover, &InventoryViewController::getSelectedJournal, journalTable,
                                  fromView && !isDoubleClick ? sender : nullptr);
}

void InventoryViewController::loanEditHandler(QWidget *sender, bool isDoubleClick, bool fromView)
{
    editTabRecord<EditLoanCtl>(m_editLoanPopover, &InventoryViewController::getSelectedLoan, loanTable,
                               fromView && !isDoubleClick ? sender : nullptr);
}

void InventoryViewController::eventEditHandler(QWidget *sender, bool isDoubleClick, bool fromView)
{
    // Only the event editor is given the item's name. Without a selected item it gets a null
    // string rather than a dereference of a null pointer.
    editTabRecord<EditEventsCtl>(m_editEventPopover, &InventoryViewController::getSelectedEvent, eventsTable,
                                 fromView && !isDoubleClick ? sender : nullptr,
                                 selectedInventoryItem ? selectedInventoryItem->Name : QString());
}

template<class Editor>
void InventoryViewController::addTabRecord(QPointer<KWTPopover> &popover, QWidget *anchor, bool withItemName)
{
    // toggleOff is evaluated first, so an add button can close its open editor even when no item
    // is selected. When it reports true, the same press must not go on to open a new editor.
    if (KWTPopover::toggleOff(popover) || !selectedInventoryItem)
        return;
    // The ID and name are copied now and captured by value, so the editor's setup does not depend
    // on which item is selected when the callback runs.
    const QString itemID = selectedInventoryItem->ID;
    const QString itemName = withItemName ? selectedInventoryItem->Name : QString();
    zractivity::newEditorPopover<Editor>(popover, m_store, this, [itemID, itemName](Editor *editor) {
        editor->setInventoryItemID(itemID);
        // The test is for null, not for empty. Journal and loan editors ask for no name, get
        // QString() and skip this call, while an event for an item whose name is an empty but
        // non-null string still has it set.
        if (!itemName.isNull())
            editor->setInventoryItemName(itemName);
        // Called last, when the item's ID and any name are already in the editor.
        editor->setValues();
    });
    // The popover was passed by reference to newEditorPopover, so this uses the one just made for
    // the member, not the one toggled off above.
    popover->showRelativeToRect(QRectF(), anchor, KWTPopoverEdgeAbove);
}

void InventoryViewController::addNewJournalHandler(QWidget *sender)
{
    // A caller without a widget of its own may pass null; the editor then stands at the tab's add
    // button.
    addTabRecord<EditJournalCtl>(m_editJournalPopover, sender ? sender : addButtonJ, false);
}

void InventoryViewController::addNewLoanHandler(QWidget *sender)
{
    addTabRecord<EditLoanCtl>(m_editLoanPopover, sender ? sender : addButtonL, false);
}

void InventoryViewController::addNewEventHandler(QWidget *sender)
{
    addTabRecord<EditEventsCtl>(m_editEventPopover, sender ? sender : addButtonE, true);
}

// After an editor saved: its popover closes and the tab shows the change.
void InventoryViewController::reloadJournal()
{
    KWTPopover::release(m_editJournalPopover);
    reloadTabTable(journalTable);
}

void InventoryViewController::reloadLoan()
{
    // The tab and the item rows follow on "LoansUpdated", which the editor posts next.
    KWTPopover::release(m_editLoanPopover);
}

void InventoryViewController::reloadLoans()
{
    // Used for every change to a loan, since two views depend on it: the loan list itself and the
    // item rows. Reloading only the table would leave the item's corner showing the old state.
    reloadTabTable(loanTable);
    // The loan corner of the item rows follows the item's loans.
    reloadItemRows();
}

void InventoryViewController::reloadEvent()
{
    // "EventsSave" also comes from the hourly timer: an editor still being filled in stays.
    if (!m_editEventPopover || EditEventsCtl::savedOrNone(m_editEventPopover->contentViewController()))
        KWTPopover::release(m_editEventPopover);
    // The list is reloaded in either case. Only closing the editor depends on whether it has
    // saved.
    reloadTabTable(eventsTable);
}

// --- Deleting -----------------------------------------------------------------------------------

template<class Record>
void InventoryViewController::askToDeleteTabRecord(KWTPopover *popover,
                                                   std::shared_ptr<Record> (InventoryViewController::*selected)(int *) const,
                                                   std::shared_ptr<Record> &pending, HoverTableView *table, QObject *sender)
{
    int row = -1;
    const std::shared_ptr<Record> record = (this->*selected)(&row);
    // Nothing selected means nothing to ask about, and the pending record stays as it was.
    if (!record)
        return;
    if (!zrAskToDelete(popover, record->name))
        return;
    // Set only once the question is really going to be shown. If it were set before the check
    // above, a refused question would leave a record waiting, and a later delete notification
    // would remove it without having asked.
    pending = record;
    // The cast gives null for a null sender, a menu action or the table itself, so in those cases
    // the question is placed by the row. Only a ZRImageButton serves as the anchor.
    zrlisttable::showAtAnchorOrRow(popover, qobject_cast<ZRImageButton *>(sender), table, row);
}

void InventoryViewController::deleteJournalHandler(QObject *sender)
{
    askToDeleteTabRecord(m_askDeleteJournalPopover.data(), &InventoryViewController::getSelectedJournal,
                         deleteJournalItem, journalTable, sender);
}

void InventoryViewController::deleteLoanHandler(QObject *sender)
{
    askToDeleteTabRecord(m_askDeleteLoanPopover.data(), &InventoryViewController::getSelectedLoan, deleteLoanItem,
                         loanTable, sender);
}

void InventoryViewController::deleteEventHandler(QObject *sender)
{
    askToDeleteTabRecord(m_askDeleteEventPopover.data(), &InventoryViewController::getSelectedEvent, deleteEventItem,
                         eventsTable, sender);
}

void InventoryViewController::journalDeleteNotifHandler()
{
    // The local copy keeps the record alive after the field is cleared and the store lets go of
    // it. It is needed again for the log line and the delete.
    const ZRM_JournalPtr entry = deleteJournalItem;
    if (!entry)
        return; // not this screen's confirmation
    // Cleared before the work starts, so a second notification finds nothing pending and cannot
    // delete the same entry twice.
    deleteJournalItem = nullptr;
    spdlog::info("DELETE journal {}", entry->name.toStdString());
    m_store.deleteJournal(entry);
    reloadTabTable(journalTable);
    m_askDeleteJournalPopover->close();
    // The save comes after the record has left the store, so that what is written no longer
    // contains it. The empty callback means that nothing more is announced; the loan version posts
    // its notification there.
    saveBehindOverlay(deleteButtonJ, [] {});
}

void InventoryViewController::loanDeleteNotifHandler()
{
    const ZRM_LoanPtr loan = deleteLoanItem;
    if (!loan)
        return;
    deleteLoanItem = nullptr;
    spdlog::info("DELETE loan {}", loan->name.toStdString());
    m_store.deleteLoan(loan);
    // The full loan reload is needed, not just the table's, because deleting an item's loan can
    // change the corner on its item row.
    reloadLoans();
    m_askDeleteLoanPopover->close();
    // LoanDeleted is posted from the save's callback and not directly, which leaves its timing to
    // saveBehindOverlay.
    saveBehindOverlay(deleteButtonL, [] { ZRNotificationCenter::postNotification(ZRNotification::LoanDeleted); });
}

void InventoryViewController::eventDeleteNotifHandler()
{
    const ZRM_EventPtr event = deleteEventItem;
    if (!event) {
        // Another screen's confirmation: only ours, if it shows, closes.
        return;
    }
    deleteEventItem = nullptr;
    spdlog::info("DELETE 1 event {}", event->name.toStdString());
    {
        // The store's delete also withdraws the event's reminder.
        QMutexLocker locker(&m_store.eventsLock());
        // The lock covers the store's delete alone and is released at the closing brace. Closing
        // the popover, saving and posting the notification, whose observer reloads the events
        // table, therefore run without this scope holding the mutex. Widening the scope would make
        // any of them that takes the lock wait on its own thread, unless the mutex is recursive.
        m_store.deleteEvent(event);
    }
    m_askDeleteEventPopover->close();
    saveBehindOverlay(deleteButtonE, [] {});
    // The events tab drops the row on this too, as for a delete on the dashboard.
    ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
}

// --- Searches and list options ------------------------------------------------------------------

void InventoryViewController::journalSearchAction()
{
    // The text is stored before the reload so that the list is rebuilt with the new search, not
    // the previous one.
    journalIncSearchText = journalSearchField->text();
    reloadTabTable(journalTable);
}

void InventoryViewController::loanSearchAction()
{
    loansIncSearchText = loanSearchField->text();
    reloadTabTable(loanTable);
    // The reload may leave no loan selected, so the loan commands are switched off. The loan
    // menu's aboutToShow handler sets them again from the selection when it opens.
    disableLoanMenuCommands(true);
}

void InventoryViewController::eventSearchAction()
{
    eventsIncSearchText = eventSearchField->text();
    reloadTabTable(eventsTable);
}

void InventoryViewController::setListOption(bool &flag, const QString &key, QAbstractButton *control, HoverTableView *table)
{
    // By the time clicked is emitted the box has already changed state, so isChecked gives the new
    // value: ticking an empty box stores true. The flag is a reference to the screen's own field
    // and must be set before the reload below.
    flag = control->isChecked();
    QSettings settings;
    settings.setValue(key, flag);
    // Writes the option out at once instead of waiting for QSettings to do it later.
    settings.sync();
    reloadTabTable(table);
    // Both loan options come through here, and for them the commands are switched off after the
    // reload, as after a loan search.
    if (table == loanTable)
        disableLoanMenuCommands(true);
}

void InventoryViewController::journalSearchAllHandler()
{
    setListOption(journalSearchAllIsON, journalSearchAllKey, journalSearchAllCheck, journalTable);
}

void InventoryViewController::loanSearchAllHandler()
{
    setListOption(loansSearchAllIsON, loansSearchAllKey, loanSearchAllCheck, loanTable);
}

void InventoryViewController::eventSearchAllHandler()
{
    setListOption(eventsSearchAllIsON, eventsSearchAllKey, eventSearchAllCheck, eventsTable);
}

void InventoryViewController::loanHideReturnedHandler()
{
    setListOption(loansHideReturnedIsON, loansHideReturnedKey, loanHideReturned, loanTable);
}

// --- Acknowledging and returning ------------------------------------------------------------------

void InventoryViewController::ackButtonHandler(const ZRM_EventPtr &event)
{
    // indexOf compares shared pointers, so it finds this very record and not one with equal
    // contents. A null event, or one that the current search no longer lists, gives -1 and is left
    // unchanged.
    const int row = event ? int(itemDetails->tabs->rows().eventsIncSearchResultArray().indexOf(event)) : -1;
    if (row < 0)
        return;
    // A toggle: a first press on an unacknowledged event sets it to true, a second one puts it
    // back to false.
    event->acked = !event->acked;
    // The cell is updated directly so the press shows at once. The cast gives null when there is
    // no such cell view for the row, and then only the model changes here.
    if (auto *cell = qobject_cast<EventsCellView *>(eventsTable->viewAtColumn(0, row, false)))
        zrShowEventAcknowledgement(cell, event->acked);
    saveBehindOverlay(deleteButtonE, [] {});
    // This screen observes the same notification, so its events table is reloaded as well, along
    // with whatever other observers do.
    ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
}

void InventoryViewController::returnLoanMenuHandler()
{
    const ZRM_LoanPtr loan = getSelectedLoan();
    // Checked again although the menu disables the entry, so that calling this with no loan or a
    // returned one neither saves nor notifies.
    if (!loan || loan->returned)
        return;
    // Changed in place on the shared record, so the reload that follows already sees the loan as
    // returned.
    loan->returned = true;
    // The row shows it at once (and leaves the list when returned loans are hidden), wherever
    // it is scrolled to.
    reloadLoans();
    // The loan is captured by value, which keeps the record alive until the callback posts it.
    // This screen observes LoansUpdated too, so its loan list and item rows are reloaded a second
    // time then.
    saveBehindOverlay(deleteButtonL, [loan] {
        ZRNotificationCenter::postNotification(ZRNotification::LoansUpdated, QVariant::fromValue(loan));
    });
}

// --- Tabs ---------------------------------------------------------------------------------------

void InventoryViewController::tabViewDidSelectTabViewItem(int tab)
{
    // A number that matches none of the cases falls through without reloading anything.
    switch (ZRItemTab(tab)) {
    case ZRItemTab::Journal:
        reloadTabTable(journalTable);
        break;
    case ZRItemTab::Loans:
        reloadTabTable(loanTable);
        // Coming back to the tab starts with the loan commands off; opening the loan menu sets
        // them from the selection.
        disableLoanMenuCommands(true);
        break;
    case ZRItemTab::Events:
        reloadTabTable(eventsTable);
        break;
    // Listed so that the switch names this tab too; selecting it reloads nothing from here.
    case ZRItemTab::Documents:
        break;
    }
}
