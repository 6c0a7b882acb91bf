#include "Model/ZRItemRowSource.h"

#include "Model/ZRData.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRTextSearch.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QList<QV_InventoryItemPtr> &emptyRows()
{
    static const QList<QV_InventoryItemPtr> none;
    return none;
}

// Absent values sort before present ones.
using NumberKey = std::pair<bool, double>;
using DateKey = std::pair<bool, qint64>;

NumberKey priceKey(const QV_InventoryItem &item)
{
    return {!item.purchasePrice.isNull(), item.purchasePrice.toDouble()};
}

// Dates of the data set are local times. Their wall-clock reading orders them like the moments
// they stand for (but for the repeated hour of a clock change) and is read without the time-zone
// lookup that makes toMSecsSinceEpoch() cost a frame over 10,000 items.
DateKey dateKey(const QV_InventoryItem &item)
{
    if (!item.purchaseTS.isValid())
        return {false, 0};
    const QDateTime local =
        item.purchaseTS.timeSpec() == Qt::LocalTime ? item.purchaseTS : item.purchaseTS.toLocalTime();
    return {true, local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay()};
}

// Case-insensitive order of names, as QString::compare(Qt::CaseInsensitive) gives it, without
// folding whole names first: most names are ASCII and differ early.
bool nameBefore(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *x = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *y = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t p = x[i];
        char16_t q = y[i];
        if (p == q)
            continue;
        if (p >= 0x80 || q >= 0x80)
            return QStringView(a).mid(i).compare(QStringView(b).mid(i), Qt::CaseInsensitive) < 0;
        if (p >= u'A' && p <= u'Z')
            p += 32;
        if (q >= u'A' && q <= u'Z')
            q += 32;
        if (p != q)
            return p < q;
    }
    return a.size() < b.size();
}

struct NameKey
{
    QString name;
    friend bool operator<(const NameKey &a, const NameKey &b) { return nameBefore(a.name, b.name); }
};

// Sorts by keys computed once per item. A list already in order is left untouched, which is the
// common case: every reload sorts again.
template<class Key, class KeyOf>
void stableSortByKey(QList<QV_InventoryItemPtr> &items, bool ascending, KeyOf keyOf)
{
    std::vector<std::pair<Key, QV_InventoryItemPtr>> keyed;
    keyed.reserve(static_cast<size_t>(items.size()));
    for (const auto &item : items)
        keyed.emplace_back(item ? keyOf(*item) : Key(), item);
    auto before = [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    };
    if (std::is_sorted(keyed.begin(), keyed.end(), before))
        return;
    std::stable_sort(keyed.begin(), keyed.end(), before);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = std::move(keyed[static_cast<size_t>(i)].second);
}

} // namespace

ZRItemRowSource::ZRItemRowSource(ZRData &store) : m_store(store) {}

void ZRItemRowSource::readSettings(const QSettings &settings)
{
    sortInventoryBy = settings.value(ZRInventorySettings::sortInventoryBy, 0).toInt();
    filterLocationID = settings.value(ZRInventorySettings::filterLocationID).toString();
    filterRoomID = settings.value(ZRInventorySettings::filterRoomID).toString();
    filterCollectionID = settings.value(ZRInventorySettings::filterCollectionID).toString();
    filterPackingID = settings.value(ZRInventorySettings::filterPackingID).toString();
    filterTagID = settings.value(ZRInventorySettings::filterTagID).toString();
}

bool ZRItemRowSource::hasFilter() const
{
    return !filterLocationID.isEmpty() || !filterRoomID.isEmpty() || !filterCollectionID.isEmpty()
        || !filterPackingID.isEmpty() || !filterTagID.isEmpty();
}

void ZRItemRowSource::clearFilters(QSettings &settings)
{
    filterTagID.clear();
    filterCollectionID.clear();
    filterLocationID.clear();
    filterRoomID.clear();
    filterPackingID.clear();
    for (const QString &key : {ZRInventorySettings::filterLocationID, ZRInventorySettings::filterRoomID,
                               ZRInventorySettings::filterCollectionID, ZRInventorySettings::filterTagID,
                               ZRInventorySettings::filterPackingID})
        settings.remove(key);
}

const QList<QV_InventoryItemPtr> &ZRItemRowSource::rows() const
{
    if (m_result)
        return *m_result;
    if (!m_store.appData)
        return emptyRows();
    return m_store.appData->assetscat;
}

QV_InventoryItemPtr ZRItemRowSource::itemAt(int row) const
{
    const auto &shown = rows();
    if (row < 0 || row >= shown.size())
        return nullptr;
    return shown.at(row);
}

int ZRItemRowSource::rowOfItemID(const QString &ID) const
{
    const auto &shown = rows();
    for (qsizetype row = 0; row < shown.size(); ++row)
        if (shown.at(row) && zrstore::sameText(shown.at(row)->ID, ID))
            return static_cast<int>(row);
    return -1;
}

const ZRItemRowSource::FoldedTexts &ZRItemRowSource::folded(const QV_InventoryItem &item)
{
    FoldedTexts &entry = m_folded[&item];
    // The address may be reused by a later record, and records are edited in place: the source
    // texts tell whether the folded ones still hold.
    if (!entry.ready || entry.name.isNull() != item.Name.isNull() || entry.name != item.Name) {
        entry.name = item.Name;
        entry.nameSearch = zrsearch::foldForSearch(item.Name);
    }
    if (!entry.ready || entry.desc.isNull() != item.desc.isNull() || entry.desc != item.desc) {
        entry.desc = item.desc;
        entry.descSearch = zrsearch::foldForSearch(item.desc);
    }
    entry.ready = true;
    return entry;
}

bool ZRItemRowSource::numberUnsortedItems(QList<QV_InventoryItemPtr> &items)
{
    for (const auto &item : items)
        if (item && item->sortOrder > 0)
            return false;
    qInfo("Asset categories - unsorted");
    numberInListOrder(items);
    return true;
}

void ZRItemRowSource::numberInListOrder(QList<QV_InventoryItemPtr> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i])
            items[i]->sortOrder = static_cast<int>(i);
}

void ZRItemRowSource::sortItems(QList<QV_InventoryItemPtr> &items, int sortBy, bool ascending)
{
    switch (sortBy) {
    case SortByName:
        stableSortByKey<NameKey>(items, ascending, [](const QV_InventoryItem &item) { return NameKey{item.Name}; });
        break;
    case SortByPrice:
        stableSortByKey<NumberKey>(items, ascending, priceKey);
        break;
    case SortByPurchaseDate:
        stableSortByKey<DateKey>(items, ascending, dateKey);
        break;
    default:
        break;
    }
}

bool ZRItemRowSource::matches(const QV_InventoryItem &item, const QString &foldedSearch, const QStringList &tagIDs)
{
    if (!filterLocationID.isEmpty() && !zrstore::sameText(item.locationID, filterLocationID))
        return false;
    if (!filterRoomID.isEmpty() && !zrstore::sameText(item.roomID, filterRoomID))
        return false;
    if (!filterCollectionID.isEmpty() && !zrstore::sameText(item.collectionID, filterCollectionID))
        return false;
    if (!foldedSearch.isEmpty()) {
        const FoldedTexts &texts = folded(item);
        if (!texts.nameSearch.contains(foldedSearch) && !texts.descSearch.contains(foldedSearch))
            return false;
    }
    if (!filterTagID.isEmpty()) {
        if (item.tags.isEmpty())
            return false;
        for (const QString &tagID : tagIDs)
            if (!zrstore::containsText(item.tags, tagID))
                return false;
    }
    return true;
}

int ZRItemRowSource::rebuild()
{
    if (!m_store.appData || m_store.appData->assetscat.isNull()) {
        m_result.reset();
        return 0;
    }
    auto &items = m_store.appData->assetscat;
    if (m_folded.size() > 2 * items.size() + 64)
        m_folded.clear(); // forget records that are gone

    numberUnsortedItems(items);
    sortItems(items, sortInventoryBy, itemsSortOrderAscending);

    if (!hasFilter() && incSearchText.isEmpty()) {
        m_result.reset();
        return static_cast<int>(items.size());
    }

    // A packing list keeps its own order; it is not sorted.
    const QList<QV_InventoryItemPtr> base =
        filterPackingID.isEmpty() ? QList<QV_InventoryItemPtr>(items) : m_store.itemsInPackingList(filterPackingID);
    const QString foldedSearch = zrsearch::foldForSearch(incSearchText);
    if (!foldedSearch.isEmpty() && m_folded.capacity() < items.size())
        m_folded.reserve(items.size());
    const QStringList tagIDs = filterTagID.split(QLatin1Char(','), Qt::SkipEmptyParts);

    QList<QV_InventoryItemPtr> result;
    result.reserve(base.size());
    for (const auto &item : base)
        if (item && matches(*item, foldedSearch, tagIDs))
            result.append(item);
    m_result = std::move(result);
    return static_cast<int>(m_result->size());
}

void ZRItemRowSource::applyMove(QList<QV_InventoryItemPtr> &items, qsizetype from, qsizetype to)
{
    const qsizetype count = items.size();
    if (from < 0 || from >= count || to < 0 || to > count)
        return;
    const QV_InventoryItemPtr moved = items.at(from);
    if (!moved)
        return;
    if (from >= to) {
        // Up, or onto itself: it takes `to`, and everything from `to` on follows it.
        moved->sortOrder = static_cast<int>(to);
        int next = static_cast<int>(to) + 1;
        for (qsizetype i = to; i < count; ++i)
            if (items[i] && items[i] != moved)
                items[i]->sortOrder = next++;
    } else {
        // Down: number everything in order, the moved item just before the item at `to`.
        int counter = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (i == to)
                moved->sortOrder = counter++;
            if (!items[i] || items[i] == moved)
                continue;
            items[i]->sortOrder = counter++;
        }
        if (to == count)
            moved->sortOrder = static_cast<int>(count) - 1;
    }
    stableSortByKey<int>(items, true, [](const QV_InventoryItem &item) { return item.sortOrder; });
}

bool ZRItemRowSource::moveRow(int fromRow, int dropRow)
{
    if (!m_store.appData)
        return false;
    const QList<QV_InventoryItemPtr> shown = rows();
    if (fromRow < 0 || fromRow >= shown.size() || dropRow < 0 || dropRow > shown.size())
        return false;
    if (dropRow == fromRow + 1)
        return false; // right below its own row: it is already there

    auto &items = m_store.appData->assetscat;
    const qsizetype from = items.indexOf(shown.at(fromRow));
    qsizetype to = -1;
    if (!m_result) {
        to = dropRow;
    } else if (dropRow < shown.size()) {
        // Just before the item shown at the drop row, wherever that stands in the whole list.
        to = items.indexOf(shown.at(dropRow));
    } else {
        // After the last row: after every item shown.
        for (const auto &item : shown)
            to = std::max(to, items.indexOf(item));
        if (to >= 0)
            ++to;
    }
    if (from < 0 || to < 0 || to == from + 1)
        return false;
    applyMove(items, from, to);
    return true;
}
