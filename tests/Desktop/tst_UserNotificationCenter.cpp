// Reminders: delivered when due by the clock, repeating ones moved on by their interval, kept
// across runs, removed by identifier; without a desktop notification service nothing fails.

#include "Desktop/ZRUserNotificationCenter.h"
#include "LocalZone.h"
#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

ZRUserNotification reminder(const QString &id, const QDateTime &due, int repeatMonths = 0)
{
    ZRUserNotification n;
    n.identifier = id;
    n.title = "Dunmere Kavlo";
    n.subtitle = "Boiler";
    n.informativeText = "Service " + id;
    n.deliveryDate = due;
    n.deliveryRepeatMonths = repeatMonths;
    return n;
}

class RecordingDelegate : public ZRUserNotificationCenterDelegate
{
public:
    QStringList delivered;
    bool shouldPresentNotification(const ZRUserNotification &) override { return true; }
    void didDeliverNotification(const ZRUserNotification &n) override { delivered << n.identifier; }
};

} // namespace

class UserNotificationCenterTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.path() + "/reminders.json"; }

    // The reminder store holding `bytes`, as a damaged or hand-edited file would.
    bool writeStore(const QByteArray &bytes) const
    {
        QFile store(storePath());
        return store.open(QIODevice::WriteOnly) && store.write(bytes) == bytes.size();
    }

private Q_SLOTS:
    void cleanup()
    {
        ZRClock::reset();
        QFile::remove(storePath());
    }

    void deliversWhenDueAndMovesRepeatingOnesOn()
    {
        ZRClock::setNow(QDateTime(QDate(2016, 1, 30), QTime(9, 0)));
        ZRUserNotificationCenter center(storePath());
        QStringList shown;
        center.setPresenter([&](const ZRUserNotification &n) { shown << n.identifier; });
        RecordingDelegate delegate;
        center.setDelegate(&delegate);

        center.scheduleNotification(reminder("ONCE", QDateTime(QDate(2016, 1, 31), QTime(8, 0))));
        center.scheduleNotification(reminder("MONTHLY", QDateTime(QDate(2016, 1, 31), QTime(8, 0)), 1));
        center.deliverDueNotifications();
        QVERIFY(shown.isEmpty());

        ZRClock::setNow(QDateTime(QDate(2016, 1, 31), QTime(8, 0)));
        center.deliverDueNotifications();
        QCOMPARE(shown, (QStringList{"ONCE", "MONTHLY"}));
        QCOMPARE(delegate.delivered, shown);
        QCOMPARE(center.scheduledNotifications().size(), 1);
        // The 31st falls on the last day of a shorter month.
        QCOMPARE(center.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2016, 2, 29), QTime(8, 0)));

        // Missed months are not delivered one by one: one reminder, then the next future date.
        ZRClock::setNow(QDateTime(QDate(2016, 6, 15), QTime(12, 0)));
        center.deliverDueNotifications();
        QCOMPARE(shown.count("MONTHLY"), 2);
        QCOMPARE(center.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2016, 6, 30), QTime(8, 0)));
    }

    void repeatingRemindersFollowTheClockSetBack()
    {
        const QDateTime first(QDate(2016, 1, 31), QTime(8, 0));
        ZRClock::setNow(first.addSecs(30));
        ZRUserNotificationCenter center(storePath());
        QStringList shown;
        center.setPresenter([&](const ZRUserNotification &n) { shown << n.identifier; });
        center.scheduleNotification(reminder("MONTHLY", first, 1));
        center.deliverDueNotifications();
        QCOMPARE(shown.size(), 1);

        // Set back a little after a delivery: that reminder is not given twice.
        ZRClock::setNow(first.addSecs(-120));
        center.deliverDueNotifications();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(center.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2016, 2, 29), QTime(8, 0)));

        // A clock that ran years ahead moved the series on by years; set right again, the
        // series comes at its next date by the clock, not years later.
        ZRClock::setNow(QDateTime(QDate(2030, 6, 1), QTime(9, 0)));
        center.deliverDueNotifications();
        QCOMPARE(shown.size(), 2);
        ZRClock::setNow(QDateTime(QDate(2016, 3, 5), QTime(9, 0)));
        center.deliverDueNotifications();
        QCOMPARE(center.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2016, 3, 31), QTime(8, 0)));
        ZRClock::setNow(QDateTime(QDate(2016, 3, 31), QTime(8, 0)));
        center.deliverDueNotifications();
        QCOMPARE(shown.size(), 3);

        // The date it keeps is the one that outlives the run.
        ZRUserNotificationCenter reopened(storePath());
        QCOMPARE(reopened.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2016, 4, 30), QTime(8, 0)));
    }

    // A reminder file of an older run keeps no series start: a repeating reminder read from it
    // goes on from its delivery date after it is given, its day of the month kept.
    void aRepeatingReminderReadWithoutASeriesStartGoesOn()
    {
        QVERIFY(writeStore(R"([{"identifier":"OLD","title":"Dunmere Kavlo","informativeText":"Service",)"
                           R"("deliveryDate":"2016-01-31T08:00:00","deliveryRepeatMonths":1,"showsButtons":true}])"));
        ZRClock::setNow(QDateTime(QDate(2016, 1, 31), QTime(8, 0)));
        ZRUserNotificationCenter center(storePath());
        QStringList shown;
        center.setPresenter([&](const ZRUserNotification &n) { shown << n.identifier; });
        QCOMPARE(center.scheduledNotifications().size(), 1);
        QCOMPARE(center.scheduledNotifications().first().seriesStart, QDateTime(QDate(2016, 1, 31), QTime(8, 0)));

        center.deliverDueNotifications();
        QCOMPARE(shown, QStringList{"OLD"});
        QCOMPARE(center.scheduledNotifications().size(), 1);
        QCOMPARE(center.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2016, 2, 29), QTime(8, 0)));
        ZRClock::setNow(QDateTime(QDate(2016, 3, 31), QTime(8, 0)));
        center.deliverDueNotifications();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(center.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2016, 4, 30), QTime(8, 0)));
    }

    void nextDeliveryKeepsTheFirstDatesDay_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("next");
        const QTime t(8, 0);
        QTest::newRow("ahead stays") << QDateTime(QDate(2016, 5, 1), t) << 1 << QDateTime(QDate(2016, 4, 1), t)
                                     << QDateTime(QDate(2016, 5, 1), t);
        QTest::newRow("yearly leap day") << QDateTime(QDate(2016, 2, 29), t) << 12 << QDateTime(QDate(2016, 3, 1), t)
                                         << QDateTime(QDate(2017, 2, 28), t);
        QTest::newRow("quarterly") << QDateTime(QDate(2015, 1, 15), t) << 3 << QDateTime(QDate(2016, 3, 10), t)
                                   << QDateTime(QDate(2016, 4, 15), t);
        QTest::newRow("monthly back to the 31st") << QDateTime(QDate(2016, 1, 31), t) << 1
                                                  << QDateTime(QDate(2016, 3, 1), t) << QDateTime(QDate(2016, 3, 31), t);
        // A series begun a century ago: the next date after well over a thousand missed ones.
        QTest::newRow("monthly from 1900") << QDateTime(QDate(1900, 1, 31), t) << 1 << QDateTime(QDate(2016, 3, 1), t)
                                           << QDateTime(QDate(2016, 3, 31), t);
        // Its own moment counts as passed: the next one is a year on.
        QTest::newRow("yearly at the year's end, at the moment")
            << QDateTime(QDate(2010, 12, 31), t) << 12 << QDateTime(QDate(2016, 12, 31), t)
            << QDateTime(QDate(2017, 12, 31), t);
        QTest::newRow("six months, back to the 31st") << QDateTime(QDate(2015, 8, 31), t) << 6
                                                      << QDateTime(QDate(2016, 3, 1), t) << QDateTime(QDate(2016, 8, 31), t);
    }

    void nextDeliveryKeepsTheFirstDatesDay()
    {
        QFETCH(QDateTime, first);
        QFETCH(int, months);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, next);
        QCOMPARE(ZRUserNotificationCenter::nextDeliveryAfter(first, months, now), next);
    }

    void scheduledRemindersOutliveTheRun()
    {
        ZRClock::setNow(QDateTime(QDate(2016, 1, 1), QTime(9, 0)));
        {
            ZRUserNotificationCenter center(storePath());
            center.scheduleNotification(reminder("A", QDateTime(QDate(2016, 1, 2), QTime(8, 0))));
            center.scheduleNotification(reminder("B", QDateTime(QDate(2016, 1, 3), QTime(8, 0)), 3));
            center.removeScheduledNotification(reminder("A", QDateTime()));
        }
        ZRUserNotificationCenter reopened(storePath());
        QCOMPARE(reopened.scheduledNotifications().size(), 1);
        const ZRUserNotification kept = reopened.scheduledNotifications().first();
        ZRUserNotification expected = reminder("B", QDateTime(QDate(2016, 1, 3), QTime(8, 0)), 3);
        expected.seriesStart = expected.deliveryDate;
        QCOMPARE(kept, expected);

        // One that fell due while the program was closed is shown at the next check.
        ZRClock::setNow(QDateTime(QDate(2016, 2, 1), QTime(9, 0)));
        QStringList shown;
        reopened.setPresenter([&](const ZRUserNotification &n) { shown << n.informativeText; });
        reopened.deliverDueNotifications();
        QCOMPARE(shown, QStringList{"Service B"});
    }

    // The store keeps wall-clock times. One kept in a zone without that change (Kolkata) at a
    // time the clocks of the zone read in skip (02:30 on Berlin's spring change) was dropped as no
    // date, the reminder lost; it now comes at the time the clocks skipped to.
    void aWallClockTimeThisZoneSkipsIsKept()
    {
        {
            kavlo::test::LocalZone kolkata("Asia/Kolkata");
            ZRClock::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
            ZRUserNotificationCenter center(storePath());
            center.scheduleNotification(reminder("Once", QDateTime(QDate(2026, 3, 29), QTime(2, 30))));
            ZRUserNotification monthly = reminder("Monthly", QDateTime(QDate(2026, 3, 29), QTime(2, 30)), 1);
            monthly.seriesStart = QDateTime(QDate(2026, 1, 29), QTime(2, 30));
            center.scheduleNotification(monthly);
        }
        kavlo::test::LocalZone berlin("Europe/Berlin");
        ZRClock::setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        ZRUserNotificationCenter reopened(storePath());
        const QDateTime skippedTo(QDate(2026, 3, 29), QTime(3, 30));
        QCOMPARE(reopened.scheduledNotifications().size(), 2);
        for (const ZRUserNotification &n : reopened.scheduledNotifications())
            QCOMPARE(n.deliveryDate, skippedTo);
        QCOMPARE(reopened.scheduledNotifications().at(1).seriesStart, QDateTime(QDate(2026, 1, 29), QTime(2, 30)));

        QStringList shown;
        reopened.setPresenter([&](const ZRUserNotification &n) { shown << n.identifier; });
        ZRClock::setNow(skippedTo.addSecs(60));
        reopened.deliverDueNotifications();
        QCOMPARE(shown, QStringList({"Once", "Monthly"}));
        QCOMPARE(reopened.scheduledNotifications().at(0).deliveryDate, QDateTime(QDate(2026, 4, 29), QTime(2, 30)));
    }

    // Taken to another zone with the program running, a reminder comes at its time of day where
    // the user now is, from the first check after the system's zone changed.
    void aReminderComesAtItsTimeInTheZoneTheComputerWasTakenTo()
    {
        kavlo::test::SystemZoneFile systemZone;
        QVERIFY(systemZone.pointTo("Europe/Berlin"));
        const kavlo::test::LocalZone unset(nullptr);
        zrdate::keepLocalZoneLoaded(systemZone.path());

        ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(6, 0), Qt::UTC));
        ZRUserNotificationCenter center(storePath());
        QStringList shown;
        center.setPresenter([&](const ZRUserNotification &n) { shown << n.identifier; });
        center.scheduleNotification(reminder("Once", QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
        ZRUserNotification monthly = reminder("Monthly", QDateTime(QDate(2026, 12, 15), QTime(9, 0)), 1);
        monthly.seriesStart = QDateTime(QDate(2026, 11, 15), QTime(9, 0));
        center.scheduleNotification(monthly);
        center.deliverDueNotifications();
        QVERIFY(shown.isEmpty());

        // Berlin to New York: 09:00 in Berlin (08:00 UTC) is 03:00 in New York.
        QVERIFY(systemZone.pointTo("America/New_York"));
        ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(8, 0), Qt::UTC));
        center.deliverDueNotifications();
        QCOMPARE(shown, QStringList());

        ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(14, 0), Qt::UTC));
        center.deliverDueNotifications();
        QCOMPARE(shown, QStringList({"Once", "Monthly"}));
        QCOMPARE(center.scheduledNotifications().first().deliveryDate, QDateTime(QDate(2027, 1, 15), QTime(9, 0)));
    }

    void textsOpeningWithAZeroWidthNoBreakSpaceOutliveTheRun()
    {
        // U+FEFF opening a text is one of its characters, not a byte-order mark to drop.
        const QString zwnbsp(QChar(0xFEFF));
        ZRClock::setNow(QDateTime(QDate(2016, 1, 1), QTime(9, 0)));
        ZRUserNotification kept = reminder(zwnbsp + "C", QDateTime(QDate(2016, 1, 2), QTime(8, 0)));
        kept.title = zwnbsp + "Kavlo";
        kept.subtitle = zwnbsp;
        kept.informativeText = zwnbsp + zwnbsp + "Service 🔥";
        kept.seriesStart = kept.deliveryDate;
        {
            ZRUserNotificationCenter center(storePath());
            center.scheduleNotification(kept);
        }
        QFile store(storePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray bytes = store.readAll();
        store.close();
        QVERIFY(bytes.contains("\"informativeText\":\"\xEF\xBB\xBF\xEF\xBB\xBFService "));

        ZRUserNotificationCenter reopened(storePath());
        QCOMPARE(reopened.scheduledNotifications(), QList<ZRUserNotification>{kept});
        // Reading changes nothing in the store.
        reopened.deliverDueNotifications();
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), bytes);
    }

    void aDamagedStoreLoadsWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("loaded");
        const QByteArray good = R"({"identifier":"G","deliveryDate":"2016-01-02T08:00:00"})";
        QTest::newRow("not JSON") << QByteArray("{[") << QStringList{};
        QTest::newRow("an object") << ("{\"a\":" + good + "}") << QStringList{};
        QTest::newRow("deeply nested") << (QByteArray(200000, '[') + QByteArray(200000, ']')) << QStringList{};
        QTest::newRow("odd elements") << ("[1,\"x\",null,[],{\"identifier\":7}," + good + "]") << QStringList{"G"};
        QTest::newRow("no date") << QByteArray(R"([{"identifier":"N"}])") << QStringList{};
    }

    void aDamagedStoreLoadsWhatItCan()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, loaded);
        QVERIFY(writeStore(bytes));
        ZRUserNotificationCenter center(storePath());
        QStringList ids;
        for (const ZRUserNotification &n : center.scheduledNotifications())
            ids << n.identifier;
        QCOMPARE(ids, loaded);
    }

    // A repeat interval no calendar holds (a damaged or hand-made file) is delivered once and
    // then kept as once: no date after it can be reached.
    void anIntervalBeyondTheCalendarIsDeliveredOnce_data()
    {
        QTest::addColumn<int>("months");
        QTest::newRow("largest") << std::numeric_limits<int>::max();
        QTest::newRow("beyond year 9999") << 12 * 20000;
        QTest::newRow("negative") << -3;
    }

    void anIntervalBeyondTheCalendarIsDeliveredOnce()
    {
        QFETCH(int, months);
        ZRClock::setNow(QDateTime(QDate(2016, 1, 2), QTime(9, 0)));
        QVERIFY(writeStore(
            QStringLiteral(R"([{"identifier":"FAR","deliveryDate":"2016-01-02T08:00:00","deliveryRepeatMonths":%1}])")
                .arg(months)
                .toUtf8()));
        ZRUserNotificationCenter center(storePath());
        QStringList shown;
        center.setPresenter([&](const ZRUserNotification &n) { shown << n.identifier; });
        center.deliverDueNotifications();
        QCOMPARE(shown, QStringList{"FAR"});
        ZRClock::setNow(QDateTime(QDate(2016, 3, 2), QTime(9, 0)));
        center.deliverDueNotifications();
        QCOMPARE(shown, QStringList{"FAR"});
    }

    void withoutANotificationServiceNothingFails()
    {
        // The test process has no session bus: the desktop presenter returns quietly.
        ZRUserNotificationCenter center(storePath());
        center.deliverNotification(reminder("X", ZRClock::now()));
        QCOMPARE(center.deliveredNotifications().size(), 1);
        center.removeDeliveredNotification(reminder("X", QDateTime()));
        QVERIFY(center.deliveredNotifications().isEmpty());
    }
};

KAVLO_TEST_GUILESS_MAIN(UserNotificationCenterTest)
#include "tst_UserNotificationCenter.moc"
