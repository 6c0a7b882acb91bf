#pragma once
// The rules of the organiser screens (categories, collections, asset locations and the screens
// built like them) with no widgets: the order of their records, the search over them, the
// numbering of `sortOrder`, the items assigned to a record, the records' values, and the name
// checks of their editors.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_Model.h"
#include "Model/ZRStringUtilities.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <limits>
#include <optional>

namespace zrorganiser {

// Name order (zrstring::compareNames) of the records' `field` (their `name`, an item's `Name`) in
// the given direction; records with equal names keep their order.
template<class R>
void sortByName(QList<std::shared_ptr<R>> &records, bool ascending, QString R::*field = &R::name)
{
    std::stable_sort(records.begin(), records.end(), [ascending, field](const auto &a, const auto &b) {
        const QString left = a ? (*a).*field : QString();
        const QString right = b ? (*b).*field : QString();
        const int order = zrstring::compareNames(left, right);
        return ascending ? order < 0 : order > 0;
    });
}

// Whether `record` moves down one place for a new record that comes first: not when it is already
// at the largest order an integer holds (a huge number in a data file), where it stays last.
template<class R>
bool movesDownForANewFirst(const std::shared_ptr<R> &record)
{
    return record && record->sortOrder < std::numeric_limits<int>::max();
}

// 0, 1, 2 ... in the present order.
template<class R>
void renumber(QList<std::shared_ptr<R>> &records)
{
    int order = 0;
    for (const auto &record : records)
        if (record)
            record->sortOrder = order++;
}

// Numbers the records only when none has a positive `sortOrder` yet (a list never ordered).
template<class R>
void numberWhenUnordered(QList<std::shared_ptr<R>> &records)
{
    const bool ordered = std::any_of(records.cbegin(), records.cend(),
                                     [](const auto &record) { return record && record->sortOrder > 0; });
    if (!ordered)
        renumber(records);
}

// By `sortOrder`; equal ones keep their order.
template<class R>
void sortBySortOrder(QList<std::shared_ptr<R>> &records)
{
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return (a ? a->sortOrder : 0) < (b ? b->sortOrder : 0);
    });
}

// Moves the record at `from` to stand before the record now at `to` (`to` may be the count, the
// end) and numbers the list 0, 1, 2 ... Returns whether anything moved.
template<class R>
bool moveRecord(QList<std::shared_ptr<R>> &records, int from, int to)
{
    if (from < 0 || from >= records.size() || to < 0 || to > records.size() || to == from || to == from + 1)
        return false;
    records.move(from, to > from ? to - 1 : to);
    renumber(records);
    return true;
}

// The search of the master lists: without `searchAll` the name begins with the text, with it the
// name or the description contains it; case and diacritics are ignored and the text is taken
// literally. An empty text matches every record.
bool matchesSearch(const QString &name, const QString &desc, const QString &text, bool searchAll);

template<class R>
QList<std::shared_ptr<R>> searched(const QList<std::shared_ptr<R>> &records, const QString &text, bool searchAll)
{
    QList<std::shared_ptr<R>> found;
    for (const auto &record : records)
        if (record && matchesSearch(record->name, record->desc, text, searchAll))
            found.append(record);
    return found;
}

// The items whose `field` (roomID, collectionID, locationID ...) names `recordID`, in store
// order, then sorted by name (sortByName).
QList<QV_InventoryItemPtr> itemsOfRecord(const ZRM_Model *model, QString QV_InventoryItem::*field,
                                         const QString &recordID, bool ascending);

// The value of each record: the sum over the items whose `field` names it of the item's value in
// the newest snapshot where that snapshot holds one (even 0), else its purchase price. Records
// without items have no entry.
QHash<QString, double> valuesByRecord(const ZRM_Model *model, QString QV_InventoryItem::*field);

// What a record editor's name check finds wrong, if anything. `typed` is the name as typed;
// `original` the record's name when the form was filled (null for a new record); `nameTaken`
// whether another record of the kind has exactly the typed name.
enum class NameProblem { Empty, Taken };
std::optional<NameProblem> nameProblem(const QString &typed, const QString &original, bool nameTaken);

} // namespace zrorganiser
