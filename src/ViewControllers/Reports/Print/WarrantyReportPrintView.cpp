/*
 * Builds the warranty table from copies of the filtered items. The constructor drops copies
 * without a warranty term or on the other side of the expiry choice, and stores the computed
 * expiry, expired flag and value on each copy it keeps. After sorting, it turns each record into a
 * row through the text helpers, sums the values and hands both to finish. The sorting and place
 * helpers work on any report copies and need nothing from the report class.
 */
#include "ViewControllers/Reports/Print/WarrantyReportPrintView.h"

#include "Model/ZRData.h"
#include "Model/ZRMoney.h"
#include "Model/ZRStringUtilities.h"

#include <QLocale>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace zrreport {

void sortCopies(QList<QV_InventoryItemExPtr> &copies, ZRReportSortBy sortBy, bool ascending)
{
    std::stable_sort(copies.begin(), copies.end(), [&](const QV_InventoryItemExPtr &a, const QV_InventoryItemExPtr &b) {
        const QString &ka = sortKey(*a, sortBy);
        const QString &kb = sortKey(*b, sortBy);
        // Tested before the direction is applied, so descending order does not bring empty keys to
        // the front. Two empty keys compare as equal.
        if (ka.isEmpty() || kb.isEmpty())
            return !ka.isEmpty() && kb.isEmpty();
        const int order = zrstring::compareNames(ka, kb);
        // Both directions stay strict: negating the ascending test would call equal names ordered
        // and break what the sort requires.
        return ascending ? order < 0 : order > 0;
    });
}

QString placeText(const QV_InventoryItemEx &item, bool includeLocation, bool includeRoom)
{
    const QString location = includeLocation ? item.LocationName : QString();
    const QString room = includeRoom ? item.RoomName : QString();
    if (!location.isEmpty() && !room.isEmpty())
        return QStringLiteral("%1 @ %2").arg(zrreport::directionIsolated(room), zrreport::directionIsolated(location));
    return room.isEmpty() ? location : room;
}

} // namespace zrreport

namespace {

// Takes its own copy of the titles and the flag as an argument, because it runs for the base
// class's constructor, before m_options is set.
ZRReportTitles withSuffix(ZRReportTitles titles, bool includeExpired)
{
    titles.subTitle = WarrantyReportPrintView::subtitleFor(titles.subTitle, includeExpired);
    return titles;
}

} // namespace

WarrantyReportPrintView::WarrantyReportPrintView(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                                                 const ZRReportFilter &filter, const ZRWarrantyReportOptions &options)
    : ZRTableReportPrintView(Variant::Warranty, paper, withSuffix(titles, options.includeExpired), filter,
                             options.columns),
      m_options(options)
{
    ZRMoneySum total;
    {
        // Held only while the store is read; sorting and row building use m_records after its
        // release. Without a model the list stays empty and finish still runs.
        QMutexLocker locker(&store.storeLock());
        const ZRM_Model *model = store.appData.get();
        if (model) {
            const zrreport::NewestValues values(model);
            for (const QV_InventoryItemExPtr &copy : zrreport::filteredCopies(store, model->assetscat, filter)) {
                if (zrreport::warrantyMonths(*copy) < 1)
                    continue;
                copy->expireTS = zrreport::warrantyExpiry(*copy);
                copy->expired = zrreport::warrantyExpired(copy->expireTS);
                // Keeps one side only: with includeExpired false an ended warranty is skipped,
                // with true a running one.
                if (copy->expired != options.includeExpired)
                    continue;
                copy->purchasePrice = values.itemValue(*copy);
                m_records.append(copy);
            }
        }
    }
    zrreport::sortCopies(m_records, options.firstSortBy, options.isAscending);

    QList<ZRTableReportRow> rows;
    for (const QV_InventoryItemExPtr &record : std::as_const(m_records)) {
        ZRTableReportRow row;
        row.name = shownName(*record);
        row.detail = warrantyText(*record);
        // The 1 counts the hyphen, so issuer and contract need two characters between them: "A"
        // gives 2 and no rule, "AB" gives 3.
        row.detailRule = (record->warrantyIssuer + record->warrantyContract).size() + 1 >= 3;
        row.place = zrreport::placeText(*record, options.columns.includeLocation, options.columns.includeRoom);
        row.serialNumber = record->serialNumber;
        if (record->expireTS.isValid())
            row.valueText = QLocale().toString(record->expireTS.toLocalTime().date(), QStringLiteral("MMM dd, yyyy"));
        // Only a value above half a unit counts: none, nothing, a credit or a token value is
        // left out of the total.
        if (const double value = record->purchasePrice.toDouble(); value > 0.5)
            total += value;
        rows.append(std::move(row));
    }
    finish(std::move(rows), total.total());
}

QString WarrantyReportPrintView::subtitleFor(const QString &subtitle, bool includeExpired)
{
    return (includeExpired ? QStringLiteral("%1 - expired warranty") : QStringLiteral("%1 - valid warranty"))
        .arg(subtitle);
}

QString WarrantyReportPrintView::shownName(const QV_InventoryItem &item)
{
    const bool cut = item.Name.size() >= 71;
    QString name = zrreport::directionIsolated(cut ? zrstring::leftWhole(item.Name, 70) : item.Name);
    if (cut)
        name += QStringLiteral(" ...");
    // Read as a whole number; a huge real is held before the conversion.
    const double quantity = std::floor(std::min(item.quantity.toDouble(), 1e15));
    // 1.9 rounds down to 1 and shows no count, 2.9 shows (x2). Passing both texts to one arg call
    // keeps a "%2" inside a name from being replaced.
    if (quantity >= 2)
        name = QStringLiteral("%1 (x%2)").arg(name, QString::number(static_cast<qint64>(quantity)));
    return name;
}

QString WarrantyReportPrintView::warrantyText(const QV_InventoryItem &item)
{
    // Measured before isolation, so only issuer, hyphen and contract count: 140 stay whole, 141
    // are cut. The cut can fall in either part, so the shortened text is isolated as one piece.
    const QString text = QStringLiteral("%1-%2").arg(item.warrantyIssuer, item.warrantyContract);
    if (text.size() >= 141)
        return zrreport::directionIsolated(zrstring::leftWhole(text, 140)) + QStringLiteral(" ...");
    return QStringLiteral("%1-%2").arg(zrreport::directionIsolated(item.warrantyIssuer),
                                       zrreport::directionIsolated(item.warrantyContract));
}
