#include "Desktop/ZREventReminders.h"

#include "Model/ZRClock.h"

#include <spdlog/spdlog.h>

#include <QHash>
#include <QSet>

namespace {

ZRUserNotificationCenter *g_center = nullptr;

// Whether a waiting reminder no longer matches its event's moment, repetition or name. The item's
// name is left out: reminders keep the subtitle they were given. Compared to the second, as the
// reminder file keeps no more.
bool differsFromEvent(const ZRUserNotification &waiting, const ZRM_Event &event)
{
    const ZRUserNotification wanted = ZREventReminders::reminderFor(event, QString());
    return !event.date.isValid() || waiting.seriesStart.toSecsSinceEpoch() != event.date.toSecsSinceEpoch()
           || waiting.deliveryRepeatMonths != wanted.deliveryRepeatMonths
           || waiting.informativeText != wanted.informativeText;
}

// Whether the event's reminder is given once (the event does not repeat, or its period is none of
// the four and gives no interval) and its moment has passed: it was given already, or was due
// before the event came in, and is not given again.
bool givenOnceAndPassed(const ZRM_Event &event, const QDateTime &now)
{
    const bool repeating = event.repeats && ZREventReminders::repeatMonthsForPeriod(event.repeatPeriod.toInt()) > 0;
    return !repeating && event.date <= now;
}

} // namespace

QString ZREventReminders::reminderTitle()
{
    return QStringLiteral("Dunmere Kavlo");
}

int ZREventReminders::repeatMonthsForPeriod(qint64 period)
{
    switch (period) {
    case 0:
        return 1;
    case 1:
        return 12;
    case 2:
        return 6;
    case 3:
        return 3;
    default:
        return 0;
    }
}

ZRUserNotification ZREventReminders::reminderFor(const ZRM_Event &event, const QString &itemName)
{
    ZRUserNotification reminder;
    reminder.identifier = event.ID;
    reminder.title = reminderTitle();
    reminder.subtitle = itemName;
    reminder.informativeText = event.name;
    reminder.deliveryRepeatMonths = event.repeats ? repeatMonthsForPeriod(event.repeatPeriod.toInt()) : 0;
    // A repeating series begun in the past comes next at its next date, not at once.
    reminder.seriesStart = event.date;
    reminder.deliveryDate = ZRUserNotificationCenter::nextDeliveryAfter(event.date, reminder.deliveryRepeatMonths,
                                                                        ZRClock::now());
    reminder.soundName = QStringLiteral("default");
    reminder.showsButtons = true;
    return reminder;
}

ZRUserNotificationCenter &ZREventReminders::center()
{
    return g_center ? *g_center : ZRUserNotificationCenter::defaultUserNotificationCenter();
}

void ZREventReminders::setCenter(ZRUserNotificationCenter *center)
{
    g_center = center;
}

bool ZREventReminders::schedule(const ZRM_Event &event, const QString &itemName)
{
    if (event.ID.isEmpty())
        return false;
    withdraw(event.ID);
    if (!event.createNotification || !event.date.isValid())
        return false;
    const ZRUserNotification reminder = reminderFor(event, itemName);
    center().scheduleNotification(reminder);
    // When it comes: a repeating series begun long ago comes next at its next date.
    spdlog::info("Reminder scheduled for event {} at {}", event.ID.toStdString(),
                 reminder.deliveryDate.toString(Qt::ISODate).toStdString());
    return true;
}

void ZREventReminders::withdraw(const QString &eventID)
{
    if (eventID.isEmpty())
        return;
    ZRUserNotificationCenter &c = center();
    // Every one of that ID: a reminder file written by an older run may hold more than one.
    while (scheduled(eventID)) {
        ZRUserNotification gone;
        gone.identifier = eventID;
        c.removeScheduledNotification(gone);
        spdlog::info("Reminder withdrawn for event {}", eventID.toStdString());
    }
}

void ZREventReminders::withdraw(const QStringList &eventIDs)
{
    const ZRUserNotificationCenter::StoreBatch batch(center());
    for (const QString &eventID : eventIDs)
        withdraw(eventID);
}

std::optional<ZRUserNotification> ZREventReminders::scheduled(const QString &eventID)
{
    for (const ZRUserNotification &n : center().scheduledNotifications())
        if (n.identifier == eventID)
            return n;
    return std::nullopt;
}

int ZREventReminders::reconcile(const ZRRecordList<ZRM_Event> &events,
                                const std::function<QString(const QString &)> &itemName)
{
    const ZRUserNotificationCenter::StoreBatch batch(center());
    QHash<QString, ZRM_EventPtr> byID;
    for (const ZRM_EventPtr &event : events)
        if (event && !event->ID.isEmpty())
            byID.insert(event->ID, event);
    int changed = 0;
    QSet<QString> scheduledIDs;
    const QDateTime now = ZRClock::now();
    QSet<QString> withdrawnIDs;
    for (const ZRUserNotification &n : center().scheduledNotifications()) {
        if (withdrawnIDs.contains(n.identifier))
            continue; // went with an earlier one of its event
        const ZRM_EventPtr event = byID.value(n.identifier);
        if (!event || !event->createNotification) {
            withdraw(n.identifier);
            withdrawnIDs.insert(n.identifier);
            ++changed;
        } else if (differsFromEvent(n, *event)) {
            // Changed elsewhere: scheduled afresh below while still to come; gone for good when
            // a one-time event now lies in the past. A fitting one of the same event kept before
            // (a reminder file of an older run may hold two) goes too, and comes back below.
            withdraw(n.identifier);
            withdrawnIDs.insert(n.identifier);
            if (scheduledIDs.remove(n.identifier) || !event->date.isValid() || givenOnceAndPassed(*event, now))
                ++changed;
        } else if (scheduledIDs.contains(n.identifier)) {
            // A second fitting one: one of them goes.
            center().removeScheduledNotification(n);
            ++changed;
        } else {
            scheduledIDs.insert(n.identifier);
        }
    }
    for (const ZRM_EventPtr &event : std::as_const(byID)) {
        if (!event->createNotification || !event->date.isValid() || scheduledIDs.contains(event->ID))
            continue;
        if (givenOnceAndPassed(*event, now))
            continue;
        schedule(*event, itemName ? itemName(event->itemID) : QString());
        ++changed;
    }
    return changed;
}
