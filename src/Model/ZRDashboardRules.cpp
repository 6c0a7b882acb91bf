#include "Model/ZRDashboardRules.h"

#include "Model/ZRDateUtilities.h"
#include "Model/ZRMoney.h"
#include "Model/ZRReportPageModel.h"


#include <algorithm>

namespace zrdashboard {

Totals totalValue(const ZRM_Model *model)
{
    Totals totals;
    if (!model)
        return totals;
    // The reports' and the organiser screens' rule and sum, so every screen shows one total.
    const zrreport::NewestValues newest(model);
    ZRMoneySum sum;
    for (const auto &item : model->assetscat)
        if (item)
            sum += newest.itemValue(*item);
    totals.totalAssets = sum.total();
    totals.totalItems = int(model->assetscat.size());
    return totals;
}

QDateTime warrantyExpiry(const QV_InventoryItem &item)
{
    // One reading of the term for the dashboard and the reports (a term from a data file or the
    // phone beyond any date held, never wrapped round to a few months).
    return zrreport::warrantyExpiry(item);
}

QString warrantyInfoText(const QString &issuer, const QString &contract)
{
    if (!issuer.isEmpty() && !contract.isEmpty())
        return QStringLiteral("%1 - %2").arg(issuer, contract);
    return issuer.isEmpty() ? contract : issuer;
}

QList<ExpireWarrantyClass> expiringWarranties(const ZRRecordList<QV_InventoryItem> &items, const QDateTime &now,
                                              int days)
{
    QList<ExpireWarrantyClass> rows;
    const QDateTime end = now.addSecs(qint64(days) * 86400);
    // Calendar days first, a day of margin either side: the exact moments (and their time-zone
    // conversions) only for the few items that can be in the window.
    const QDate firstDay = now.toLocalTime().date().addDays(-1);
    const QDate lastDay = end.toLocalTime().date().addDays(1);
    for (const auto &item : items) {
        if (!item)
            continue;
        const int months = zrreport::warrantyMonths(*item);
        if (months <= 0 || !item->purchaseTS.isValid())
            continue;
        const QDate bought = item->purchaseTS.toLocalTime().date();
        const QDate roughEnd = QDate(bought.year(), bought.month(), 1).addMonths(months);
        if (roughEnd.addMonths(1) < firstDay || roughEnd > lastDay)
            continue;
        const QDateTime expiry = warrantyExpiry(*item);
        if (!expiry.isValid() || expiry <= now || !zrdate::isBetweenDates(expiry, now, end))
            continue;
        rows.append(ExpireWarrantyClass{expiry, item->ID, item->Name, item->desc, item->PrimaryDocumentID,
                                        warrantyInfoText(item->warrantyIssuer, item->warrantyContract)});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ExpireWarrantyClass &a, const ExpireWarrantyClass &b) { return a.expireTS < b.expireTS; });
    return rows;
}

void sortEventsByNextDate(ZRRecordList<ZRM_Event> &events)
{
    for (const auto &event : events)
        if (event)
            event->nextDate = event->GetNextEventInstance();
    const auto key = [](const ZRM_EventPtr &event) { return event ? event->nextDate : QDateTime(); };
    std::stable_sort(events.begin(), events.end(), [&key](const ZRM_EventPtr &a, const ZRM_EventPtr &b) {
        const QDateTime left = key(a);
        const QDateTime right = key(b);
        if (!left.isValid() || !right.isValid())
            return !left.isValid() && right.isValid();
        return left < right;
    });
}

ZRRecordList<ZRM_Event> unacknowledgedEvents(const ZRRecordList<ZRM_Event> &events)
{
    ZRRecordList<ZRM_Event> shown;
    shown.makePresent();
    // A repeating event offers no acknowledgement to take back: one acknowledged before it was
    // made to repeat would otherwise stay hidden for good.
    for (const auto &event : events)
        if (event && (!event->acked || event->repeats))
            shown.append(event);
    return shown;
}

QString eventNameLine(const QString &eventName, const QString &itemName)
{
    if (itemName.isEmpty())
        return eventName;
    return QStringLiteral("%1 (%2)").arg(eventName, itemName);
}

EventNameTone eventNameTone(bool acked, const QDateTime &date, const QDateTime &now)
{
    const bool past = date.isValid() && date < now;
    if (!past)
        return EventNameTone::Normal;
    return acked ? EventNameTone::AckedPast : EventNameTone::Overdue;
}

QDateTime eventDatePasses(const ZRM_Event &event)
{
    if (!event.date.isValid() || event.createNotification)
        return event.date;
    return zrdate::localDateTime(event.date.toLocalTime().date().addDays(1));
}

QDateTime nextEventToneChange(const ZRRecordList<ZRM_Event> &events, const QDateTime &now)
{
    QDateTime next;
    for (const auto &event : events) {
        // Only a one-time event with a date is toned; a repeating one shows no tone.
        if (!event || event->repeats)
            continue;
        const QDateTime passes = eventDatePasses(*event);
        if (!passes.isValid() || !(passes >= now))
            continue;
        if (!next.isValid() || passes < next)
            next = passes;
    }
    return next;
}

} // namespace zrdashboard
