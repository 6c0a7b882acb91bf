// The events screen: every event by date as a copy of the data set's list, the begins-with and
// search-all searches, adding an event without item, acknowledging from a row, and deletion:
// one cancelled and another confirmed removes only the second from the data file, with its
// reminder, and a deletion confirmed on another screen makes this one write nothing but drop
// the event from its list.

#include "ActivityFixture.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "ViewControllers/Activity/EventsVC.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/EventsCellView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

using kavlo::test::rowTexts;
using kavlo::test::PostRecorder;

using kavlo::test::kNow;

// Gives the names in the order the list holds them, without sorting, so a test can set the data
// set's own order against the order of the rows on the screen.
QStringList eventNames(const ZRRecordList<ZRM_Event> &events)
{
    return kavlo::test::textsOf(events, &ZRM_Event::name);
}

} // namespace

// The tests share one fixture and one screen pointer, renewed around each test by init() and
// cleanup(). Most tests add events first and open the screen with show() afterwards, so its first
// fill already holds them. Saves go on after a click returns, so files and rows are checked after
// backgroundWorkDone().
class EventsVCTest : public QObject
{
    Q_OBJECT

    kavlo::test::ActivityFixture f;
    // Null until show() fills it. question() goes through it unchecked, so show() has to come
    // first in a test that asks about a deletion.
    std::unique_ptr<EventsVC> m_screen;

    EventsVC &show()
    {
        return f.show(m_screen, QSize(900, 600));
    }

    // The Items screen with the boiler chosen (Chimney sweep, Boiler service), its first event
    // picked out.
    static bool showBoilersFirstEvent(InventoryViewController &items)
    {
        items.resize(1200, 760);
        items.show();
        // Choosing the item is what fills eventsTable, so this must come before the rows are
        // counted. Row 0 of the item list is the boiler.
        items.tableViewA->selectRowAlone(0);
        // addThree() gives ITEM-BOILER two events, EV-C and EV-B. The helper reports any other
        // count as false and leaves the QVERIFY to the caller, because that macro returns without
        // a value and does not fit a function returning bool.
        if (items.eventsTable->numberOfRows() != 2)
            return false;
        items.eventsTable->selectRowAlone(0);
        return true;
    }

    // Asked for anew at each use instead of being kept in a variable. The screen must exist, and
    // the tests wait for the popover to be shown before pressing one of its buttons.
    KWTConfirmPopoverVC *question() const
    {
        return kavlo::test::contentOf<KWTConfirmPopoverVC>(m_screen->askDeletePopover());
    }

    // Stored order and date order differ on purpose: the events go in as C, A, B while their dates
    // lie 40, 2 and 10 days ahead, so a list by date reads A, B, C. The descriptions carry words
    // the searches look for, "flue" and "abatement", which are in none of the names. Only EV-C and
    // EV-B want a reminder.
    void addThree()
    {
        f.addEvent("EV-C", "Chimney sweep", kNow.addDays(40), "ITEM-BOILER", true)->desc = "ask to clean the flue";
        f.addEvent("EV-A", "Ábaco check", kNow.addDays(2), "ITEM-DRILL");
        f.addEvent("EV-B", "Boiler service", kNow.addDays(10), "ITEM-BOILER", true)->desc = "yearly, with the abatement";
        // Adding an event to the data set is kept apart from scheduling here, so the reminders are
        // made by hand. The empty second argument is the item name, which matters to tests that
        // compare a reminder with a later one.
        for (const auto &event : f.model().events)
            if (event->createNotification)
                ZREventReminders::schedule(*event, QString());
    }

private Q_SLOTS:
    void init()
    {
        f.setUp();
    }

    // Qt Test calls this after every test, a failed one included, so no screen or data set is
    // carried into the next one.
    void cleanup() { f.tearDownAfter(m_screen); }

    void listsEveryEventByDateAsACopy()
    {
        addThree();
        EventsVC &screen = show();
        // Sorted by date the rows read 2, 10 and 40 days ahead. The next check finds the data set
        // still in the order of adding, which shows that the screen sorts a list of its own.
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"Ábaco check", "Boiler service", "Chimney sweep"}));
        QCOMPARE(eventNames(f.model().events), QStringList({"Chimney sweep", "Ábaco check", "Boiler service"}));
        QVERIFY(screen.sortOrderButton->isHidden());
        QVERIFY(screen.findChild<QWidget *>("detailColumn")->isHidden());
        // A key that was never written also reads as false, so this holds both for an untouched
        // setting and for one stored as off.
        QCOMPARE(QSettings().value("EventsVC_vcSearchAllKey").toBool(), false);
        // The rows show the next dates and the acknowledge button of one-time events.
        auto *cell = qobject_cast<EventsCellView *>(screen.mainTableView->viewAtColumn(0, 0, true));
        // Row 0 is "Ábaco check", the event two days ahead and one without a reminder.
        QVERIFY(cell && !cell->dayField->text().isEmpty());
        QVERIFY(cell->ackButton->isVisibleTo(cell));
        kavlo::test::saveShot(&screen, "kavlo-events-screen.png");
    }

    // Each row gives the typed text, whether the search-all box is ticked, and the names expected
    // in date order.
    void searchesBeginningOrAnywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searchAll");
        QTest::addColumn<QStringList>("shown");
        // "ab" matches the start of "Ábaco check" although the name has a capital and an accent.
        // "Boiler service" has "ab" in its description, which this mode must not look at.
        QTest::newRow("begins, any case and accent") << "ab" << false << QStringList{"Ábaco check"};
        QTest::newRow("not inside the name") << "check" << false << QStringList{};
        // The same text as in the first row now also finds "Boiler service", through "abatement"
        // in its description. The two rows differ in nothing but the box.
        QTest::newRow("all: name or description") << "ab" << true << QStringList({"Ábaco check", "Boiler service"});
        QTest::newRow("all: the description") << "FLUE" << true << QStringList{"Chimney sweep"};
        QTest::newRow("empty") << "" << false << QStringList({"Ábaco check", "Boiler service", "Chimney sweep"});
    }

    void searchesBeginningOrAnywhere()
    {
        QFETCH(QString, text);
        QFETCH(bool, searchAll);
        QFETCH(QStringList, shown);
        addThree();
        EventsVC &screen = show();
        // The click flips the box rather than setting it, so this relies on the box being off when
        // the screen opens.
        if (searchAll)
            QTest::mouseClick(screen.searchAllCheckbox, Qt::LeftButton);
        // The text arrives key by key, as from a user, so the list is filtered again on the way
        // and the last state is compared.
        QTest::keyClicks(screen.searchField, text);
        QCOMPARE(rowTexts(screen.mainTableView), shown);
    }

    void addingAnEventGivesItNoItemAndReloads()
    {
        EventsVC &screen = show();
        QTest::mouseClick(screen.addButtonL, Qt::LeftButton);
        // The popover already has its content right after the click, while its being shown is
        // waited for separately below.
        auto *editor = qobject_cast<EditEventsCtl *>(screen.editObjectPopover()->contentViewController());
        QVERIFY(editor);
        KAVLO_TRY_VERIFY(screen.editObjectPopover()->isShown());
        editor->categoryNameCtl->setText("Birthday");
        editor->createNotificationsCtl->setChecked(true);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        // Compared before the file is read back, since reading a data set announces it to the
        // screens and could refill a list that the save itself had left stale.
        QCOMPARE(rowTexts(screen.mainTableView), QStringList{"Birthday"});
        const ZRM_ModelPtr saved = f.reread();
        QCOMPARE(saved->events.size(), 1);
        QVERIFY(saved->events.first()->itemID.isEmpty());
        // The ID was made while saving, so it is taken from the event read back from the file.
        // Finding a reminder under it shows that the file and the reminder agree on the ID.
        const auto reminder = ZREventReminders::scheduled(saved->events.first()->ID);
        QVERIFY(reminder);
        // The subtitle is where an item's name would be, and this event has no item.
        QCOMPARE(reminder->subtitle, QString());
    }

    // The cancelled question comes first, so an event still remembered from it would be deleted
    // along with the confirmed one and the final list would be one name short.
    void cancelOneDeletionConfirmAnother()
    {
        addThree();
        // The result reads as false when the save succeeded. The file must hold all three events
        // beforehand, so that what is missing from it later was removed by the confirmed deletion.
        QVERIFY(!f.data->saveData(false));
        EventsVC &screen = show();

        screen.mainTableView->selectRowAlone(1); // Boiler service
        QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.askDeletePopover()->isShown());
        QTest::mouseClick(question()->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!screen.askDeletePopover()->isShown());

        screen.mainTableView->selectRowAlone(2); // Chimney sweep
        QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.askDeletePopover()->isShown());
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));

        // The file keeps the stored order, here C, A, B without C. That happens to equal the date
        // order of the rows checked next.
        QCOMPARE(eventNames(f.reread()->events), QStringList({"Ábaco check", "Boiler service"}));
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"Ábaco check", "Boiler service"}));
        // EV-C and EV-B both had reminders from addThree(), so the pair of checks shows that one
        // was withdrawn and the other was left alone.
        QVERIFY(!ZREventReminders::scheduled("EV-C"));
        QVERIFY(ZREventReminders::scheduled("EV-B"));
    }

    // Nothing is saved in this test before the post, which makes the mere existence of a data file
    // proof that this screen wrote one.
    void aDeletionConfirmedElsewhereWritesNothingHere()
    {
        addThree();
        EventsVC &screen = show();
        PostRecorder posted;
        // The post names no event. With no question open here, the screen has nothing of its own
        // to delete and must leave both the data set and the file as they are.
        ZRNotificationCenter::postNotification(ZRNotification::EventsDelete);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QVERIFY(!QFileInfo::exists(f.data->dataFilePath()));
        // The recorder hears the post made by the test itself. A list of exactly that one name
        // means the screen answered with no announcement of its own.
        QCOMPARE(posted.names(), QStringList{ZRNotification::EventsDelete});
        QCOMPARE(f.model().events.size(), 3);
    }

    // An OK is announced by a notification that more than one screen hears. The Items screen must
    // therefore forget its event on Cancel, or the OK given here would delete that one too.
    void aCancelledDeletionOnTheItemsScreenIsNotDoneByThisScreensOK()
    {
        addThree();
        QVERIFY(!f.data->saveData(false));
        InventoryViewController items(*f.data);
        QVERIFY(showBoilersFirstEvent(items));
        items.deleteEventHandler(items.deleteButtonE);
        KAVLO_TRY_VERIFY(items.KWTAskDeleteEventPopover()->isShown());
        auto *itemsQuestion = qobject_cast<KWTConfirmPopoverVC *>(items.KWTAskDeleteEventPopover()->contentViewController());
        // Read before the question closes. The name is taken from the question, so the test need
        // not know which of the boiler's two events comes first in its tab.
        const QString askedThere = itemsQuestion->itemNameCtl->text();
        QTest::mouseClick(itemsQuestion->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!items.KWTAskDeleteEventPopover()->isShown());

        EventsVC &screen = show();
        // This event belongs to the drill, so the boiler's tab must keep both rows. An event still
        // remembered there would leave one name in the file instead of two.
        screen.mainTableView->selectRowAlone(0); // Ábaco check
        QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.askDeletePopover()->isShown());
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));

        const QStringList left = eventNames(f.reread()->events);
        QCOMPARE(left, QStringList({"Chimney sweep", "Boiler service"}));
        QVERIFY(left.contains(askedThere));
        QCOMPARE(items.eventsTable->numberOfRows(), 2);
    }

    // The Items screen deletes and acknowledges events without this screen's confirmation or
    // save: the list follows all the same, and shows no event the data set no longer holds.
    void followsDeletionsAndAcknowledgementsOfTheItemsScreen()
    {
        addThree();
        QVERIFY(!f.data->saveData(false));
        EventsVC &screen = show();
        InventoryViewController items(*f.data);
        QVERIFY(showBoilersFirstEvent(items));
        // Noted before the deletion, because afterwards the selection no longer leads to the
        // event.
        const QString deleted = items.getSelectedEvent()->name;
        items.deleteEventHandler(items.deleteButtonE);
        KAVLO_TRY_VERIFY(items.KWTAskDeleteEventPopover()->isShown());
        auto *itemsQuestion = qobject_cast<KWTConfirmPopoverVC *>(items.KWTAskDeleteEventPopover()->contentViewController());
        QTest::mouseClick(itemsQuestion->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&items));
        QCOMPARE(f.model().events.size(), 2);
        QVERIFY(!rowTexts(screen.mainTableView).contains(deleted));
        QCOMPARE(rowTexts(screen.mainTableView).size(), 2);

        // The event left on the Boiler, acknowledged there, shows so here.
        items.eventsTable->selectRowAlone(0);
        // The boiler had two events and lost one, so row 0 of its tab is now the other one. The
        // name check guards against still holding the deleted event.
        const ZRM_EventPtr kept = items.getSelectedEvent();
        QVERIFY(kept && kept->name != deleted);
        items.ackButtonHandler(kept);
        QVERIFY(kavlo::test::backgroundWorkDone(&items));
        // The row is looked up by name because this list also holds the drill's event. "Ábaco
        // check" has the earliest date, so the kept event is found at row 1.
        const int row = int(rowTexts(screen.mainTableView).indexOf(kept->name));
        auto *cell = qobject_cast<EventsCellView *>(screen.mainTableView->viewAtColumn(0, row, true));
        QCOMPARE(cell->ackButton->imageName(), QStringLiteral("Check_ON"));
    }

    // A delete that the data file does not take is taken back ("Nothing was deleted."): the event
    // comes back with the reminder it had, and a later delete that is saved withdraws it for good.
    // The reminder comes back as the program brings every data set given back whole in line with
    // its reminders, on "dataReFetched".
    void aDeleteTakenBackKeepsTheEventsReminder()
    {
        addThree();
        QVERIFY(!f.data->saveData(false));
        // Kept whole, so that the reminder which comes back can be compared with it in full and
        // not just found to exist.
        const auto before = ZREventReminders::scheduled("EV-C");
        QVERIFY(before);
        EventsVC &screen = show();
        // Without item names, as addThree() scheduled them.
        ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, &screen, [this](const QVariant &) {
            // Run with no item names, as the first scheduling was. Otherwise the reminder would
            // return with a different subtitle and the comparison with the earlier one would fail.
            ZREventReminders::reconcile(f.model().events, nullptr);
        });
        // Switched on after the first good save, so the file still holds all three events while
        // the delete fails.
        f.saveFails();
        // Has to be registered before the save is tried. Qt Test also fails the test if the
        // expected warning does not come, so this checks that the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        screen.mainTableView->selectRowAlone(2); // Chimney sweep
        QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.askDeletePopover()->isShown());
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.messagePopover() && screen.messagePopover()->isShown());
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(rowTexts(screen.mainTableView), QStringList({"Ábaco check", "Boiler service", "Chimney sweep"}));
        QCOMPARE(ZREventReminders::scheduled("EV-C"), before);
        screen.messagePopover()->close();
        KAVLO_TRY_VERIFY(!screen.askDeletePopover()->isShown());

        f.saveWorks();
        // The list was refilled when the delete was taken back, so the row is chosen again before
        // the second attempt.
        screen.mainTableView->selectRowAlone(2);
        QTest::mouseClick(screen.deleteButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.askDeletePopover()->isShown());
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(eventNames(f.reread()->events), QStringList({"Ábaco check", "Boiler service"}));
        QVERIFY(!ZREventReminders::scheduled("EV-C"));
    }

    // An editor's own save closes its popover. The same notification arriving from elsewhere must
    // not, or text being typed would be lost.
    void theHourlyTimersEventsSaveKeepsAnEditorInUse()
    {
        EventsVC &screen = show();
        QTest::mouseClick(screen.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.editObjectPopover() && screen.editObjectPopover()->isShown());
        auto *editor = qobject_cast<EditEventsCtl *>(screen.editObjectPopover()->contentViewController());
        editor->categoryNameCtl->setText("Half typed");
        ZRNotificationCenter::postNotification(ZRNotification::EventsSave);
        QVERIFY(screen.editObjectPopover() && screen.editObjectPopover()->isShown());
        // The editor must also still work after the post: its own save goes through and closes the
        // popover.
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    void acknowledgingFromARowSaves()
    {
        addThree();
        EventsVC &screen = show();
        // Row 0 by date is "Ábaco check", which is at index 1 of the data set because the events
        // were added as C, A, B. That is why index 1 is checked below, in memory and in the file.
        auto *cell = qobject_cast<EventsCellView *>(screen.mainTableView->viewAtColumn(0, 0, true));
        // Started after the screen has opened, so the count below holds just what the
        // acknowledgement sets off.
        PostRecorder posted;
        QTest::mouseClick(cell->ackButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QVERIFY(f.model().events.at(1)->acked);
        QVERIFY(f.reread()->events.at(1)->acked);
        QCOMPARE(posted.countOf(ZRNotification::DashboardEventChange), 1);
        // Fetched again because the list may have been refilled by the change, which would leave
        // the earlier cell pointer out of date.
        cell = qobject_cast<EventsCellView *>(screen.mainTableView->viewAtColumn(0, 0, true));
        QCOMPARE(cell->ackButton->imageName(), QStringLiteral("Check_ON"));
    }
};

KAVLO_TEST_MAIN(EventsVCTest)
#include "tst_EventsVC.moc"
