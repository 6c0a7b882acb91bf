#pragma once
// The reminders of events, one at most per event, known by the event's ID. Whoever saves an
// event calls schedule() once the save has succeeded; whoever deletes one calls withdraw(). The
// reminders themselves are kept and delivered by the user-notification centre (by default the
// program's own one).
//
//   ZREventReminders::schedule(*event, itemName);   // new, changed, or turned off
//   ZREventReminders::withdraw(event->ID);          // the event is gone

#include "Desktop/ZRUserNotificationCenter.h"
#include "Model/ZRM_ActivityRecords.h"
#include "Model/ZRValueTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZREventReminders
{
public:
    // The title every reminder carries.
    static QString reminderTitle();
    // Months between two deliveries for a repeat period (0 monthly, 1 yearly, 2 every six months,
    // 3 quarterly); 0 for anything else.
    static int repeatMonthsForPeriod(qint64 period);

    // The reminder an event gets: due at the event's stored date (its first date with the
    // reminder's time of day), the item's name as subtitle (none when empty), the event's name as
    // text, repeating by the event's period when it repeats.
    static ZRUserNotification reminderFor(const ZRM_Event &event, const QString &itemName);

    // Replaces the event's scheduled reminder by the one for its present state, or, when the
    // event has no reminder (or no date), withdraws it. Returns whether one is scheduled now.
    static bool schedule(const ZRM_Event &event, const QString &itemName);
    // The same as schedule(): named for callers that change an event that already has one.
    static bool reschedule(const ZRM_Event &event, const QString &itemName) { return schedule(event, itemName); }
    // Removes the event's scheduled reminder; nothing when it has none.
    static void withdraw(const QString &eventID);
    // Removes the reminders of all these events with one write of the reminder file.
    static void withdraw(const QStringList &eventIDs);
    // The event's scheduled reminder, if any.
    static std::optional<ZRUserNotification> scheduled(const QString &eventID);

    // Brings the scheduled reminders in line with a data set that came in whole (loaded,
    // restored, synced): withdraws those of events that are gone or have their reminder off,
    // schedules afresh those whose event's date, repetition or name changed, and schedules one
    // for every event with its reminder on that has none and is still to come (a reminder given
    // once, of an event that does not repeat or whose period gives no interval, is not given again
    // once its moment has passed); an event left with two keeps one.
    // `itemName` names an item by its ID.
    // Returns how many reminders changed.
    static int reconcile(const ZRRecordList<ZRM_Event> &events, const std::function<QString(const QString &)> &itemName);

    // The centre the reminders go to; the default one unless a test gives its own (null: back
    // to the default).
    static ZRUserNotificationCenter &center();
    static void setCenter(ZRUserNotificationCenter *center);
};
