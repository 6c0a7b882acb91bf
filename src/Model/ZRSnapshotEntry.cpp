/*
 * Turns a data set's tracked items into editable rows, adds up what the rows make of the total,
 * and writes them back as a snapshot with one record per row. Rows come either from the previous
 * snapshot with depreciation applied or from the snapshot being edited. Writing works out the
 * total against the old records first, refuses a taken period or an infinite total, and only then
 * changes the store. Items and records are matched by ID alone, so rows, snapshots and the data
 * set meet only through that key. A period is a year and month pair, which a written snapshot and
 * its records share.
 */
#include "Model/ZRSnapshotEntry.h"

#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRM_Model.h"
#include "Model/ZRMoney.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zrsnapshot {

namespace {

// The first entry with the ID wins, so a later duplicate is never read. The pointer belongs to the
// snapshot's list and must not be used after that list is replaced.
const ZRM_CategoryLog *recordFor(const ZRM_ZRLog &snapshot, const QString &itemID)
{
    for (const auto &record : snapshot.assetLogs)
        if (record && record->categoryID == itemID)
            return record.get();
    return nullptr;
}

// Whole units as a 32-bit integer, truncated toward zero and saturated.
qint32 wholeUnits(double value)
{
    // NaN fails both range comparisons below and would reach the integer cast, whose result is
    // then undefined.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // Clamping comes before the cast for the same reason: 3,000,000,000 becomes 2,147,483,647.
    if (truncated >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (truncated <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(truncated);
}

// Holds tracked and untracked items alike, which lets callers tell an item that is merely unlisted
// from one that was deleted.
QSet<QString> itemIDs(const ZRM_Model *model)
{
    QSet<QString> IDs;
    if (model)
        for (const auto &item : model->assetscat)
            if (item)
                IDs.insert(item->ID);
    return IDs;
}

// `self` is left out by address, so a snapshot never blocks its own period; with a null `self`,
// every snapshot counts.
bool periodTakenByAnother(const ZRM_Model *model, const ZRM_ZRLog *self, int year, int month)
{
    if (!model)
        return false;
    for (const auto &other : model->zrLogArray)
        if (other && other.get() != self && other->year.toInt() == year && other->month.toInt() == month)
            return true;
    return false;
}

} // namespace

QList<QV_InventoryItemPtr> trackedItems(const ZRM_Model *model)
{
    QList<QV_InventoryItemPtr> items;
    if (!model)
        return items;
    for (const auto &item : model->assetscat)
        if (item && item->trackValues)
            items.append(item);
    return items;
}

QList<EntryCategoryValue> proposedRows(const ZRM_Model *model, const ZRM_ZRLog *previous, const QDate &today)
{
    QList<EntryCategoryValue> rows;
    const QDateTime now = zrdate::localDateTime(today);
    for (const auto &item : trackedItems(model)) {
        if (!previous) {
            rows.append(EntryCategoryValue(item->Name, item->purchasePrice.toDouble(), true, item->ID));
            continue;
        }
        const ZRM_CategoryLog *record = recordFor(*previous, item->ID);
        // An existing record wins even when its value is 0; the purchase price stands in only when
        // there is no record.
        double value = record ? record->value.toDouble() : item->purchasePrice.toDouble();
        bool prePopulated = true;
        const double rate = item->depreciationRate.toDouble();
        if (item->isDepreciable && rate != 0) {
            const QDateTime since = zrdate::dateWithYear(int(previous->year.toInt()), int(previous->month.toInt()));
            const int months = zrdate::monthsAfterDate(now, since);
            // Linear, not compounding: 1200 at a rate of 0.1 over 6 months loses 6 / 12 * 0.1 *
            // 1200 = 60 and is proposed as 1140.
            const double depreciation = months / 12.0 * rate * value;
            // As the row shows it: the total is then the sum of the rows shown, to the cent.
            value = std::max(0.0, zrmoney::inWholeCents(value - depreciation));
            // Judged on the raw loss, before rounding and the floor at 0: a loss of 0.80 keeps the
            // row pre-filled although its value changed, a loss of 60 does not.
            prePopulated = wholeUnits(depreciation) == 0;
        }
        rows.append(EntryCategoryValue(item->Name, value, prePopulated, item->ID));
    }
    return rows;
}

QList<EntryCategoryValue> rowsOfSnapshot(const ZRM_Model *model, const ZRM_ZRLog &snapshot)
{
    QList<EntryCategoryValue> rows;
    for (const auto &item : trackedItems(model)) {
        // The foreign value and rate travel with the row although it is not marked as foreign,
        // because writing copies them back from the row; dropping them here would erase them on
        // save.
        const ZRM_CategoryLog *record = recordFor(snapshot, item->ID);
        if (record)
            rows.append(EntryCategoryValue(item->Name, record->value.toDouble(), false, item->ID, false, QString(),
                                           record->foreignValue, record->exchangeRate));
        else
            rows.append(EntryCategoryValue(item->Name, 0, false, item->ID));
    }
    return rows;
}

double totalOfNewSnapshot(const ZRM_Model *model, const QList<EntryCategoryValue> &rows)
{
    // Each item as the dashboard will count it once the snapshot is the newest: its row's value
    // (the first row of its ID, as the snapshot's first entry will be read), else its price.
    QHash<QString, double> rowValues;
    // Inserting without this check would let a later row of the same ID replace the first.
    for (const auto &row : rows)
        if (!rowValues.contains(row.categoryID))
            rowValues.insert(row.categoryID, row.categoryValue);
    ZRMoneySum total;
    // Walks the items, not the rows, so untracked items count too and a row whose item is gone
    // adds nothing. With A priced 100 but entered as 80, and B untracked at 50, the total is 130.
    if (model)
        for (const auto &item : model->assetscat)
            if (item)
                total += rowValues.value(item->ID, item->purchasePrice.toDouble());
    return total.total();
}

double totalOfEditedSnapshot(const ZRM_Model *model, const ZRM_ZRLog &snapshot,
                             const QList<EntryCategoryValue> &rows)
{
    const QSet<QString> existing = itemIDs(model);
    QSet<QString> listed;
    for (const auto &row : rows)
        listed.insert(row.categoryID);
    ZRMoneySum total;
    // Without a stored total, the sum of the records is the starting point.
    if (snapshot.assets.isNull()) {
        for (const auto &record : snapshot.assetLogs)
            if (record)
                total += record->value.toDouble();
    } else {
        total += snapshot.assets.toDouble();
    }
    // Only the difference is added: a stored total of 1000 with one row raised from 200 to 250
    // becomes 1050.
    for (const auto &row : rows) {
        const ZRM_CategoryLog *record = recordFor(snapshot, row.categoryID);
        total += row.categoryValue - (record ? record->value.toDouble() : 0.0);
    }
    // Listed items are skipped because the loop above has already settled them; a deleted item's
    // 50 would bring that 1050 down to 1000.
    for (const auto &record : snapshot.assetLogs)
        if (record && !listed.contains(record->categoryID) && !existing.contains(record->categoryID))
            total += -record->value.toDouble();
    return total.total();
}

qint64 daysFromStart(const QDate &startDate, int year, int month)
{
    // An invalid date on either side, such as month 13, gives 0.
    return startDate.daysTo(QDate(year, month, 1));
}

std::optional<double> readTypedValue(const QString &text, const QLocale &locale)
{
    return zrnumbers::parseMoney(text.trimmed(), locale);
}

bool keepsProposedLook(double typed, double previous)
{
    // 12.10 and 12.90 agree, 12.99 and 13.00 do not.
    return wholeUnits(typed) == wholeUnits(previous);
}

QString duplicatePeriodMessage()
{
    return zrText("ERROR: A total value record for this period already exists.");
}

QString totalTooLargeMessage()
{
    return zrText("ERROR: The total of these values is too large to be stored.");
}

ZRM_ZRLogPtr snapshotInDataSet(const ZRM_Model *model, const ZRM_ZRLogPtr &snapshot)
{
    if (!model || !snapshot)
        return nullptr;
    // The snapshot itself is looked for before its period, so a different one sharing that period
    // is not returned in its place.
    if (model->zrLogArray.contains(snapshot))
        return snapshot;
    for (const auto &other : model->zrLogArray)
        if (other && other->year.toInt() == snapshot->year.toInt() && other->month.toInt() == snapshot->month.toInt())
            return other;
    return nullptr;
}

QString snapshotGoneMessage()
{
    return zrText("ERROR: This value record has been deleted; the changes cannot be saved.");
}

std::optional<QString> writeSnapshot(ZRData &store, ZRM_ZRLogPtr &snapshot, int year, int month,
                                     const QString &note, const QList<EntryCategoryValue> &rows)
{
    const ZRM_Model *model = store.appData.get();
    // An unchanged period is not checked, so a snapshot that already shares its period with
    // another can still be saved.
    const bool periodChanged = !snapshot || snapshot->year.toInt() != year || snapshot->month.toInt() != month;
    if (periodChanged && periodTakenByAnother(model, snapshot.get(), year, month))
        return duplicatePeriodMessage();

    // Must run before the records are replaced below, since an edited total is measured against
    // the old ones.
    double assets = 0;
    double liabilities = 0;
    if (snapshot) {
        assets = totalOfEditedSnapshot(model, *snapshot, rows);
        // Liabilities of a snapshot made elsewhere stay; the editor itself records none.
        liabilities = snapshot->liabilities.toDouble();
    } else {
        assets = totalOfNewSnapshot(model, rows);
    }
    // The data file holds no infinity: such a total would refuse every later save.
    if (!std::isfinite(assets) || !std::isfinite(assets - liabilities))
        return totalTooLargeMessage();
    // Past the last refusal, so a refused save leaves no empty snapshot behind. The caller's
    // pointer receives the new one, and the next save edits it in place.
    if (!snapshot) {
        // A data set read from a file without a snapshot list starts one with its first snapshot:
        // the store keeps nothing in a list that is not there.
        if (store.appData && store.appData->zrLogArray.isNull())
            store.appData->zrLogArray.makePresent();
        snapshot = store.insertNewZRLog();
    }

    snapshot->note = note;
    snapshot->month = month;
    snapshot->year = year;
    snapshot->TS = daysFromStart(store.startDate.date(), year, month);
    snapshot->assets = assets;
    snapshot->liabilities = liabilities;
    snapshot->zr = assets - liabilities;

    // Records of items that still exist but are not listed (no longer tracked) stay with the
    // snapshot, moved to its period; records of deleted items go.
    const QSet<QString> existing = itemIDs(model);
    QSet<QString> listed;
    for (const auto &row : rows)
        listed.insert(row.categoryID);

    // Built apart from the snapshot's list, which both loops below still read.
    ZRRecordList<ZRM_CategoryLog> records = ZRRecordList<ZRM_CategoryLog>::emptyList();
    for (const auto &row : rows) {
        // An item's record keeps what a later version wrote in it; every field of this one is set.
        const ZRM_CategoryLog *old = recordFor(*snapshot, row.categoryID);
        // A copy, so the old record stays as it was for the lookups of later rows.
        auto record = old ? std::make_shared<ZRM_CategoryLog>(*old) : std::make_shared<ZRM_CategoryLog>();
        record->categoryID = row.categoryID;
        record->month = month;
        record->year = year;
        record->value = row.categoryValue;
        record->foreignValue = row.foreignValue;
        record->exchangeRate = row.exchangeRate;
        records.append(record);
    }
    for (const auto &old : snapshot->assetLogs) {
        // A second record of a listed item is dropped here too, as its ID is already covered by a
        // row.
        if (!old || listed.contains(old->categoryID) || !existing.contains(old->categoryID))
            continue;
        auto kept = std::make_shared<ZRM_CategoryLog>(*old);
        kept->month = month;
        kept->year = year;
        records.append(kept);
    }
    snapshot->assetLogs = records;
    return std::nullopt;
}

} // namespace zrsnapshot
