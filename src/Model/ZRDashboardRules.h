#pragma once
// The dashboard's rules with no widget in them: the total value of the inventory, the window of
// expiring warranties, the order and look of the events list. The dashboard screen and its
// benchmark call these; the tests run them at fixed dates.

#include "Model/ZRM_Model.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zrdashboard {

struct Totals
{
    double totalAssets = 0;
    int totalItems = 0;
};

// Every item counts with its purchase price (none counts 0), replaced by its value in the newest
// snapshot where that snapshot holds one. Values of items no longer in the store are ignored.
Totals totalValue(const ZRM_Model *model);

// One row of the expiring-warranties list.
struct ExpireWarrantyClass
{
    QDateTime expireTS;
    QString inventoryID;
    QString inventoryName;
    QString inventoryDescription;
    QString inventoryPhoto; // the item's primary document ID
    QString warrantyInfo;
};

// The day the item's warranty ends (its purchase date moved on by the warranty's months, clamped
// to the month's last day, at 00:00); invalid for no purchase date or no positive term.
QDateTime warrantyExpiry(const QV_InventoryItem &item);

// "issuer - contract"; either alone when the other is missing, empty for neither.
QString warrantyInfoText(const QString &issuer, const QString &contract);

// The items whose warranty ends after `now` and no later than `days` × 24 hours from it, earliest
// first (items of the same end keep their store order).
QList<ExpireWarrantyClass> expiringWarranties(const ZRRecordList<QV_InventoryItem> &items, const QDateTime &now,
                                              int days);

// Sets every event's next date and sorts the list itself by it, soonest first (events without a
// date first, ties kept in their order). The store saves this order next.
void sortEventsByNextDate(ZRRecordList<ZRM_Event> &events);

// The events not acknowledged, in list order. Repeating events are always among them: they have
// no acknowledge button.
ZRRecordList<ZRM_Event> unacknowledgedEvents(const ZRRecordList<ZRM_Event> &events);

// "Service (Boiler)" when the item is known and named, else the event's name alone.
QString eventNameLine(const QString &eventName, const QString &itemName);

// The colour of a one-time event's name.
enum class EventNameTone {
    AckedPast,   // light grey
    Normal,      // dark grey
    Overdue,     // red: not acknowledged and its date has passed
};
EventNameTone eventNameTone(bool acked, const QDateTime &date, const QDateTime &now);

// When an event's date has passed: with a reminder, at its time of day; without one the event
// has only its day (stored at midnight), which passes when the next day begins. Invalid for an
// event without a date.
QDateTime eventDatePasses(const ZRM_Event &event);

// The first moment after `now` at which the tone of one of these events changes, as a one-time
// event's date passes; invalid when none lies ahead. The list shows that change when it comes.
QDateTime nextEventToneChange(const ZRRecordList<ZRM_Event> &events, const QDateTime &now);

} // namespace zrdashboard
