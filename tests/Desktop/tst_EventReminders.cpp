// The reminders of events: what an event's reminder holds, one per event whatever is scheduled
// before, none for an event with its reminder off, and a whole data set brought in line
// (reminders of events that are gone withdrawn, missing ones of coming events scheduled).

#include "Desktop/ZREventReminders.h"
#include "Desktop/ZRUserNotificationCenter.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "ReminderCenter.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2024, 3, 10), QTime(14, 25));

ZRM_EventPtr makeEvent(const QString &id, const QDateTime &date, bool reminder = true, bool repeats = false, int period = 0)
{
    auto e = std::make_shared<ZRM_Event>();
    e->ID = id;
    e->itemID = "ITEM-" + id;
    e->name = "Event " + id;
    e->date = date;
    e->createNotification = reminder;
    e->repeats = repeats;
    e->repeatPeriod = qint64(period);
    return e;
}

QStringList scheduledIDs(const ZRUserNotificationCenter &center)
{
    QStringList ids;
    for (const ZRUserNotification &n : center.scheduledNotifications())
        ids << n.identifier;
    ids.sort();
    return ids;
}

// Counts the writes of a reminder store that cannot be written: each one is told as it fails.
int g_storeWrites = 0;

void countStoreWrites(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("Could not keep the scheduled reminders")))
        ++g_storeWrites;
}

// How many writes such a store tried while `work` ran.
template<class Work>
int storeWritesDuring(Work &&work)
{
    g_storeWrites = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countStoreWrites);
    work();
    qInstallMessageHandler(previous);
    return g_storeWrites;
}

} // namespace

class EventRemindersTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    kavlo::test::ReminderCenter m_center;

    // The reminders kept in a store of the file `path`, until the test's cleanup.
    void useStore(const QString &path)
    {
        m_center.useSilent(path);
    }

    // A store no write lands in: a folder stands where its file should be.
    bool useUnwritableStore()
    {
        const QString blocked = m_dir.path() + "/blocked";
        if (!QDir().mkpath(blocked))
            return false;
        useStore(blocked);
        return true;
    }

private Q_SLOTS:
    void init()
    {
        ZRClock::setNow(kNow);
        QFile::remove(m_dir.path() + "/r.json");
        useStore(m_dir.path() + "/r.json");
    }

    void cleanup()
    {
        m_center.drop();
        ZRClock::reset();
    }

    void reminderOfAnEvent_data()
    {
        QTest::addColumn<bool>("repeats");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDateTime>("due");
        const QDateTime ahead(QDate(2024, 5, 2), QTime(9, 30));
        const QDateTime past(QDate(2023, 12, 31), QTime(9, 30));
        QTest::newRow("once") << false << 1 << ahead << 0 << ahead;
        QTest::newRow("monthly") << true << 0 << ahead << 1 << ahead;
        QTest::newRow("yearly") << true << 1 << ahead << 12 << ahead;
        QTest::newRow("six months") << true << 2 << ahead << 6 << ahead;
        QTest::newRow("quarterly") << true << 3 << ahead << 3 << ahead;
        QTest::newRow("unknown period") << true << 7 << ahead << 0 << ahead;
        // A series begun in the past comes next at its next date, on its own day of the month.
        QTest::newRow("monthly since December") << true << 0 << past << 1 << QDateTime(QDate(2024, 3, 31), QTime(9, 30));
        QTest::newRow("once, past") << false << 0 << past << 0 << past;
    }

    void reminderOfAnEvent()
    {
        QFETCH(bool, repeats);
        QFETCH(int, period);
        QFETCH(QDateTime, date);
        QFETCH(int, months);
        QFETCH(QDateTime, due);
        const auto e = makeEvent("E1", date, true, repeats, period);
        const ZRUserNotification n = ZREventReminders::reminderFor(*e, "Boiler");
        QCOMPARE(n.identifier, QStringLiteral("E1"));
        QCOMPARE(n.title, QStringLiteral("Dunmere Kavlo"));
        QCOMPARE(n.subtitle, QStringLiteral("Boiler"));
        QCOMPARE(n.informativeText, QStringLiteral("Event E1"));
        QCOMPARE(n.deliveryRepeatMonths, months);
        QCOMPARE(n.deliveryDate, due);
        QCOMPARE(n.seriesStart, date);
        QVERIFY(n.showsButtons);
    }

    void onePerEventAndNoneWhenOff()
    {
        auto e = makeEvent("E1", kNow.addDays(1));
        QVERIFY(ZREventReminders::schedule(*e, "A"));
        QVERIFY(ZREventReminders::schedule(*e, "B"));
        QCOMPARE(m_center->scheduledNotifications().size(), 1);
        QCOMPARE(ZREventReminders::scheduled("E1")->subtitle, QStringLiteral("B"));
        e->createNotification = false;
        QVERIFY(!ZREventReminders::schedule(*e, "B"));
        QVERIFY(m_center->scheduledNotifications().isEmpty());
        // Without a date there is nothing to remind of.
        e->createNotification = true;
        e->date = QDateTime();
        QVERIFY(!ZREventReminders::schedule(*e, "B"));
        // A reminder file of an older run holding two of one event loses both.
        ZRUserNotification twice = ZREventReminders::reminderFor(*makeEvent("E2", kNow.addDays(2)), QString());
        m_center->scheduleNotification(twice);
        m_center->scheduleNotification(twice);
        ZREventReminders::withdraw("E2");
        QVERIFY(m_center->scheduledNotifications().isEmpty());
    }

    void reconcileWithADataSet()
    {
        ZRRecordList<ZRM_Event> events = ZRRecordList<ZRM_Event>::emptyList();
        const auto kept = makeEvent("KEPT", kNow.addDays(1));
        const auto turnedOff = makeEvent("OFF", kNow.addDays(1));
        const auto missing = makeEvent("MISSING", kNow.addDays(3));
        const auto pastOnce = makeEvent("PAST", kNow.addDays(-3));
        const auto pastMonthly = makeEvent("MONTHLY", kNow.addDays(-40), true, true, 0);
        const auto noReminder = makeEvent("NONE", kNow.addDays(5), false);
        // Repeating with no period picked (-1, as an older data file may hold): its
        // reminder is a one-time one, and one at a past date was given at every start.
        const auto pastNoPeriod = makeEvent("NOPERIOD", kNow.addDays(-40), true, true, -1);
        for (const ZRM_EventPtr &e : {kept, turnedOff, missing, pastOnce, pastMonthly, noReminder, pastNoPeriod})
            events.append(e);
        ZREventReminders::schedule(*kept, "k");
        ZREventReminders::schedule(*turnedOff, "o");
        ZREventReminders::schedule(*makeEvent("GONE", kNow.addDays(2)), "g");
        turnedOff->createNotification = false;

        const int changed = ZREventReminders::reconcile(events, [](const QString &id) { return "name of " + id; });
        QCOMPARE(changed, 4);
        QCOMPARE(scheduledIDs(*m_center), QStringList({"KEPT", "MISSING", "MONTHLY"}));
        QCOMPARE(ZREventReminders::scheduled("MISSING")->subtitle, QStringLiteral("name of ITEM-MISSING"));
        QCOMPARE(ZREventReminders::scheduled("KEPT")->subtitle, QStringLiteral("k"));
        QVERIFY(ZREventReminders::scheduled("MONTHLY")->deliveryDate > kNow);
        // In line already: nothing changes.
        QCOMPARE(ZREventReminders::reconcile(events, {}), 0);
    }

    // A data set that comes in whole may carry an event changed elsewhere (a restored backup, the
    // phone): its waiting reminder follows the event as it now is, not as it was scheduled.
    void reconcileFollowsChangedEvents()
    {
        ZRRecordList<ZRM_Event> events = ZRRecordList<ZRM_Event>::emptyList();
        const auto moved = makeEvent("MOVED", kNow.addDays(2));
        const auto renamed = makeEvent("RENAMED", kNow.addDays(2));
        const auto nowRepeats = makeEvent("REPEATS", kNow.addDays(2));
        const auto movedToPast = makeEvent("PAST", kNow.addDays(2));
        for (const ZRM_EventPtr &e : {moved, renamed, nowRepeats, movedToPast}) {
            events.append(e);
            ZREventReminders::schedule(*e, "item");
        }
        moved->date = kNow.addDays(9);
        renamed->name = "Renamed on the phone";
        nowRepeats->repeats = true;
        nowRepeats->repeatPeriod = qint64(1);
        movedToPast->date = kNow.addDays(-1);

        QCOMPARE(ZREventReminders::reconcile(events, [](const QString &) { return QStringLiteral("item"); }), 4);
        QCOMPARE(ZREventReminders::scheduled("MOVED")->deliveryDate, kNow.addDays(9));
        QCOMPARE(ZREventReminders::scheduled("RENAMED")->informativeText, QStringLiteral("Renamed on the phone"));
        QCOMPARE(ZREventReminders::scheduled("REPEATS")->deliveryRepeatMonths, 12);
        // A one-time event moved into the past is not reminded of.
        QVERIFY(!ZREventReminders::scheduled("PAST"));
        QCOMPARE(m_center->scheduledNotifications().size(), 3);
        QCOMPARE(ZREventReminders::reconcile(events, {}), 0);
    }

    // A reminder file of an older run may hold an event's reminder twice (once as it still is,
    // or once as it was): each was delivered, at every start. A data set brings each event's
    // reminder in once, the one waiting kept when it still fits.
    void anEventsReminderKeptTwiceIsBroughtToOne_data()
    {
        QTest::addColumn<bool>("firstFits");
        QTest::addColumn<bool>("secondFits");
        QTest::newRow("both fit") << true << true;
        QTest::newRow("the first fits") << true << false;
        QTest::newRow("the second fits") << false << true;
        QTest::newRow("neither fits") << false << false;
    }

    void anEventsReminderKeptTwiceIsBroughtToOne()
    {
        QFETCH(bool, firstFits);
        QFETCH(bool, secondFits);
        const auto event = makeEvent("TWICE", kNow.addDays(2), true, true, 0);
        ZRRecordList<ZRM_Event> events = ZRRecordList<ZRM_Event>::emptyList();
        events.append(event);
        const ZRUserNotification fits = ZREventReminders::reminderFor(*event, "item");
        ZRUserNotification stale = fits;
        stale.seriesStart = stale.deliveryDate = kNow.addDays(5);
        m_center->scheduleNotification(firstFits ? fits : stale);
        m_center->scheduleNotification(secondFits ? fits : stale);

        ZREventReminders::reconcile(events, [](const QString &) { return QStringLiteral("item"); });
        QCOMPARE(scheduledIDs(*m_center), QStringList{"TWICE"});
        QCOMPARE(m_center->scheduledNotifications().first().deliveryDate, kNow.addDays(2));
        QCOMPARE(ZREventReminders::reconcile(events, {}), 0);

        QStringList shown;
        m_center->setPresenter([&](const ZRUserNotification &n) { shown << n.identifier; });
        ZRClock::setNow(kNow.addDays(2));
        m_center->deliverDueNotifications();
        QCOMPARE(shown, QStringList{"TWICE"});
    }

    // Kept three times, all fitting: two go one by one, and one stays to be delivered.
    void anEventsReminderKeptThreeTimesKeepsOne()
    {
        const auto event = makeEvent("THRICE", kNow.addDays(2), true, true, 0);
        ZRRecordList<ZRM_Event> events = ZRRecordList<ZRM_Event>::emptyList();
        events.append(event);
        for (int i = 0; i < 3; ++i)
            m_center->scheduleNotification(ZREventReminders::reminderFor(*event, "item"));

        QCOMPARE(ZREventReminders::reconcile(events, {}), 2);
        QCOMPARE(scheduledIDs(*m_center), QStringList{"THRICE"});
        QCOMPARE(m_center->scheduledNotifications().first().deliveryDate, kNow.addDays(2));
    }

    // A data set of thousands of events (loaded at a start, restored, from another computer)
    // froze the program for minutes, the whole list written again for each reminder.
    void aDataSetsRemindersAreWrittenInOneGo()
    {
        QVERIFY(useUnwritableStore());
        ZRRecordList<ZRM_Event> events = ZRRecordList<ZRM_Event>::emptyList();
        for (int i = 0; i < 40; ++i)
            events.append(makeEvent(QStringLiteral("E%1").arg(i), kNow.addDays(1 + i), true, i % 2 == 0, 3));

        int scheduled = 0;
        int withdrawn = 0;
        const int writes = storeWritesDuring([&] {
            scheduled = ZREventReminders::reconcile(events, {});
            withdrawn = ZREventReminders::reconcile(ZRRecordList<ZRM_Event>::emptyList(), {});
        });

        QCOMPARE(scheduled, 40);
        QCOMPARE(withdrawn, 40);
        QCOMPARE(writes, 2);
    }

    // Deleting an item with many events, or every record, froze the program for seconds, the
    // whole list written again for each event's reminder withdrawn.
    void aDeleteOfManyEventsWithdrawsTheirRemindersInOneWrite_data()
    {
        QTest::addColumn<bool>("everything");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("an item's events") << false << QStringList{"OTHER-1", "OTHER-2"};
        QTest::newRow("every record") << true << QStringList();
    }

    void aDeleteOfManyEventsWithdrawsTheirRemindersInOneWrite()
    {
        QFETCH(bool, everything);
        QFETCH(QStringList, left);
        QVERIFY(useUnwritableStore());

        QVERIFY(QDir().mkpath(m_dir.path() + "/data"));
        ZRData store(m_dir.path() + "/data");
        store.appData = std::make_shared<ZRM_Model>();
        store.setReminderWithdrawer([](const QStringList &ids) { ZREventReminders::withdraw(ids); });
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = "ITEM";
        store.appData->assetscat.append(item);
        store.appData->events = ZRRecordList<ZRM_Event>::emptyList();
        for (int i = 0; i < 40; ++i) {
            const auto event = makeEvent(QStringLiteral("E%1").arg(i), kNow.addDays(1 + i));
            event->itemID = item->ID;
            store.appData->events.append(event);
        }
        for (const QString &id : {QStringLiteral("OTHER-1"), QStringLiteral("OTHER-2")})
            store.appData->events.append(makeEvent(id, kNow.addDays(3)));
        QCOMPARE(ZREventReminders::reconcile(store.appData->events, {}), 42);

        const int writes = storeWritesDuring([&] {
            if (everything)
                store.deleteAllRecords();
            else
                store.deleteInventoryItem(item);
        });

        QCOMPARE(scheduledIDs(*m_center), left);
        QCOMPARE(writes, 1);
    }
};

KAVLO_TEST_GUILESS_MAIN(EventRemindersTest)
#include "tst_EventReminders.moc"
