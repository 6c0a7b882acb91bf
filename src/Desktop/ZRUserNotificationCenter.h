#pragma once
// Event reminders on the desktop: notifications are scheduled here, kept across runs, and shown
// through the freedesktop notification service (over D-Bus) when they fall due while the program
// runs; one that fell due while it was closed is shown at the next start. Without a notification
// service they are dropped quietly.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

struct ZRUserNotification
{
    QString identifier;            // the event's ID
    QString title;
    QString subtitle;
    QString informativeText;
    QDateTime deliveryDate;        // when it is due
    int deliveryRepeatMonths = 0;  // repeat interval in months; 0 = once
    QString soundName;
    bool showsButtons = false;
    QDateTime actualDeliveryDate;  // set when delivered
    QDateTime seriesStart;         // first date of a repeating series; the center sets it to the
                                   // delivery date when scheduled or read back without one

    bool operator==(const ZRUserNotification &) const = default;
};

class ZRUserNotificationCenterDelegate
{
public:
    virtual ~ZRUserNotificationCenterDelegate() = default;
    // Whether a notification is shown also while the program is in front.
    virtual bool shouldPresentNotification(const ZRUserNotification &) { return false; }
    virtual void didDeliverNotification(const ZRUserNotification &) {}
    virtual void didActivateNotification(const ZRUserNotification &) {}
};

class ZRUserNotificationCenter : public QObject
{
    Q_OBJECT

public:
    // Shows one notification on the desktop.
    using Presenter = std::function<void(const ZRUserNotification &)>;

    static ZRUserNotificationCenter &defaultUserNotificationCenter();

    // `storePath`: the file that keeps the scheduled notifications across runs.
    explicit ZRUserNotificationCenter(const QString &storePath, QObject *parent = nullptr);
    ~ZRUserNotificationCenter() override;

    void setDelegate(ZRUserNotificationCenterDelegate *delegate) { m_delegate = delegate; }
    ZRUserNotificationCenterDelegate *delegate() const { return m_delegate; }
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    QList<ZRUserNotification> scheduledNotifications() const { return m_scheduled; }
    QList<ZRUserNotification> deliveredNotifications() const { return m_delivered; }

    void scheduleNotification(const ZRUserNotification &notification);
    // Removes the scheduled notification with that notification's identifier.
    void removeScheduledNotification(const ZRUserNotification &notification);
    // Shows a notification at once.
    void deliverNotification(const ZRUserNotification &notification);
    void removeDeliveredNotification(const ZRUserNotification &notification);
    void removeAllDeliveredNotifications() { m_delivered.clear(); }

    // Delivers every scheduled notification that is due by ZRClock::now(), in the system's zone of
    // the moment; repeating ones move to their next date after now, and one that waits more than a
    // step beyond that (the clock was set back) comes back to it. Runs on a timer; callable directly.
    void deliverDueNotifications();

    // How often due dates are checked (a reminder is at most this late); 30 seconds unless set.
    void setCheckInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    int checkInterval() const { return m_timer.interval(); }

    // The first date of a repeating series after `now` (the date itself when it lies ahead);
    // invalid when the calendar (years 1 to 9999) holds none.
    static QDateTime nextDeliveryAfter(const QDateTime &date, int repeatMonths, const QDateTime &now);

    // The desktop's notification service, as the default presenter uses it.
    static void presentOnDesktop(const ZRUserNotification &notification);

    // While one lives, the scheduled notifications are not written to the store at each change
    // but once, when the last one ends: a data set's worth of reminders is one write, not one
    // write of the whole list for each reminder.
    class StoreBatch
    {
    public:
        explicit StoreBatch(ZRUserNotificationCenter &center);
        ~StoreBatch();
        StoreBatch(const StoreBatch &) = delete;
        StoreBatch &operator=(const StoreBatch &) = delete;

    private:
        ZRUserNotificationCenter &m_center;
    };

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void load();
    void store() const;
    void armTimer();
    void activated(const ZRUserNotification &notification);
    // The Notify call of presentOnDesktop, once the service has said whether it reads markup.
    static void notify(const ZRUserNotification &notification, bool markupInBody);

    QString m_storePath;
    ZRUserNotificationCenterDelegate *m_delegate = nullptr;
    Presenter m_presenter;
    QList<ZRUserNotification> m_scheduled;
    QList<ZRUserNotification> m_delivered;
    QTimer m_timer;
    int m_storeBatches = 0;
    mutable bool m_storeHeld = false;
};
