// The journal, loan and event tabs of the Items screen: every control that shows acts, the
// editors open and close where they should, confirmations delete only their own record (a
// cancelled one nothing, also when another screen confirms later), deleting an event takes its
// reminder, returned loans are announced wherever their row is, and failed saves are shown.

#include "ActivityFixture.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "ViewControllers/Activity/EditJournalCtl.h"
#include "ViewControllers/Activity/EditLoanCtl.h"
#include "ViewControllers/Activity/ZRActivityEditor.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "ViewControllers/Organisers/ContactsVC.h"
#include "ViewControllers/Organisers/RoomsVC.h"
#include "Views/CustomizableTabView.h"
#include "Views/EventsCellView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRTableSelection.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolTip>
#include <QtTest>

namespace {

using kavlo::test::rowTexts;
using kavlo::test::PostRecorder;

using kavlo::test::kNow;

// Works on the popover passed in, so the same helper serves the three tabs of the Items screen and
// the dashboard's own question.
KWTConfirmPopoverVC *question(KWTPopover *popover)
{
    return kavlo::test::contentOf<KWTConfirmPopoverVC>(popover);
}

// Null means "not open yet" as well as "no popover", which lets the waiting macros poll it until
// the editor appears. The contact picker inside the loan editor is found the same way.
template<class Editor>
Editor *editorIn(KWTPopover *popover)
{
    return popover && popover->isShown() ? kavlo::test::contentOf<Editor>(popover) : nullptr;
}

} // namespace

// Most tests run once for each kind of record, with kinds_data() supplying the kind and tab() the
// matching controls. The usual order is to add records, call show(), then act on the tab. Checks
// then compare three places: the rows, the data set in memory, and the file read back with
// reread().
class ItemActivityTabsTest : public QObject
{
    Q_OBJECT

    kavlo::test::ActivityFixture f;
    // Null until show() runs. tab() and showTabOf() use it, and tests with a second screen keep
    // that one in a local pointer of their own.
    std::unique_ptr<InventoryViewController> m_screen;

    // The tabs list the records of the chosen item, so the boiler is selected at once. Records
    // given to the drill stay out of sight until a test selects row 1.
    InventoryViewController &show()
    {
        f.show(m_screen, QSize(1200, 760)).tableViewA->selectRowAlone(0); // Boiler
        return *m_screen;
    }

    // The ID is derived from the name, "J-Filter" for "Filter", so a test can tell which record is
    // left by its ID. Names must differ within a test for the IDs to differ.
    ZRM_JournalPtr addJournal(const QString &name, double amount, const QString &itemID = "ITEM-BOILER")
    {
        return f.addJournal("J-" + name, name, amount, kNow, itemID);
    }

    // The ID is "L-" and the name, such as "L-Anna". The borrower's contact is not set here; tests
    // that need one put it in loanedToID themselves.
    ZRM_LoanPtr addLoan(const QString &name, bool returned = false, const QString &itemID = "ITEM-BOILER")
    {
        ZRM_LoanPtr loan = f.addLoan("L-" + name, name, kNow, itemID);
        loan->returned = returned;
        return loan;
    }

    // A snapshot of one tab's controls taken when tab() is called. The editor pointer may be null
    // until the editor is first opened, so tests call tab() again after pressing Edit or Add
    // before they look at it.
    struct Tab
    {
        HoverTableView *table;
        ZRImageButton *add, *edit, *remove;
        KWTPopover *editor, *confirm;
    };
    // Needs m_screen. Any kind other than "journal" and "loan" gets the event controls, so a
    // mistyped kind would quietly test events.
    Tab tab(const QString &kind)
    {
        InventoryViewController &s = *m_screen;
        if (kind == "journal")
            return {s.journalTable, s.addButtonJ, s.editButtonJ, s.deleteButtonJ, s.KWTEditJOurnalPopover(),
                    s.KWTAskDeleteJournalPopover()};
        if (kind == "loan")
            return {s.loanTable, s.addButtonL, s.editButtonL, s.deleteButtonL, s.KWTEditLoanPopover(),
                    s.KWTAskDeleteLoanPopover()};
        return {s.eventsTable, s.addButtonE, s.editButtonE, s.deleteButtonE, s.KWTEditEventPopover(),
                s.KWTAskDeleteEventPopover()};
    }

    // The names are chosen so that row order equals order of adding: row 1 is "Repair", "Ben" or
    // "Service". Tests that delete row 1 count on the first record being the one left.
    void addTwoOf(const QString &kind)
    {
        if (kind == "journal") {
            addJournal("Filter", 12);
            addJournal("Repair", 80);
        } else if (kind == "loan") {
            addLoan("Anna");
            addLoan("Ben");
        } else {
            f.addEvent("EV-A", "Flush", kNow.addDays(3));
            f.addEvent("EV-B", "Service", kNow.addDays(9), "ITEM-BOILER", true);
            // The second event alone gets a reminder. Index 1 is right because the data set holds
            // no events before the two added here.
            ZREventReminders::schedule(*f.model().events.at(1), "Boiler");
        }
    }

    // The screen with the kind's own tab in front.
    void showTabOf(const QString &kind)
    {
        show();
        // The tab indexes are 1 for the journal, 2 for loans and 3 for events. Tests that need
        // visible rows or keyboard focus use this instead of show(), since a tab behind another
        // has no visible list.
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(kind == "journal" ? 1 : kind == "loan" ? 2 : 3);
    }

    // Takes the data set as an argument, so the same count serves the one in memory and the one
    // read back from the file.
    int recordCount(const ZRM_Model &model, const QString &kind)
    {
        return int(kind == "journal" ? model.journal.size() : kind == "loan" ? model.loans.size() : model.events.size());
    }

private Q_SLOTS:
    void init()
    {
        f.setUp();
    }

    // Called after failed tests too, which matters as a failed check can leave a test with a
    // popover still open.
    void cleanup() { f.tearDownAfter(m_screen); }

    // Qt Test does not run a slot whose name ends in _data as a test, so this can sit among the
    // slots as shared rows for the tests below.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("journal") << "journal";
        QTest::newRow("loan") << "loan";
        QTest::newRow("event") << "event";
    }

    // Qt Test finds the rows by the test's name plus _data, so each test that runs per kind needs
    // a forwarder of its own.
    void commandsActOnlyOnASelectedRecord_data() { kinds_data(); }
    void commandsActOnlyOnASelectedRecord()
    {
        QFETCH(QString, kind);
        addTwoOf(kind);
        show();
        Tab t = tab(kind);
        QCOMPARE(t.table->numberOfRows(), 2);
        QVERIFY(t.add->isEnabled());
        // Records exist but none is selected, so Edit and Delete must be off although the list is
        // not empty.
        QVERIFY(!t.edit->isEnabled() && !t.remove->isEnabled());
        // Commands reached some other way do nothing without a row.
        if (kind == "journal") {
            // Called directly because a disabled button cannot be clicked. The handlers have to
            // check the selection themselves, for instance when a menu calls them.
            m_screen->journalEditHandler(nullptr, false, false);
            m_screen->deleteJournalHandler(nullptr);
        } else if (kind == "loan") {
            m_screen->loanEditHandler(nullptr, false, false);
            m_screen->deleteLoanHandler(nullptr);
        } else {
            m_screen->eventEditHandler(nullptr, false, false);
            m_screen->deleteEventHandler(nullptr);
        }
        QVERIFY(kavlo::test::noPopoverShown());

        t.table->selectRowAlone(1);
        QVERIFY(t.edit->isEnabled() && t.remove->isEnabled());
        // Edit opens the editor on the record; a second press closes it.
        QTest::mouseClick(t.edit, Qt::LeftButton);
        // Fetched again after the click, since the editor's popover may have been made by it. The
        // button pointers in the snapshot stay the same.
        t = tab(kind);
        KAVLO_TRY_VERIFY(t.editor && t.editor->isShown());
        QWidget *editor = t.editor->contentViewController();
        // The title tells the two modes of one editor apart: it begins with "Edit" for an existing
        // record and, further down, with "Add" for a new one.
        QCOMPARE(editor->findChild<QLabel *>("titleLabel")->text().startsWith("Edit"), true);
        QTest::mouseClick(t.edit, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        // Add opens an empty editor; a second press closes it.
        QTest::mouseClick(t.add, Qt::LeftButton);
        t = tab(kind);
        KAVLO_TRY_VERIFY(t.editor && t.editor->isShown());
        QVERIFY(t.editor->contentViewController()->findChild<QLabel *>("titleLabel")->text().startsWith("Add"));
        QTest::mouseClick(t.add, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        // Delete asks, naming the record.
        QTest::mouseClick(t.remove, Qt::LeftButton);
        KAVLO_TRY_VERIFY(t.confirm->isShown());
        // Compared with row 1, the selected one. For the journal the question has to say "Repair",
        // not "Filter".
        QCOMPARE(question(t.confirm)->itemNameCtl->text(), rowTexts(t.table).at(1));
        question(t.confirm)->cancelButtonClick();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        // Opening and closing both editors and cancelling the question must leave the two records
        // as the only ones: no empty record from Add, none lost.
        QCOMPARE(recordCount(f.model(), kind), 2);
    }

    void closingAnEditorAfterAFailedSaveGivesUpItsChange_data() { kinds_data(); }
    // Closed by a second press on Edit after a failed save, an editor gives up its change as
    // Cancel does: no later save writes it.
    void closingAnEditorAfterAFailedSaveGivesUpItsChange()
    {
        QFETCH(QString, kind);
        addTwoOf(kind);
        showTabOf(kind);
        // Collects the free text of each record of the kind. A loan keeps it in note, the other
        // two in desc. The data set is a parameter, so memory and file are read alike.
        auto descriptions = [&kind](const ZRM_Model &model) {
            QStringList list;
            if (kind == "journal")
                for (const auto &entry : model.journal)
                    list << entry->desc;
            if (kind == "loan")
                for (const auto &loan : model.loans)
                    list << loan->note;
            if (kind == "event")
                for (const auto &event : model.events)
                    list << event->desc;
            return list;
        };
        const QStringList before = descriptions(f.model());
        Tab t = tab(kind);
        t.table->selectRowAlone(0);
        QTest::mouseClick(t.edit, Qt::LeftButton);
        t = tab(kind);
        KAVLO_TRY_VERIFY(t.editor && t.editor->isShown());
        // The cast is to the editors' common base, which has the description field, the Save
        // button and the error label, so one path serves the three kinds.
        auto *editor = qobject_cast<ZRActivityEditor *>(t.editor->contentViewController());
        QVERIFY(editor);
        editor->categoryDescCtl->setText("Given up");
        f.saveFails();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        // Saving works again before the editor is closed. A later save that still carried the
        // given-up text would then succeed and show up in the file.
        f.saveWorks();
        QVERIFY(editor->errorLabel->isVisible());
        // The failed save leaves the editor open and the new text already in memory. Without this
        // check the comparison after closing could pass merely because the text had never got that
        // far.
        QVERIFY(descriptions(f.model()).contains("Given up"));

        QTest::mouseClick(t.edit, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QCOMPARE(descriptions(f.model()), before);
        // A save made for any other reason writes the whole data set, so the file is checked after
        // one as well as the memory.
        QVERIFY(!f.data->saveData(false));
        QCOMPARE(descriptions(*f.reread()), before);
    }

    void contextMenusFollowTheRowTheyOpenOn_data() { kinds_data(); }
    void contextMenusFollowTheRowTheyOpenOn()
    {
        QFETCH(QString, kind);
        addTwoOf(kind);
        show();
        Tab t = tab(kind);
        QMenu *menu = t.table->menu();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        // Emitting the signal by hand makes the menu update its entries without opening it, which
        // would hold up the test. Entry 0 is Edit and entry 1 is Delete.
        emit menu->aboutToShow();
        QVERIFY(!actions[0]->isEnabled() && !actions[1]->isEnabled());
        t.table->selectRowAlone(0);
        emit menu->aboutToShow();
        QVERIFY(actions[0]->isEnabled() && actions[1]->isEnabled());
        actions[0]->trigger();
        t = tab(kind);
        KAVLO_TRY_VERIFY(t.editor && t.editor->isShown());
        // The menu entry behaves like the Edit button: a second use closes the editor it opened.
        actions[0]->trigger();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        actions[1]->trigger();
        KAVLO_TRY_VERIFY(t.confirm->isShown());
        question(t.confirm)->cancelButtonClick();
    }

    void aRowsOwnButtonsEditAndDeleteThatRow_data() { kinds_data(); }
    // The hovered row's "Edit ..." and "Delete" (the desktop's swipe) take that row, whichever
    // was selected, and open its editor or its question beside it.
    void aRowsOwnButtonsEditAndDeleteThatRow()
    {
        QFETCH(QString, kind);
        addTwoOf(kind);
        showTabOf(kind);
        Tab t = tab(kind);
        // A row has no height until the list is laid out, and the position of row 1 is compared
        // below, so the test waits for a real rectangle first.
        KAVLO_TRY_VERIFY(t.table->isVisible() && t.table->visualRect(t.table->model()->index(1, 0)).height() > 0);
        auto *actions = t.table->viewport()->findChild<ZRRowActionButtons *>();
        QVERIFY2(actions, "the list's rows have no Edit and Delete of their own");
        const QRect row1 = t.table->visualRect(t.table->model()->index(1, 0));
        // The selection is on row 0 and the buttons on row 1. If the buttons acted on the selected
        // row, the wrong ID would turn up in the checks that follow.
        t.table->selectRowAlone(0);
        actions->showForRow(1);
        QVERIFY(actions->isVisible());
        QCOMPARE(actions->geometry().top(), row1.top());

        // Reads the ID from the rows behind the tab and not from the cells, so two records with
        // equal names would still be told apart.
        const auto recordAt = [&](int row) -> QString {
            ZRItemTabRows &rows = m_screen->itemDetails->tabs->rows();
            if (kind == "journal")
                return rows.journalAt(row)->ID;
            if (kind == "loan")
                return rows.loanAt(row)->ID;
            return rows.eventAt(row)->ID;
        };
        // Returns the ID of the record in whichever editor is open. It is empty while none is
        // shown, and also for an editor without a record, so polling it waits for the right record
        // and not just for any editor.
        const auto edited = [&]() -> QString {
            if (auto *e = editorIn<EditJournalCtl>(m_screen->KWTEditJOurnalPopover()))
                return e->objectRecord ? e->objectRecord->ID : QString();
            if (auto *e = editorIn<EditLoanCtl>(m_screen->KWTEditLoanPopover()))
                return e->objectRecord ? e->objectRecord->ID : QString();
            if (auto *e = editorIn<EditEventsCtl>(m_screen->KWTEditEventPopover()))
                return e->objectRecord ? e->objectRecord->ID : QString();
            return QString();
        };
        // The popover may be attached to the list or to its viewport; both count as being at the
        // row. The bar's buttons are neither.
        const auto atTheList = [&t](KWTPopover *popover) {
            return popover->anchorView() == t.table || popover->anchorView() == t.table->viewport();
        };
        QTest::mouseClick(actions->editButton(), Qt::LeftButton);
        // One selected row, and it is row 1: the press has to move the selection, not add to it.
        QCOMPARE(t.table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(zrtable::firstSelectedRow(t.table), 1);
        KAVLO_TRY_COMPARE(edited(), recordAt(1));
        t = tab(kind);
        // Beside its row, not at the bar's Edit button.
        QVERIFY(atTheList(t.editor));
        t.editor->close();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());

        // The first press moved the selection to row 1, so it is put back on row 0 to make the
        // same distinction for Delete.
        t.table->selectRowAlone(0);
        actions->showForRow(1);
        QTest::mouseClick(actions->deleteButton(), Qt::LeftButton);
        QCOMPARE(zrtable::firstSelectedRow(t.table), 1);
        KAVLO_TRY_VERIFY(t.confirm->isShown());
        QVERIFY(atTheList(t.confirm));
        QCOMPARE(question(t.confirm)->itemNameCtl->text(), rowTexts(t.table).at(1));
        QTest::mouseClick(question(t.confirm)->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QCOMPARE(t.table->numberOfRows(), 1);
        // Row 1 was deleted, so row 0 must still be the first record added, for example "J-Filter"
        // with "J-Repair" gone.
        QCOMPARE(recordAt(0), kind == "journal" ? QString("J-Filter") : kind == "loan" ? QString("L-Anna") : QString("EV-A"));
        QCOMPARE(recordCount(*f.reread(), kind), 1);
    }

    void aCancelledDeletionIsForgotten_data() { kinds_data(); }
    void aCancelledDeletionIsForgotten()
    {
        QFETCH(QString, kind);
        addTwoOf(kind);
        // The file has to hold both records first. The count of one at the end then means that one
        // was removed from it.
        QVERIFY(!f.data->saveData(false));
        show();
        Tab t = tab(kind);
        const QStringList before = rowTexts(t.table);

        // Ask about the first, cancel; then an OK from elsewhere deletes nothing here.
        t.table->selectRowAlone(0);
        QTest::mouseClick(t.remove, Qt::LeftButton);
        KAVLO_TRY_VERIFY(t.confirm->isShown());
        question(t.confirm)->cancelButtonClick();
        KAVLO_TRY_VERIFY(!t.confirm->isShown());
        // Each kind has its own notification for a confirmed deletion, and other screens'
        // questions can send it as well.
        const QString notification = kind == "journal" ? ZRNotification::JournalDelete
                                     : kind == "loan"  ? ZRNotification::LoanDeleteRequest
                                                       : ZRNotification::EventsDelete;
        // Sent without a record, as if some other question had been confirmed. With the screen's
        // own question cancelled, nothing may be deleted.
        ZRNotificationCenter::postNotification(notification);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QCOMPARE(recordCount(f.model(), kind), 2);

        // Ask about the second and confirm: only it goes, from memory and from the file.
        t.table->selectRowAlone(1);
        // Begun after the notification posted by hand, so the counts below cover the confirmed
        // deletion alone.
        PostRecorder posted;
        QTest::mouseClick(t.remove, Qt::LeftButton);
        KAVLO_TRY_VERIFY(t.confirm->isShown());
        QTest::mouseClick(question(t.confirm)->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QCOMPARE(rowTexts(t.table), QStringList{before.at(0)});
        const ZRM_ModelPtr saved = f.reread();
        QVERIFY(saved);
        QCOMPARE(recordCount(*saved, kind), 1);
        // The announcements checked differ by kind: a deleted loan posts LoanDeleted once, a
        // deleted event DashboardEventChange once. For the journal the rows and the file are the
        // whole check.
        if (kind == "loan")
            QCOMPARE(posted.countOf(ZRNotification::LoanDeleted), 1);
        if (kind == "event") {
            QCOMPARE(posted.countOf(ZRNotification::DashboardEventChange), 1);
            // The deleted event's reminder went with it.
            QVERIFY(f.reminders->scheduledNotifications().isEmpty());
        }
    }

    // Delete turns itself off once its record is gone; the keyboard that pressed it stays with the
    // tab's list instead of moving on to the next control of the screen.
    void theKeyboardStaysWithTheListAfterADelete_data() { kinds_data(); }
    void theKeyboardStaysWithTheListAfterADelete()
    {
        QFETCH(QString, kind);
        addTwoOf(kind);
        showTabOf(kind);
        // Keyboard focus is given to widgets of the active window, so the test waits for
        // activation before setting it.
        m_screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        Tab t = tab(kind);
        t.table->selectRowAlone(1);
        // The button is pressed with the space bar while it has the focus. Once its record is gone
        // it is disabled and loses the focus, which is the moment under test.
        t.remove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.remove, Qt::Key_Space);
        KAVLO_TRY_VERIFY(t.confirm->isShown());
        QTest::mouseClick(question(t.confirm)->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QCOMPARE(t.table->numberOfRows(), 1);
        QVERIFY(!t.remove->isEnabled());
        QWidget *focus = m_screen->focusWidget();
        // The focus may be on the list or on a widget inside it. On failure the message gives the
        // object name of the widget that took it.
        QVERIFY2(focus == t.table || t.table->isAncestorOf(focus), focus ? qPrintable(focus->objectName()) : "no widget");
    }

    // The four actions save without an editor, so there is no error label to carry the message and
    // the screen's own popover has to show it.
    void failedSavesAfterDeletesAcknowledgementsAndReturnsAreShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("delete journal") << "delete journal";
        QTest::newRow("delete event") << "delete event";
        QTest::newRow("acknowledge") << "acknowledge";
        QTest::newRow("return") << "return";
    }

    void failedSavesAfterDeletesAcknowledgementsAndReturnsAreShown()
    {
        QFETCH(QString, action);
        // One record of each kind, so row 0 is the target in every branch and a count of one
        // afterwards means that the record came back.
        addJournal("Filter", 12);
        f.addEvent("EV-A", "Flush", kNow.addDays(3));
        addLoan("Anna");
        show();
        // Set after the screen is open and before the action, so the action's save is the one that
        // fails.
        f.saveFails();
        PostRecorder posted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        if (action == "delete journal") {
            m_screen->journalTable->selectRowAlone(0);
            m_screen->deleteJournalHandler(m_screen->deleteButtonJ);
            QTest::mouseClick(question(m_screen->KWTAskDeleteJournalPopover())->okButton, Qt::LeftButton);
        } else if (action == "delete event") {
            m_screen->eventsTable->selectRowAlone(0);
            m_screen->deleteEventHandler(m_screen->deleteButtonE);
            QTest::mouseClick(question(m_screen->KWTAskDeleteEventPopover())->okButton, Qt::LeftButton);
        } else if (action == "acknowledge") {
            auto *cell = qobject_cast<EventsCellView *>(m_screen->eventsTable->viewAtColumn(0, 0, true));
            QTest::mouseClick(cell->ackButton, Qt::LeftButton);
            // The acknowledgement is in memory right after the click, before the save has been
            // found to fail.
            QVERIFY(f.model().events.first()->acked);
        } else {
            m_screen->loanTable->selectRowAlone(0);
            m_screen->returnLoanMenuHandler();
        }
        KAVLO_TRY_VERIFY(m_screen->messagePopover() && m_screen->messagePopover()->isShown());
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        // LoansUpdated tells other screens of a return. When the file did not take the return, it
        // must not be announced.
        QVERIFY(!posted.names().contains(ZRNotification::LoansUpdated));
        // A delete the file does not hold is taken back: the record shows again.
        if (action == "delete journal") {
            QCOMPARE(recordCount(f.model(), "journal"), 1);
            QCOMPARE(m_screen->journalTable->numberOfRows(), 1);
        } else if (action == "delete event") {
            QCOMPARE(recordCount(f.model(), "event"), 1);
            QCOMPARE(m_screen->eventsTable->numberOfRows(), 1);
        }
        m_screen->messagePopover()->close();
    }

    void acknowledgingTwiceSavesTwiceAndEndsWhereItBegan()
    {
        f.addEvent("EV-A", "Flush", kNow.addDays(3));
        show();
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(3);
        // Looks the button up at each call, because an acknowledgement can refill the list and
        // replace the cell. It gives null while there is no cell, which the wait below allows for.
        auto ackButton = [this] {
            auto *cell = qobject_cast<EventsCellView *>(m_screen->eventsTable->viewAtColumn(0, 0, true));
            return cell ? cell->ackButton.data() : nullptr;
        };
        KAVLO_TRY_VERIFY(ackButton() && ackButton()->isVisible());
        PostRecorder posted;
        QTest::mouseClick(ackButton(), Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QVERIFY(f.model().events.first()->acked);
        QVERIFY(f.reread()->events.first()->acked);
        QCOMPARE(ackButton()->imageName(), QStringLiteral("Check_ON"));
        QTest::mouseClick(ackButton(), Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        // The second click has to undo the first in the file too, not just in memory, so the file
        // is read back after each click.
        QVERIFY(!f.reread()->events.first()->acked);
        // Two clicks, two announcements: the click that takes the acknowledgement back is a change
        // like the one that sets it.
        QCOMPARE(posted.countOf(ZRNotification::DashboardEventChange), 2);
    }

    void aLoanReturnedOutOfSightIsAnnouncedAndHiddenWhenAsked()
    {
        // Thirty rows are more than the list shows at once. The number is padded to two digits,
        // "Borrower 00" to "Borrower 29", so that sorting by text gives the same order as counting
        // and row 29 is "Borrower 29".
        for (int i = 0; i < 30; ++i)
            addLoan(QStringLiteral("Borrower %1").arg(i, 2, 10, QLatin1Char('0')));
        show();
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(2);
        // The box is ticked while no loan has been returned, so it hides nothing yet. The menu's
        // Edit is off because no row is selected.
        QTest::mouseClick(m_screen->loanHideReturned, Qt::LeftButton);
        QVERIFY(QSettings().value("InventoryViewController_loansHideReturnedKey").toBool());
        QVERIFY(!m_screen->loanEditMenu->isEnabled());

        HoverTableView *table = m_screen->loanTable;
        table->selectRowAlone(29);
        table->scrollToTop();
        // Makes sure that the selected row really is out of sight: either it has no cell at all,
        // or its rectangle lies outside the viewport. A return that relied on a visible cell would
        // fail from here on.
        QVERIFY(!table->viewAtColumn(0, 29, false) || !table->viewport()->rect().intersects(table->visualRect(table->model()->index(29, 0))));
        const ZRM_LoanPtr loan = m_screen->getSelectedLoan();
        QCOMPARE(loan->name, QStringLiteral("Borrower 29"));
        // Its menu offers the return; a returned loan's would not.
        emit m_screen->loanContextMenu->aboutToShow();
        QVERIFY(m_screen->loanReturnMenu->isEnabled());
        PostRecorder posted;
        m_screen->loanReturnMenu->trigger();
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QCOMPARE(posted.countOf(ZRNotification::LoansUpdated), 1);
        // The notification carries the loan object itself, the same pointer the data set holds, so
        // a receiver can tell which loan came back.
        QCOMPARE(posted.object(ZRNotification::LoansUpdated).value<ZRM_LoanPtr>(), loan);
        QVERIFY(f.reread()->loans.at(29)->returned);
        // 30 loans less the returned one. The row goes because the box is ticked; the loan itself
        // stays in the data set, as the next step shows.
        QCOMPARE(table->numberOfRows(), 29);
        QVERIFY(!rowTexts(table).contains("Borrower 29"));

        // Shown again with the box off, its menu has no return.
        QTest::mouseClick(m_screen->loanHideReturned, Qt::LeftButton);
        QCOMPARE(table->numberOfRows(), 30);
        // The returned loan is back in its old place at row 29. Edit and Delete still apply to it,
        // Return no longer does.
        table->selectRowAlone(29);
        emit m_screen->loanContextMenu->aboutToShow();
        QVERIFY(m_screen->loanEditMenu->isEnabled() && m_screen->loanDeleteMenu->isEnabled());
        QVERIFY(!m_screen->loanReturnMenu->isEnabled());
    }

    void anEventDeletedOnTheDashboardLeavesTheEventsTab()
    {
        f.addEvent("EV-A", "Flush", kNow.addDays(3));
        f.addEvent("EV-B", "Service", kNow.addDays(9));
        show();
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(3);
        // Confirms the starting point, and that the dashboard's row 0 used below is the same event
        // as this tab's first row.
        QCOMPARE(rowTexts(m_screen->eventsTable), QStringList({"Flush", "Service"}));

        // A second screen on the same data set, declared in the test so that it is destroyed when
        // the test ends, before cleanup() takes the Items screen down.
        std::unique_ptr<DashboardController2> dashboard;
        f.show(dashboard, QSize(1300, 860));
        dashboard->eventsTable->selectRowAlone(0);
        QCOMPARE(dashboard->getSelectedEvent(nullptr)->name, QStringLiteral("Flush"));
        QTest::mouseClick(dashboard->deleteButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        QTest::mouseClick(question(dashboard->KWTAskDeleteEventPopover)->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QCOMPARE(f.model().events.size(), 1);
        // The deleted event is no row of its item's tab, with a live acknowledge button.
        QCOMPARE(rowTexts(m_screen->eventsTable), QStringList{"Service"});
        // (Read back last: reading a data set announces it to every screen.)
        QCOMPARE(f.reread()->events.size(), 1);
    }

    void aLoanReturnedOnTheDashboardShowsReturnedOnTheItemsScreen()
    {
        // The loan is tied to a contact's ID as well as to a name, which is how a borrower's
        // record and a loan belong together.
        addLoan("Anna")->loanedToID = f.addContact("C-1", "Anna")->ID;
        show();
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(2);
        QTest::mouseClick(m_screen->loanHideReturned, Qt::LeftButton);
        QCOMPARE(rowTexts(m_screen->loanTable), QStringList{"Anna"});
        // Finds the loan mark on the boiler's cell in the item list, not in the loans tab. It is
        // looked up at each call, as the cell may be replaced when the list is refilled.
        auto loanCorner = [this] {
            auto *cell = qobject_cast<ZRCategoryCellView *>(m_screen->tableViewA->viewAtColumn(0, 0, true));
            return cell ? cell->loanTagView.data() : nullptr;
        };
        KAVLO_TRY_VERIFY(loanCorner() && loanCorner()->isVisible());

        std::unique_ptr<DashboardController2> dashboard;
        f.show(dashboard, QSize(1300, 860));
        dashboard->loansTable->selectRowAlone(0);
        // Called directly on the dashboard's selected loan. The Items screen is not touched, so
        // whatever changes there must come from the announcement.
        dashboard->markAsReturnedFromLoans();
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QVERIFY(f.model().loans.first()->returned);
        // Returned loans are hidden here, and the item is no longer shown as loaned.
        QCOMPARE(m_screen->loanTable->numberOfRows(), 0);
        // Waited for rather than checked at once. The cell has to exist and its mark be hidden, so
        // a list that is empty for a moment does not pass.
        KAVLO_TRY_VERIFY(loanCorner() && !loanCorner()->isVisible());
        QVERIFY(f.reread()->loans.first()->returned);
    }

    void aLoanDeletedHereLeavesItsBorrowersList()
    {
        addLoan("Anna")->loanedToID = f.addContact("C-1", "Anna")->ID;
        std::unique_ptr<ContactsVC> contacts;
        f.show(contacts, QSize(1200, 760));
        contacts->mainTableView->selectRowAlone(0);
        // The contact's list shows the names of the items lent to the contact, hence "Boiler" and
        // not the name of the loan.
        QCOMPARE(rowTexts(contacts->itemsTableView), QStringList{"Boiler"});

        show();
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(2);
        m_screen->loanTable->selectRowAlone(0);
        QTest::mouseClick(m_screen->deleteButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(m_screen->KWTAskDeleteLoanPopover()->isShown());
        QTest::mouseClick(question(m_screen->KWTAskDeleteLoanPopover())->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QVERIFY(f.model().loans.isEmpty());
        // Anna has nothing of ours any more.
        QCOMPARE(rowTexts(contacts->itemsTableView), QStringList());
        QVERIFY(f.reread()->loans.isEmpty());
    }

    // The same loan mark is drawn in the room's list of items. This test makes the change on the
    // Items screen and watches the list of another one.
    void aLoanReturnedHereTakesTheLoanCornerOffTheCategoryList()
    {
        auto room = kavlo::test::named<ZRM_Rooms>("ROOM-CELLAR", "Cellar");
        f.model().rooms.append(room);
        // The boiler is put into the room before the screen opens, so that selecting the room
        // lists it.
        f.model().assetscat.first()->roomID = room->ID; // the boiler
        addLoan("Anna")->loanedToID = f.addContact("C-1", "Anna")->ID;
        std::unique_ptr<RoomsVC> rooms;
        f.show(rooms, QSize(1200, 760));
        rooms->mainTableView->selectRowAlone(0);
        QCOMPARE(rowTexts(rooms->itemsTableView), QStringList{"Boiler"});
        auto loanCorner = [&rooms] {
            auto *cell = qobject_cast<ZRCategoryCellView *>(rooms->itemsTableView->viewAtColumn(0, 0, true));
            return cell ? cell->loanTagView.data() : nullptr;
        };
        KAVLO_TRY_VERIFY(loanCorner() && loanCorner()->isVisible());

        show();
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(2);
        m_screen->loanTable->selectRowAlone(0);
        m_screen->loanReturnMenu->trigger();
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QVERIFY(f.model().loans.first()->returned);
        KAVLO_TRY_VERIFY(loanCorner() && !loanCorner()->isVisible());
    }

    void searchesAndTheirOptions()
    {
        // "pump" occurs in the description of "Filter" and in the name of "Pump seal", and nowhere
        // in "Repair". So the names alone give one row and all fields give two.
        addJournal("Filter", 12)->desc = "for the pump";
        addJournal("Pump seal", 8);
        addJournal("Repair", 80);
        show();
        m_screen->itemDetails->tabs->selectTab(ZRItemTab::Journal);
        // Lets the layout settle after the change of tab. Measured too early, the option's
        // rectangle could move for reasons unrelated to typing.
        QCoreApplication::processEvents();
        // Typing keeps the search field's width, so the option beside it stays under the pointer.
        const QRect optionBefore = m_screen->journalSearchAllCheck->geometry();
        QTest::keyClicks(m_screen->journalSearchField, "pump");
        QCoreApplication::processEvents();
        QCOMPARE(m_screen->journalSearchAllCheck->geometry(), optionBefore);
        QCOMPARE(rowTexts(m_screen->journalTable), QStringList{"Pump seal"});
        QCOMPARE(m_screen->journalSearchAllCheck->text(), QStringLiteral("All fields"));
        QTest::mouseClick(m_screen->journalSearchAllCheck, Qt::LeftButton);
        QVERIFY(QSettings().value("InventoryViewController_journalSearchAllKey").toBool());
        // The tick filters again by itself with the text still in the field; nothing more is
        // typed.
        QCOMPARE(rowTexts(m_screen->journalTable), QStringList({"Filter", "Pump seal"}));
        m_screen->journalSearchField->clear();
        // An empty search shows the three entries although the all-fields option is still on.
        QCOMPARE(m_screen->journalTable->numberOfRows(), 3);
    }

    // Selecting another item finds its records through an index of each list by item. A record
    // moved to another item in place (an editor's save, a sync) leaves the lists as they were:
    // the notification that follows reaches the tabs, and so does every selection after it.
    void recordsMovedToAnotherItemReachItsTabs()
    {
        // Entry and manual start on the drill. The document list has no table in this test and is
        // read through the rows object, the journal through its table.
        ZRM_JournalPtr bits = addJournal("Bits", 5, "ITEM-DRILL");
        addJournal("Filter", 12);
        ZRM_InventoryDocumentPtr manual =
            f.data->insertNewInventoryDocument("Drill manual", QString(), QString(), QString(), kNow);
        manual->itemID = "ITEM-DRILL";
        show();
        ZRItemTabRows &rows = m_screen->itemDetails->tabs->rows();
        // Returns the name of the item that is then selected, or an empty text if there is none,
        // so every change of selection is checked as it is made.
        auto selectItem = [this](int row) {
            m_screen->tableViewA->selectRowAlone(row);
            return m_screen->selectedInventoryItem ? m_screen->selectedInventoryItem->Name : QString();
        };
        auto documents = [&rows] {
            return kavlo::test::textsOf(rows.documentIncSearchResultArray(), &ZRM_InventoryDocument::name);
        };
        // Both items are visited before anything moves. An index by item has then been used for
        // each of them, and a stale one would show in the checks after the move.
        QCOMPARE(selectItem(1), QStringLiteral("Drill"));
        QCOMPARE(rowTexts(m_screen->journalTable), QStringList{"Bits"});
        QCOMPARE(documents(), QStringList{"Drill manual"});
        QCOMPARE(selectItem(0), QStringLiteral("Boiler"));
        QCOMPARE(rowTexts(m_screen->journalTable), QStringList{"Filter"});
        QVERIFY(documents().isEmpty());

        // An entry's editor saved it for the boiler.
        bits->itemID = "ITEM-BOILER";
        // The item ID was changed inside the record while the list kept its entries, so neither
        // its size nor its pointers give the move away. The notification is the sign to look
        // again, and the selected boiler must then list both entries.
        ZRNotificationCenter::postNotification(ZRNotification::JournalCategorySave);
        QCOMPARE(rowTexts(m_screen->journalTable), QStringList({"Bits", "Filter"}));
        // A sync gave the manual to the boiler and announced the data set.
        manual->itemID = "ITEM-BOILER";
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(selectItem(0), QStringLiteral("Boiler"));
        QCOMPARE(documents(), QStringList{"Drill manual"});

        // Going back and forth twice checks that the move lasts: the drill must stay empty and the
        // boiler full on later selections, not just on the first one after the notification.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(selectItem(1), QStringLiteral("Drill"));
            QCOMPARE(m_screen->journalTable->numberOfRows(), 0);
            QVERIFY(documents().isEmpty());
            QCOMPARE(selectItem(0), QStringLiteral("Boiler"));
            QCOMPARE(rowTexts(m_screen->journalTable), QStringList({"Bits", "Filter"}));
            QCOMPARE(documents(), QStringList{"Drill manual"});
        }
    }

    // A row's tooltip repeats its description or note. Ten thousand characters, or two hundred
    // lines, made a tooltip some screens tall whose start or end lay beyond the screen's edge.
    void aLongDescriptionsTooltipFitsOnTheScreen_data()
    {
        // Two shapes of long text: 200 short lines, which make a tooltip tall, and "word "
        // repeated 2000 times, 10,000 characters without a line break, which becomes tall once it
        // is wrapped.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QString lines;
        for (int i = 0; i < 200; ++i)
            lines += QStringLiteral("line %1\n").arg(i);
        const QString words = QStringLiteral("word ").repeated(2000);
        QTest::newRow("journal, long") << "journal" << words;
        QTest::newRow("journal, many lines") << "journal" << lines;
        QTest::newRow("loan, many lines") << "loan" << lines;
        QTest::newRow("event, long") << "event" << words;
    }

    void aLongDescriptionsTooltipFitsOnTheScreen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // The text goes into note for a loan and into desc for the others, and before the screen
        // opens, so that the cell is built with it.
        if (kind == "journal")
            addJournal("Filter", 12)->desc = text;
        else if (kind == "loan")
            addLoan("Anna")->note = text;
        else
            f.addEvent("EV-A", "Flush", kNow.addDays(3))->desc = text;
        showTabOf(kind);
        HoverTableView *table = tab(kind).table;
        // The cell appears only when its row is laid out in the visible tab, so its existence is
        // waited for before it is used.
        KAVLO_TRY_VERIFY(table->viewAtColumn(0, 0, false));
        QWidget *cell = table->viewAtColumn(0, 0, false);
        auto *desc = cell->findChild<QLabel *>(QStringLiteral("descField"));
        QVERIFY(desc);
        QVERIFY(desc->text().startsWith(text.left(20)));

        // The label's own tooltip text is shown directly, without waiting for the pointer to rest.
        // That makes the real tooltip window, whose size can be measured.
        QToolTip::showText(desc->mapToGlobal(QPoint(4, 4)), desc->toolTip(), desc);
        QLabel *tip = nullptr;
        // Qt gives no public access to its tooltip window, so it is found among the top-level
        // windows by its class name, QTipLabel. Hidden ones are passed over.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = qobject_cast<QLabel *>(window);
        QVERIFY(tip);
        const QRect screen = desc->screen()->availableGeometry();
        // Half the screen's usable height is the limit, which leaves room for the tooltip above or
        // below the pointer.
        QVERIFY2(tip->height() <= screen.height() / 2,
                 qPrintable(QStringLiteral("%1 px high on a screen of %2").arg(tip->height()).arg(screen.height())));
        // The tooltip starts where the text does and says that it goes on.
        QVERIFY(tip->text().startsWith(text.left(20)));
        // 0x2026 is the ellipsis character. Ending in it means the text was shortened and not just
        // clipped by the window.
        QVERIFY(tip->text().endsWith(QChar(0x2026)));
        QToolTip::hideText();
    }

    void doubleClickingAnEventOpensItsEditorAtTheRow()
    {
        f.addEvent("EV-A", "Flush", kNow.addDays(3));
        show();
        HoverTableView *table = m_screen->eventsTable;
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(3);
        // The click position is worked out from the row's rectangle, which is empty until the list
        // has been laid out.
        KAVLO_TRY_VERIFY(table->isVisible() && table->visualRect(table->model()->index(0, 0)).height() > 0);
        const QRect row = table->visualRect(table->model()->index(0, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, row.center().y()));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, row.center().y()));
        auto *editor = editorIn<EditEventsCtl>(m_screen->KWTEditEventPopover());
        // The assignment is inside the waited-for condition on purpose: the macro evaluates it
        // again until it is not null, and the variable then holds the open editor.
        KAVLO_TRY_VERIFY(editor = editorIn<EditEventsCtl>(m_screen->KWTEditEventPopover()));
        // Pointers are compared, so the editor holds the data set's own event and not a copy with
        // the same content.
        QCOMPARE(editor->objectRecord, f.model().events.first());
        QCOMPARE(editor->inventoryItemID, QStringLiteral("ITEM-BOILER"));
        QCOMPARE(editor->inventoryItem->text(), QStringLiteral("Boiler"));
        QCOMPARE(editor->categoryNameCtl->text(), QStringLiteral("Flush"));
        // Saving closes it and the row shows the change.
        editor->categoryNameCtl->setText("Flush the radiators");
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QCOMPARE(rowTexts(table), QStringList{"Flush the radiators"});
    }

    // Texts longer than their fields opened scrolled to their end, their start out of sight; the
    // event editor's line naming a long item was cut off mid-letter at the form's edge, with
    // nothing to tell the rest.
    void longTextsOpenAtTheirStartAndALongItemNameEnds_data() { kinds_data(); }
    void longTextsOpenAtTheirStartAndALongItemNameEnds()
    {
        QFETCH(QString, kind);
        const QString longText = QStringLiteral("Begins here ") + QString(5000, QLatin1Char('x'));
        // The item is renamed before the screen is shown, so that the event editor's line naming
        // the item gets the long name as well.
        f.model().assetscat.first()->Name = longText;
        if (kind == "journal")
            addJournal(longText, 12)->desc = longText;
        else if (kind == "loan")
            addLoan("Anna")->note = longText;
        else
            f.addEvent("EV-A", longText, kNow.addDays(3))->desc = longText;
        showTabOf(kind);
        const Tab t = tab(kind);
        t.table->selectRowAlone(0);
        QTest::mouseClick(t.edit, Qt::LeftButton);
        ZRActivityEditor *editor = nullptr;
        KAVLO_TRY_VERIFY(editor = editorIn<ZRActivityEditor>(tab(kind).editor));
        int longFields = 0;
        // Looks at every line edit in the editor but picks out those holding the long text. A
        // cursor position of 0 is what keeps the start of such a text in view.
        for (QLineEdit *field : editor->findChildren<QLineEdit *>()) {
            if (field->text() != longText)
                continue;
            ++longFields;
            QCOMPARE(field->cursorPosition(), 0);
        }
        // Counting guards against a loop that checked nothing. Journal entry and event have the
        // long text in both name and description; a loan has it in the note alone, as its name is
        // the borrower's.
        QCOMPARE(longFields, kind == "loan" ? 1 : 2);
        if (auto *events = qobject_cast<EditEventsCtl *>(editor)) {
            auto *itemLine = qobject_cast<ZRCellLabel *>(events->inventoryItem);
            QVERIFY(itemLine);
            // The label still reports the full name although it is drawn shortened. The checks
            // after it show that it ends inside the form and that the popover was not widened to
            // fit it.
            QCOMPARE(itemLine->text(), longText);
            QVERIFY(itemLine->geometry().right() < events->width());
            QVERIFY(tab(kind).editor->popoverWindow()->width() < 600);
        }
        QVERIFY(kavlo::test::saveShot(m_screen.get(), tab(kind).editor, "item_tab_long_texts_" + kind + ".png"));
        // Left through Cancel, so the editor is closed before the screen is taken down and nothing
        // is saved.
        editor->cancelButton->click();
    }

    void theHourlyTimersEventsSaveKeepsAnEditorInUse()
    {
        show();
        QTest::mouseClick(m_screen->addButtonE, Qt::LeftButton);
        EditEventsCtl *editor = nullptr;
        KAVLO_TRY_VERIFY(editor = editorIn<EditEventsCtl>(m_screen->KWTEditEventPopover()));
        editor->categoryNameCtl->setText("Half typed");
        ZRNotificationCenter::postNotification(ZRNotification::EventsSave);
        // The pointer is compared with the one from before the post: the popover must still hold
        // the very same editor, since a fresh one would have lost the typed name.
        QVERIFY(editorIn<EditEventsCtl>(m_screen->KWTEditEventPopover()) == editor);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QCOMPARE(rowTexts(m_screen->eventsTable), QStringList{"Half typed"});
    }

    void addingALoanWritesItsBorrowerAndDates()
    {
        // Added with "zoe" first, so the picker has to sort: its row 0 is "Adam", and the saved
        // loan must carry C-2. In the order of adding, row 0 would be C-1.
        f.addContact("C-1", "zoe");
        f.addContact("C-2", "Adam");
        show();
        m_screen->mainInventoryTabView->selectTabViewItemAtIndex(2);
        QTest::mouseClick(m_screen->addButtonL, Qt::LeftButton);
        EditLoanCtl *editor = nullptr;
        KAVLO_TRY_VERIFY(editor = editorIn<EditLoanCtl>(m_screen->KWTEditLoanPopover()));
        QTest::mouseClick(editor->nameButton, Qt::LeftButton);
        GenericSelectionVC *picker = nullptr;
        KAVLO_TRY_VERIFY(picker = editorIn<GenericSelectionVC>(editor->KWTSelectContactPopover()));
        picker->tableViewDidClickedRow(0); // Adam
        // The choice takes a moment to reach the editor, so the name is waited for. Saving before
        // that could write a loan without its borrower.
        KAVLO_TRY_COMPARE(editor->borrowerName(), QStringLiteral("Adam"));
        editor->categoryDescCtl->setText("Until spring");
        PostRecorder posted;
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        // The whole list is compared, so both the order and the absence of further posts count:
        // first the save, then the update for the other screens.
        QCOMPARE(posted.names(), QStringList({ZRNotification::LoanCategorySave, ZRNotification::LoansUpdated}));
        QCOMPARE(rowTexts(m_screen->loanTable), QStringList{"Adam"});

        const ZRM_ModelPtr saved = f.reread();
        QCOMPARE(saved->loans.size(), 1);
        const ZRM_Loan &loan = *saved->loans.first();
        QCOMPARE(loan.loanedToID, QStringLiteral("C-2"));
        QCOMPARE(loan.itemID, QStringLiteral("ITEM-BOILER"));
        QCOMPARE(loan.note, QStringLiteral("Until spring"));
        QVERIFY(!loan.returned);
        // The return date holds today's date even though none was chosen. The flag, not the date,
        // tells whether a return date applies.
        QVERIFY(!loan.returnDateSet);
        QCOMPARE(loan.returnDate.date(), kNow.date());
        // The loan date is stored as the start of the day, at 0:00, without the time of saving.
        // For the return date just the day is compared.
        QCOMPARE(loan.loanDate, QDateTime(kNow.date(), QTime(0, 0)));
        QCOMPARE(loan.numItemsLoaned.toInt(), 1);
        QCOMPARE(loan.numItemsReturned.toInt(), 0);
    }
};

KAVLO_TEST_MAIN(ItemActivityTabsTest)
#include "tst_ItemActivityTabs.moc"
