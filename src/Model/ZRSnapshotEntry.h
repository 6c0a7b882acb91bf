#pragma once
// The rules of the value-record editor, with no widgets: the rows it proposes for a new value
// snapshot, the rows of an existing one, the running total, reading a typed value, and writing
// the form into the store's snapshot.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_ZRLog.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

class ZRData;
class ZRM_Model;

// One row of the editor's item list: a tracked item and its value in the local currency.
class EntryCategoryValue
{
public:
    EntryCategoryValue() = default;
    EntryCategoryValue(const QString &name, double value, bool prePopulated, const QString &ID,
                       bool isForeignCurrency = false, const QString &currencyName = QString(),
                       const ZRNumber &foreignValue = ZRNumber(), const ZRNumber &exchangeRate = ZRNumber())
        : categoryName(name), categoryID(ID), categoryValue(value), foreignValue(foreignValue),
          prePopulated(prePopulated), currencyName(currencyName), exchangeRate(exchangeRate),
          isForeignCurrency(isForeignCurrency)
    {
    }

    QString categoryName;
    QString categoryID;
    double categoryValue = 0;
    ZRNumber foreignValue;
    bool prePopulated = false;  // a proposed value, not one the user set
    QString currencyName;
    ZRNumber exchangeRate;
    bool isForeignCurrency = false;

    bool operator==(const EntryCategoryValue &) const = default;
};

namespace zrsnapshot {

// The fraction digits the editor shows a value with; a proposed value is a whole number of them.
inline constexpr int kValueFractionDigits = 2;

// The items that take part in value snapshots, in store order.
QList<QV_InventoryItemPtr> trackedItems(const ZRM_Model *model);

// Rows of a new snapshot: each tracked item's value in `previous` (else its purchase price),
// lowered by its yearly depreciation for the whole months from `previous`'s month to `today`,
// never below 0, in whole cents as shown. Without a previous snapshot, the purchase prices. All
// pre-filled, unless the depreciation took at least one whole unit off.
QList<EntryCategoryValue> proposedRows(const ZRM_Model *model, const ZRM_ZRLog *previous, const QDate &today);

// Rows of an existing snapshot: one per item tracked now, with the value the snapshot holds for
// it (0 when none); never pre-filled.
QList<EntryCategoryValue> rowsOfSnapshot(const ZRM_Model *model, const ZRM_ZRLog &snapshot);

// The total value of a new snapshot: every item at its purchase price, the rows' items at the
// rows' values.
double totalOfNewSnapshot(const ZRM_Model *model, const QList<EntryCategoryValue> &rows);

// The total value of an existing snapshot after its rows were edited: its stored total moved by
// what each row changed against the value the snapshot held for that item, less the values of
// items that are gone, so items not listed now (no longer tracked) and the purchase prices it
// was made with keep counting as they did.
double totalOfEditedSnapshot(const ZRM_Model *model, const ZRM_ZRLog &snapshot,
                             const QList<EntryCategoryValue> &rows);

// Days from `startDate` to the first of the month, counted on the calendar (a daylight-saving
// change never makes a day short): 1 January 1900 gives 0 and 1 February 1900 gives 31.
qint64 daysFromStart(const QDate &startDate, int year, int month);

// A value typed into a row, read as the item editor reads money; none when it does not read.
std::optional<double> readTypedValue(const QString &text, const QLocale &locale = QLocale());

// Whether a typed value keeps the row's "proposed" look: the whole-number parts agree.
bool keepsProposedLook(double typed, double previous);

// The text shown when the period is taken by another snapshot.
QString duplicatePeriodMessage();

// The text shown when the values add up to more than the data file can hold.
QString totalTooLargeMessage();

// The snapshot of the data set that an editor's `snapshot` stands for: itself while the data set
// holds it; after the data set was read anew (a restore, a phone's sync), the snapshot of its
// month and year there; none once it was deleted.
ZRM_ZRLogPtr snapshotInDataSet(const ZRM_Model *model, const ZRM_ZRLogPtr &snapshot);

// The text shown when the snapshot edited was deleted while its editor stayed open.
QString snapshotGoneMessage();

// Writes the form into the store: a new snapshot appended when `snapshot` is null (and set to
// it), else the given one changed in place. Refuses (none changed, the message returned) when
// another snapshot holds the period or the total is too large to store. Records of items no
// longer listed but still in the data set are kept; records of items that are gone are dropped.
// Saves nothing.
std::optional<QString> writeSnapshot(ZRData &store, ZRM_ZRLogPtr &snapshot, int year, int month,
                                     const QString &note, const QList<EntryCategoryValue> &rows);

} // namespace zrsnapshot
