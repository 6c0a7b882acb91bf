// The hourly timer's rule, driven with a fixed clock and a stand-in for the recurrence rules:
// it posts "EventsSave" then "DashboardEventChange" only when some repeating event's next date
// moved, touches nothing else, holds the events lock while it works and saves nothing.

#include "App/ZRHourlyEventTimer.h"
#include "LocalZone.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

namespace {

const QDateTime kMarch10(QDate(2016, 3, 10), QTime(9, 0));

// Stand-in for the recurrence rules: a monthly event falls on its date's day of each month; the
// next date is the first such midnight that is not before today (ZRClock).
QDateTime monthlyFromClock(const ZRM_Event &event)
{
    if (!event.repeats)
        return event.date;
    const QDate today = ZRClock::today();
    QDate candidate = event.date.date();
    int months = 0;
    while (candidate < today)
        candidate = event.date.date().addMonths(++months);
    return QDateTime(candidate, QTime(0, 0));
}

ZRM_EventPtr makeEvent(const QString &id, const QDate &date, bool repeats, const QDateTime &nextDate = QDateTime())
{
    auto event = std::make_shared<ZRM_Event>();
    event->ID = id;
    event->name = id;
    event->date = QDateTime(date, QTime(12, 0));
    event->repeats = repeats;
    event->nextDate = nextDate;
    return event;
}

// The posts of the events' save, in order.
QStringList eventPosts(const kavlo::test::PostRecorder &posts)
{
    QStringList names = posts.names();
    names.removeIf([](const QString &name) {
        return name != ZRNotification::EventsSave && name != ZRNotification::DashboardEventChange;
    });
    return names;
}

const QStringList kBothInOrder{ZRNotification::EventsSave, ZRNotification::DashboardEventChange};

} // namespace

class HourlyEventTimerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ZRData> m_store;
    std::unique_ptr<ZRHourlyEventTimer> m_timer;

    void addEvents(const QList<ZRM_EventPtr> &events)
    {
        m_store->appData->events.makePresent();
        for (const auto &event : events)
            m_store->appData->events.append(event);
    }

    // One tick of the current timer; returns what it posted.
    QStringList tick()
    {
        kavlo::test::PostRecorder spy;
        m_timer->timerHandler(m_timer->repeatingTimer());
        return eventPosts(spy);
    }

private Q_SLOTS:
    void init()
    {
        ZRClock::setNow(kMarch10);
        m_store = std::make_unique<ZRData>(m_dir.path() + "/kavlo");
        QVERIFY(!m_store->getApplicationData().has_value());
        m_timer = std::make_unique<ZRHourlyEventTimer>(*m_store);
        m_timer->setNextInstance(&monthlyFromClock);
        m_timer->startApplicationTimer();
    }

    void cleanup()
    {
        m_timer.reset();
        m_store.reset();
        ZRClock::reset();
    }

    void postsOnlyWhenANextDateMoved_data()
    {
        QTest::addColumn<QList<ZRM_EventPtr>>("events");
        QTest::addColumn<bool>("posts");

        QTest::newRow("no events") << QList<ZRM_EventPtr>{} << false;
        QTest::newRow("repeating, next date already current")
            << QList<ZRM_EventPtr>{makeEvent("A", QDate(2016, 1, 15), true, QDateTime(QDate(2016, 3, 15), QTime(0, 0)))}
            << false;
        QTest::newRow("repeating, gets its first next date")
            << QList<ZRM_EventPtr>{makeEvent("A", QDate(2016, 1, 15), true)} << true;
        QTest::newRow("repeating, stale next date moves on")
            << QList<ZRM_EventPtr>{makeEvent("A", QDate(2016, 1, 5), true, QDateTime(QDate(2016, 3, 5), QTime(0, 0)))}
            << true;
        QTest::newRow("not repeating, whatever its next date")
            << QList<ZRM_EventPtr>{makeEvent("A", QDate(2015, 1, 5), false),
                                   makeEvent("B", QDate(2015, 1, 5), false, QDateTime(QDate(1999, 1, 1), QTime(0, 0)))}
            << false;
        QTest::newRow("one of several moved")
            << QList<ZRM_EventPtr>{makeEvent("A", QDate(2016, 1, 15), true, QDateTime(QDate(2016, 3, 15), QTime(0, 0))),
                                   makeEvent("B", QDate(2016, 2, 1), true, QDateTime(QDate(2016, 3, 1), QTime(0, 0))),
                                   makeEvent("C", QDate(2016, 1, 20), true, QDateTime(QDate(2016, 3, 20), QTime(0, 0)))}
            << true;
    }

    void postsOnlyWhenANextDateMoved()
    {
        QFETCH(QList<ZRM_EventPtr>, events);
        QFETCH(bool, posts);
        QList<ZRM_Event> before;
        for (const auto &event : events)
            before.append(*event);
        addEvents(events);

        QCOMPARE(tick(), posts ? kBothInOrder : QStringList());

        for (int i = 0; i < events.size(); ++i) {
            const ZRM_Event &was = before.at(i);
            const ZRM_Event &now = *events.at(i);
            if (!was.repeats)
                QVERIFY2(now == was, "an event that does not repeat is never touched");
            else
                QCOMPARE(now.nextDate, monthlyFromClock(was));
        }
        // A second tick at the same moment finds nothing to move.
        QCOMPARE(tick(), QStringList());
    }

    void postsAgainWhenTheClockPassesTheNextDate()
    {
        auto event = makeEvent("A", QDate(2016, 1, 31), true);
        addEvents({event});
        QCOMPARE(tick(), kBothInOrder);
        QCOMPARE(event->nextDate, QDateTime(QDate(2016, 3, 31), QTime(0, 0)));

        ZRClock::setNow(QDateTime(QDate(2016, 3, 31), QTime(23, 0)));
        QCOMPARE(tick(), QStringList()); // the same day still counts
        ZRClock::setNow(QDateTime(QDate(2016, 4, 1), QTime(0, 30)));
        QCOMPARE(tick(), kBothInOrder);
        QCOMPARE(event->nextDate, QDateTime(QDate(2016, 4, 30), QTime(0, 0)));
    }

    // The hourly timer runs on the computer's running time, which stands still while it sleeps:
    // woken after a night, the next dates were a day behind for up to another hour.
    void catchesUpWhenAnHourOfClockTimePassedUnseen()
    {
        auto event = makeEvent("A", QDate(2016, 1, 31), true);
        addEvents({event});
        m_timer->startApplicationTimer();
        QCOMPARE(tick(), kBothInOrder);

        kavlo::test::PostRecorder spy;
        ZRClock::setNow(kMarch10.addSecs(59 * 60)); // less than an hour since the tick
        m_timer->catchUp();
        QCOMPARE(eventPosts(spy), QStringList());

        ZRClock::setNow(QDateTime(QDate(2016, 4, 2), QTime(7, 0))); // woken weeks later
        m_timer->catchUp();
        QCOMPARE(eventPosts(spy), kBothInOrder);
        QCOMPARE(event->nextDate, QDateTime(QDate(2016, 4, 30), QTime(0, 0)));
        // The next tick comes an hour after the catch-up; the timer is the same one.
        QVERIFY(m_timer->repeatingTimer()->isActive());
        QVERIFY(m_timer->repeatingTimer()->remainingTime() > 3590 * 1000);
        m_timer->catchUp();
        QCOMPARE(eventPosts(spy), kBothInOrder); // nothing more

        // Stopped (quitting): no catch-up.
        m_timer->stopApplicationTimer();
        ZRClock::setNow(QDateTime(QDate(2016, 6, 2), QTime(7, 0)));
        m_timer->catchUp();
        QCOMPARE(eventPosts(spy), kBothInOrder);
    }

    // An hourly tick could come up to an hour after midnight: until then a monthly event of
    // yesterday still showed yesterday as its next date. The clock watch ticks once the day has
    // changed, and then again hourly.
    void midnightMovesTheNextDatesWithinAMinute()
    {
        auto event = makeEvent("A", QDate(2016, 1, 31), true);
        addEvents({event});
        ZRClock::setNow(QDateTime(QDate(2016, 3, 31), QTime(23, 40)));
        m_timer->startApplicationTimer();
        QCOMPARE(tick(), kBothInOrder);
        QCOMPARE(event->nextDate, QDateTime(QDate(2016, 3, 31), QTime(0, 0)));

        kavlo::test::PostRecorder spy;
        ZRClock::setNow(QDateTime(QDate(2016, 3, 31), QTime(23, 59)));
        m_timer->catchUp();
        QCOMPARE(eventPosts(spy), QStringList()); // the same day

        ZRClock::setNow(QDateTime(QDate(2016, 4, 1), QTime(0, 1)));
        m_timer->catchUp();
        QCOMPARE(eventPosts(spy), kBothInOrder);
        QCOMPARE(spy.countOf(ZRNotification::DayChanged), 1);
        QCOMPARE(event->nextDate, QDateTime(QDate(2016, 4, 30), QTime(0, 0)));
        QVERIFY(m_timer->repeatingTimer()->remainingTime() > 3590 * 1000);

        ZRClock::setNow(QDateTime(QDate(2016, 4, 1), QTime(0, 2)));
        m_timer->catchUp();
        QCOMPARE(eventPosts(spy), kBothInOrder); // once a day, not once a minute
    }

    // What depends on today (overdue loans, ending warranties) follows the first tick of another
    // day, whether the clock went on over midnight, was woken days later or was set back.
    void postsTheDaysChangeOnTheFirstTickOfAnotherDay()
    {
        const auto dayPosts = [this] {
            kavlo::test::PostRecorder spy;
            m_timer->timerHandler(m_timer->repeatingTimer());
            return spy.countOf(ZRNotification::DayChanged);
        };
        QCOMPARE(dayPosts(), 0); // the start's own day
        ZRClock::setNow(QDateTime(QDate(2016, 3, 10), QTime(23, 59)));
        QCOMPARE(dayPosts(), 0);
        ZRClock::setNow(QDateTime(QDate(2016, 3, 11), QTime(0, 30)));
        QCOMPARE(dayPosts(), 1);
        QCOMPARE(dayPosts(), 0);
        ZRClock::setNow(QDateTime(QDate(2016, 3, 14), QTime(8, 0))); // woken days later
        {
            kavlo::test::PostRecorder woken;
            m_timer->catchUp();
            QCOMPARE(woken.countOf(ZRNotification::DayChanged), 1);
        }
        ZRClock::setNow(QDateTime(QDate(2016, 3, 14), QTime(9, 0)));
        QCOMPARE(dayPosts(), 0); // the catch-up already told
        ZRClock::setNow(QDateTime(QDate(2016, 3, 13), QTime(9, 0)));
        QCOMPARE(dayPosts(), 1);
    }

    // Taken from Berlin to Auckland with the program running: the first tick there is on
    // Auckland's day, already the next one.
    void aTickFollowsTheSystemsZone()
    {
        kavlo::test::SystemZoneFile systemZone;
        QVERIFY(systemZone.pointTo("Europe/Berlin"));
        const kavlo::test::LocalZone unset(nullptr);
        zrdate::keepLocalZoneLoaded(systemZone.path());
        ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC));
        m_timer->startApplicationTimer();
        QVERIFY(systemZone.pointTo("Pacific/Auckland"));
        ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(13, 0), Qt::UTC));
        kavlo::test::PostRecorder spy;
        m_timer->timerHandler(m_timer->repeatingTimer());
        QCOMPARE(spy.countOf(ZRNotification::DayChanged), 1);
        QCOMPARE(ZRClock::now().toLocalTime().date(), QDate(2026, 12, 16));
    }

    void aNextDateThatDisappearsCountsAsAChange()
    {
        addEvents({makeEvent("A", QDate(2016, 1, 15), true, QDateTime(QDate(2016, 3, 15), QTime(0, 0)))});
        m_timer->setNextInstance([](const ZRM_Event &) { return QDateTime(); });
        QCOMPARE(tick(), kBothInOrder);
    }

    void anOldTimerFiringDoesNothing()
    {
        addEvents({makeEvent("A", QDate(2016, 1, 15), true)});
        QTimer *old = m_timer->repeatingTimer();
        m_timer->startApplicationTimer();
        QVERIFY(m_timer->repeatingTimer() != old);

        kavlo::test::PostRecorder spy;
        QTimer stranger;
        m_timer->timerHandler(&stranger);
        m_timer->timerHandler(nullptr);
        QCOMPARE(eventPosts(spy), QStringList());
        QVERIFY(!m_store->appData->events.first()->nextDate.isValid());
    }

    void startingTwiceLeavesOneHourlyTimer()
    {
        m_timer->startApplicationTimer();
        m_timer->startApplicationTimer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int active = 0;
        for (QTimer *timer : m_timer->findChildren<QTimer *>())
            active += timer->isActive() && timer != m_timer->clockWatch() ? 1 : 0;
        QCOMPARE(active, 1);
        QTimer *timer = m_timer->repeatingTimer();
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), 3600 * 1000);
        // No tick at start: the first comes an hour later.
        QVERIFY(timer->remainingTime() > 3590 * 1000);

        m_timer->stopApplicationTimer();
        QVERIFY(!m_timer->repeatingTimer()->isActive());
        QVERIFY(!m_timer->clockWatch()->isActive());
        QCOMPARE(m_timer->repeatingTimer(), timer);
    }

    // Qt's timers do not count the computer's sleep: woken the next morning, with the program in
    // the background, the hourly tick was still up to an hour of running time away, and the
    // overdue loans and next dates kept yesterday's. The clock watch catches up within a minute.
    void theClockWatchCatchesUpAfterTheComputerSlept()
    {
        addEvents({makeEvent("A", QDate(2016, 1, 15), true, QDateTime(QDate(2016, 3, 15), QTime(0, 0)))});
        m_timer->startApplicationTimer();
        QVERIFY(m_timer->clockWatch()->isActive());
        QCOMPARE(m_timer->clockWatch()->interval(), 60 * 1000);
        m_timer->clockWatch()->setInterval(10);

        kavlo::test::PostRecorder spy;
        QTest::qWait(50); // the watch looks, but no hour has passed
        QCOMPARE(eventPosts(spy), QStringList());

        ZRClock::setNow(QDateTime(QDate(2016, 4, 2), QTime(7, 0))); // woken weeks later
        QTRY_COMPARE(eventPosts(spy), kBothInOrder);
        QCOMPARE(spy.countOf(ZRNotification::DayChanged), 1);
        QTest::qWait(50);
        QCOMPARE(eventPosts(spy), kBothInOrder); // once
        QVERIFY(m_timer->repeatingTimer()->remainingTime() > 3590 * 1000);
    }

    void holdsTheEventsLockOnlyWhileItWorks()
    {
        addEvents({makeEvent("A", QDate(2016, 1, 15), true)});
        bool lockedDuringTick = false;
        m_timer->setNextInstance([&](const ZRM_Event &event) {
            // Another thread cannot take the lock while the tick walks the events.
            lockedDuringTick = !QtConcurrent::run([this] {
                                    const bool got = m_store->eventsLock().tryLock();
                                    if (got)
                                        m_store->eventsLock().unlock();
                                    return got;
                                }).result();
            return monthlyFromClock(event);
        });
        bool freeWhenNotified = false;
        QObject context;
        ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::EventsSave, &context, [&](const QVariant &) {
            freeWhenNotified = QtConcurrent::run([this] {
                                   const bool got = m_store->eventsLock().tryLock();
                                   if (got)
                                       m_store->eventsLock().unlock();
                                   return got;
                               }).result();
        });
        QCOMPARE(tick(), kBothInOrder);
        QVERIFY(lockedDuringTick);
        QVERIFY(freeWhenNotified);
    }

    void aTickSavesNothing()
    {
        addEvents({makeEvent("A", QDate(2016, 1, 15), true)});
        QVERIFY(!m_store->saveData(false).has_value());
        const QString path = m_store->dataFilePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const QDateTime modified = QFileInfo(path).lastModified();

        QCOMPARE(tick(), kBothInOrder);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
    }
};

KAVLO_TEST_GUILESS_MAIN(HourlyEventTimerTest)
#include "tst_HourlyEventTimer.moc"
