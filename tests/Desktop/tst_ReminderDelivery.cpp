// Event reminders on a real session bus: a reminder due a minute ahead reaches the desktop's
// notification service while the program runs, one withdrawn with its deleted event never does,
// and a changed event's reminder comes with its new text. The notification service is a small
// one of the test's own on a second connection; ctest runs this inside dbus-run-session, so the
// bus is private to the test.

#include "Desktop/ZREventReminders.h"
#include "Desktop/ZRUserNotificationCenter.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "ReminderCenter.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

// Takes Notify calls as a desktop's notification service would, and keeps them.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown
    {
        QString appName, summary, body;
        QStringList actions;
    };
    QList<Shown> shown;

    QStringList bodies() const
    {
        QStringList list;
        for (const Shown &s : shown)
            list << s.body;
        return list;
    }

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(replacesId)
        Q_UNUSED(appIcon)
        Q_UNUSED(hints)
        Q_UNUSED(expireTimeout)
        shown.append({appName, summary, body, actions});
        return uint(shown.size());
    }
    QStringList GetCapabilities() { return capabilities; }

public:
    QStringList capabilities = {QStringLiteral("body"), QStringLiteral("actions")};
};

// As the program's own: a delivered reminder leaves the delivered list at once; clicks are kept.
// It is `center`'s delegate from the start.
class DroppingDelegate : public ZRUserNotificationCenterDelegate
{
public:
    explicit DroppingDelegate(ZRUserNotificationCenter &center) : center(&center) { center.setDelegate(this); }

    ZRUserNotificationCenter *center;
    QStringList activated;
    bool shouldPresentNotification(const ZRUserNotification &) override { return true; }
    void didDeliverNotification(const ZRUserNotification &n) override { center->removeDeliveredNotification(n); }
    void didActivateNotification(const ZRUserNotification &n) override { activated << n.identifier; }
};

// An event of no data set with its reminder on.
ZRM_Event remindedEvent(const QString &id, const QString &name, const QDateTime &date)
{
    ZRM_Event event;
    event.ID = id;
    event.name = name;
    event.date = date;
    event.createNotification = true;
    return event;
}

ZRM_EventPtr addEvent(ZRData &store, const QString &id, const QString &name, const QDateTime &date)
{
    auto event = store.insertNewEvent(name, QString(), date, QStringLiteral("ITEM-1"));
    event->ID = id;
    event->createNotification = true;
    return event;
}

} // namespace

class ReminderDeliveryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QDBusConnection> m_serviceBus;
    FakeNotificationService m_service;
    kavlo::test::ReminderCenter m_center;

    // "Now" held at `start`, and the centre reminders go to: one keeping them in `file` of the
    // test's folder and looking for due ones every 20 ms.
    ZRUserNotificationCenter &startCenter(const QString &file, const QDateTime &start)
    {
        ZRClock::setNow(start);
        ZRUserNotificationCenter &center = m_center.use(m_dir.path() + QLatin1Char('/') + file);
        center.setCheckInterval(20);
        return center;
    }

    // The service's signal `name`, as the desktop sends it when a reminder is clicked or closed.
    bool sendFromService(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"), kService, name);
        signal.setArguments(arguments);
        return m_serviceBus->send(signal);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: run inside dbus-run-session");
        m_serviceBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("notification-service")));
        QVERIFY(m_serviceBus->isConnected());
        QVERIFY2(m_serviceBus->registerService(kService), "the notification service's name is taken");
        QVERIFY(m_serviceBus->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_service,
                                             QDBusConnection::ExportAllSlots));
    }

    void cleanup()
    {
        m_center.drop();
        ZRClock::reset();
        m_service.shown.clear();
        m_service.capabilities = {QStringLiteral("body"), QStringLiteral("actions")};
    }

    // Names with "&" or "<" show as written: escaped for a service that reads markup in the
    // body, as they are for one that does not.
    void namesThatReadLikeMarkupShowAsWritten()
    {
        const QDateTime start = QDateTime::currentDateTime();
        startCenter(QStringLiteral("markup.json"), start);
        struct Case
        {
            QStringList capabilities;
            QString body;
        };
        const Case cases[] = {
            {{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")},
             QStringLiteral("R&amp;D &lt;lab&gt;\nTom &amp; Jerry &lt;3 &quot;DVD&quot;")},
            {{QStringLiteral("body"), QStringLiteral("actions")}, QStringLiteral("R&D <lab>\nTom & Jerry <3 \"DVD\"")},
        };
        int n = 0;
        for (const Case &c : cases) {
            m_service.shown.clear();
            m_service.capabilities = c.capabilities;
            ++n;
            const ZRM_Event event = remindedEvent(QStringLiteral("EV-M%1").arg(n), QStringLiteral("Tom & Jerry <3 \"DVD\""),
                                                  start.addSecs(60 * n));
            QVERIFY(ZREventReminders::schedule(event, QStringLiteral("R&D <lab>")));
            ZRClock::setNow(start.addSecs(60 * n + 1));
            KAVLO_TRY_COMPARE(m_service.shown.size(), 1);
            QCOMPARE(m_service.shown.first().body, c.body);
        }
    }

    void dueReminderArrivesAndDeletedEventsReminderNever()
    {
        const QDateTime start = QDateTime::currentDateTime();
        ZRUserNotificationCenter &center = startCenter(QStringLiteral("due.json"), start);

        ZRData store(m_dir.path() + QStringLiteral("/data"));
        store.appData = std::make_shared<ZRM_Model>();
        store.setReminderWithdrawer([](const QStringList &ids) { ZREventReminders::withdraw(ids); });
        const auto kept = addEvent(store, QStringLiteral("EV-KEPT"), QStringLiteral("Service the boiler"),
                                   start.addSecs(60));
        const auto deleted = addEvent(store, QStringLiteral("EV-GONE"), QStringLiteral("Return the drill"),
                                      start.addSecs(30));
        QVERIFY(ZREventReminders::schedule(*kept, QStringLiteral("Boiler")));
        QVERIFY(ZREventReminders::schedule(*deleted, QStringLiteral("Drill")));

        // Nothing before its time (the centre checks every 20 ms).
        QTest::qWait(100);
        QVERIFY(m_service.shown.isEmpty());

        store.deleteEvent(deleted);
        QVERIFY(!ZREventReminders::scheduled(QStringLiteral("EV-GONE")));

        // Past both dates: the kept one comes, once; the deleted one's would have come first.
        ZRClock::setNow(start.addSecs(61));
        KAVLO_TRY_COMPARE(m_service.shown.size(), 1);
        QTest::qWait(100); // several check intervals: no second one
        QCOMPARE(m_service.shown.size(), 1);
        const FakeNotificationService::Shown &shown = m_service.shown.first();
        QCOMPARE(shown.summary, QStringLiteral("Dunmere Kavlo"));
        QCOMPARE(shown.body, QStringLiteral("Boiler\nService the boiler"));
        QVERIFY(!center.scheduledNotifications().size());
    }

    void rescheduledReminderComesOnceWithTheNewText()
    {
        const QDateTime start = QDateTime::currentDateTime();
        ZRUserNotificationCenter &center = startCenter(QStringLiteral("renamed.json"), start);

        ZRM_Event event = remindedEvent(QStringLiteral("EV-1"), QStringLiteral("Old name"), start.addSecs(60));
        ZREventReminders::schedule(event, QString());
        event.name = QStringLiteral("New name");
        ZREventReminders::reschedule(event, QString());
        QCOMPARE(center.scheduledNotifications().size(), 1);

        ZRClock::setNow(start.addSecs(61));
        KAVLO_TRY_COMPARE(m_service.shown.size(), 1);
        QTest::qWait(100); // several check intervals: the old text must not come as well
        QCOMPARE(m_service.bodies(), QStringList{QStringLiteral("New name")});
    }

    void aClickOnAShownReminderReachesTheProgram()
    {
        // The desktop reports the click by the id its Notify call gave; the reminder has long
        // left the delivered list by then.
        const QDateTime start = QDateTime::currentDateTime();
        ZRUserNotificationCenter &center = startCenter(QStringLiteral("clicked.json"), start);
        DroppingDelegate delegate(center);
        ZREventReminders::schedule(remindedEvent(QStringLiteral("EV-CLICK"), QStringLiteral("Service the boiler"),
                                                 start.addSecs(60)),
                                   QString());
        ZRClock::setNow(start.addSecs(61));
        KAVLO_TRY_COMPARE(m_service.shown.size(), 1);
        QVERIFY(center.deliveredNotifications().isEmpty());
        QVERIFY(m_service.shown.first().actions.contains(QStringLiteral("default")));

        // The service sends its clicks after its Notify reply, so the id is known by then.
        auto click = [this](uint id) {
            QVERIFY(sendFromService(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")}));
        };
        // Another program's notification clicked: not ours.
        click(77);
        QTest::qWait(50);
        QVERIFY(delegate.activated.isEmpty());
        click(1);
        KAVLO_TRY_COMPARE(delegate.activated, QStringList{QStringLiteral("EV-CLICK")});
        center.setDelegate(nullptr);
    }

    // A program left running for weeks shows reminder after reminder: each is remembered by its
    // desktop id only until the desktop closes it (dismissed, or cleared from its history), after
    // which no click on it can come. A click on that id later is not ours, while a reminder still
    // shown answers its click.
    void aReminderClosedByTheDesktopIsForgotten()
    {
        const QDateTime start = QDateTime::currentDateTime();
        ZRUserNotificationCenter &center = startCenter(QStringLiteral("closed.json"), start);
        DroppingDelegate delegate(center);
        for (int n = 1; n <= 2; ++n)
            ZREventReminders::schedule(remindedEvent(QStringLiteral("EV-%1").arg(n), QStringLiteral("Event %1").arg(n),
                                                     start.addSecs(60 * n)),
                                       QString());
        ZRClock::setNow(start.addSecs(121));
        KAVLO_TRY_COMPARE(m_service.shown.size(), 2);

        QVERIFY(sendFromService(QStringLiteral("NotificationClosed"), {uint(1), uint(2)})); // dismissed by the user
        QVERIFY(sendFromService(QStringLiteral("ActionInvoked"), {uint(1), QStringLiteral("default")}));
        QVERIFY(sendFromService(QStringLiteral("ActionInvoked"), {uint(2), QStringLiteral("default")}));
        KAVLO_TRY_COMPARE(delegate.activated, QStringList{QStringLiteral("EV-2")});
        QTest::qWait(50);
        QCOMPARE(delegate.activated, QStringList{QStringLiteral("EV-2")});
        center.setDelegate(nullptr);
    }
};

KAVLO_TEST_GUILESS_MAIN(ReminderDeliveryTest)
#include "tst_ReminderDelivery.moc"
