/*
 * Keeps the rows of an item list: the data set's items, sorted, then narrowed by filters and a
 * search text. rebuild() sorts the data set's own list in place and puts the matching items in
 * m_result, which stays unset while nothing narrows the list, so rows() then hands out that list
 * itself. Searching reads folded copies of names and descriptions, joined in one long text and
 * addressed by item position, so they are realigned after each sort that precedes a search. A
 * first folding can run on worker threads while no search is active. moveRow() turns positions
 * among the shown rows into positions in the whole list, where applyMove() renumbers and sorts
 * again.
 */
#include "Model/ZRItemRowSource.h"

#include "Model/ZRData.h"
#include "Model/ZRSortKeys.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRTextSearch.h"

#include <QSettings>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// rows() returns a reference, so it needs a list that outlives the call when there is no data set.
const QList<QV_InventoryItemPtr> &emptyRows()
{
    static const QList<QV_InventoryItemPtr> none;
    return none;
}

// Records lie all over the heap: a pass over many of them asks for the next ones ahead, or it
// waits on memory for each.
constexpr qsizetype kAhead = 8;

// The first lines of a record (its identity, texts, tags, filters) and the shared count before it.
void prefetchRecord(const QList<QV_InventoryItemPtr> &items, qsizetype i)
{
    // Callers pass an index some way ahead without checking it, so running past the end of the
    // list is normal here.
    if (i >= items.size())
        return;
    if (const QV_InventoryItem *item = items.at(i).get()) {
        const char *record = reinterpret_cast<const char *>(item);
        __builtin_prefetch(record - 16);
        __builtin_prefetch(record + 48);
        __builtin_prefetch(record + 112);
    }
}

// Sorts by keys computed once per item. A list already in order is left untouched, which is the
// common case: every reload sorts again, so that check copies nothing.
// `prefetch` asks for what keyOf reads of a record.
template<class Key, class KeyOf, class Prefetch>
void stableSortByKey(QList<QV_InventoryItemPtr> &items, bool ascending, KeyOf keyOf, Prefetch prefetch)
{
    // A null entry sorts with a default key, and keyOf is never handed one.
    auto keyAt = [&](qsizetype i) { return items.at(i) ? keyOf(*items.at(i)) : Key(); };
    bool sorted = true;
    for (qsizetype i = 1; i < items.size() && sorted; ++i) {
        // The record is asked for 16 places ahead and its key data 8 ahead: finding the address of
        // the key data reads the record, which should have arrived by then.
        prefetchRecord(items, i + 2 * kAhead);
        if (i + kAhead < items.size() && items.at(i + kAhead))
            prefetch(*items.at(i + kAhead));
        // Only a strict inversion counts as out of order, so equal neighbours pass in both
        // directions: 5, 5, 3 is already sorted when descending.
        sorted = ascending ? !(keyAt(i) < keyAt(i - 1)) : !(keyAt(i - 1) < keyAt(i));
    }
    if (sorted)
        return;
    std::vector<std::pair<Key, QV_InventoryItemPtr>> keyed;
    keyed.reserve(static_cast<size_t>(items.size()));
    for (const auto &item : items)
        keyed.emplace_back(item ? keyOf(*item) : Key(), item);
    // Descending swaps the operands instead of reversing the result, so items with equal keys keep
    // their present order either way.
    auto before = [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    };
    std::stable_sort(keyed.begin(), keyed.end(), before);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = std::move(keyed[static_cast<size_t>(i)].second);
}

} // namespace

ZRItemRowSource::ZRItemRowSource(ZRData &store) : m_store(store) {}

// A missing key gives sort 0 or an empty filter, and an empty filter lets everything through. The
// sort direction and the search text are not read here, and the rows stay as they are until
// rebuild().
void ZRItemRowSource::readSettings(const QSettings &settings)
{
    sortInventoryBy = settings.value(ZRInventorySettings::sortInventoryBy, 0).toInt();
    filterLocationID = settings.value(ZRItemFilterKeys::filterLocationID).toString();
    filterRoomID = settings.value(ZRItemFilterKeys::filterRoomID).toString();
    filterCollectionID = settings.value(ZRItemFilterKeys::filterCollectionID).toString();
    filterPackingID = settings.value(ZRItemFilterKeys::filterPackingID).toString();
    filterTagID = settings.value(ZRItemFilterKeys::filterTagID).toString();
}

// The search text does not count as a filter; rebuild() tests it separately.
bool ZRItemRowSource::hasFilter() const
{
    return !filterLocationID.isEmpty() || !filterRoomID.isEmpty() || !filterCollectionID.isEmpty()
        || !filterPackingID.isEmpty() || !filterTagID.isEmpty();
}

// Clears both the members and the stored keys, or the next readSettings() would bring the filters
// back. The shown rows change only with the next rebuild().
void ZRItemRowSource::clearFilters(QSettings &settings)
{
    filterTagID.clear();
    filterCollectionID.clear();
    filterLocationID.clear();
    filterRoomID.clear();
    filterPackingID.clear();
    for (const QString &key : {ZRItemFilterKeys::filterLocationID, ZRItemFilterKeys::filterRoomID,
                               ZRItemFilterKeys::filterCollectionID, ZRItemFilterKeys::filterTagID,
                               ZRItemFilterKeys::filterPackingID})
        settings.remove(key);
}

const QList<QV_InventoryItemPtr> &ZRItemRowSource::rows() const
{
    // A set but empty result means that nothing matched and shows no rows; only an unset one falls
    // through to the whole list.
    if (m_result)
        return *m_result;
    if (!m_store.appData)
        return emptyRows();
    return m_store.appData->assetscat;
}

// Null for a row out of range, and also for a null entry, which the unfiltered list may hold.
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

namespace {

// The same text in the same buffer: a record's text edited since it was shared has left it.
bool sameBuffer(const QString &a, const QString &b)
{
    // Works because the folded entry holds its own shared copy: an edit of the record's string
    // must then detach to another buffer, and the old one cannot be reused meanwhile. Equal text
    // in a different buffer counts as changed, which costs one needless folding and nothing else.
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

// Appends instead of overwriting, and counts the entry's former stretch as unused. Name and
// description lie side by side: with 100 characters held, a folded name of 5 and description of 7
// give nameAt 100, nameSize 5 and descSize 112 - 100 - 5 = 7.
void ZRItemRowSource::Folded::fold(FoldedItem &entry)
{
    unused += entry.nameSize + entry.descSize;
    entry.nameAt = text.size();
    zrsearch::appendFoldedForSearch(entry.name, text);
    entry.nameSize = text.size() - entry.nameAt;
    zrsearch::appendFoldedForSearch(entry.desc, text);
    entry.descSize = text.size() - entry.nameAt - entry.nameSize;
}

// Compares addresses position by position and says nothing about edited texts; refreshFolded()
// checks those itself.
bool ZRItemRowSource::foldedMatches(const QList<QV_InventoryItemPtr> &items) const
{
    if (m_folded.items.size() != static_cast<size_t>(items.size()))
        return false;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (m_folded.items[static_cast<size_t>(i)].item != items.at(i).get())
            return false;
    return true;
}

void ZRItemRowSource::foldInBackground(const QList<QV_InventoryItemPtr> &items)
{
    // One run per data set: a pending result waits in m_folding until refreshFolded() takes it,
    // and m_foldedDataSet marks a data set already dealt with. Since m_folding holds nothing here,
    // the assignment below does not wait for an earlier task.
    if (m_folding.valid() || items.size() < 256 || m_foldedDataSet == m_store.appData.get())
        return;
    m_foldedDataSet = m_store.appData.get();
    // The worker gets shared copies of the texts: records change only on this thread, and an edit
    // meanwhile leaves the copies as they were (the next refresh folds that record again).
    Folded snapshot;
    // Sized to the whole list, so a null item leaves a blank entry and the later positions still
    // line up.
    snapshot.items.resize(static_cast<size_t>(items.size()));
    qsizetype size = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (const QV_InventoryItem *item = items.at(i).get()) {
            FoldedItem &entry = snapshot.items[static_cast<size_t>(i)];
            entry.item = item;
            entry.name = item->Name;
            entry.desc = item->desc;
            size += entry.name.size() + entry.desc.size();
        }
    }
    m_folding = std::async(std::launch::async, [snapshot = std::move(snapshot), size]() mutable {
        // In a few parts side by side, joined in order.
        const size_t count = snapshot.items.size();
        // At least 1, or the parts - 1 below would wrap around.
        const size_t parts = size_t(std::clamp(QThread::idealThreadCount(), 1, 4));
        // Rounded up so no item is left over: 1001 items in 4 parts give 251 each, and the last
        // part takes the remaining 248.
        const size_t per = (count + parts - 1) / parts;
        auto foldPart = [&snapshot](size_t begin, size_t end, Folded &into) {
            for (size_t i = begin; i < end; ++i)
                into.fold(snapshot.items[i]);
        };
        // Sized once, before any task starts, because each task keeps a reference to its element.
        // A task writes only its own range of snapshot.items and its own text, so the parts need
        // no lock.
        std::vector<Folded> others(parts - 1);
        std::vector<std::future<void>> running;
        for (size_t part = 1; part < parts; ++part) {
            const size_t begin = std::min(count, part * per);
            const size_t end = std::min(count, begin + per);
            running.push_back(std::async(std::launch::async, foldPart, begin, end, std::ref(others[part - 1])));
        }
        snapshot.text.reserve(size + size / 8);
        foldPart(0, std::min(count, per), snapshot);
        for (size_t part = 1; part < parts; ++part) {
            // Waits for the part; its text and entries must not be read before this.
            running[part - 1].get();
            // A part's offsets count from the start of its own text. With 4000 characters joined
            // so far, an entry at 120 in the part moves to 4120.
            const qsizetype offset = snapshot.text.size();
            snapshot.text += others[part - 1].text;
            const size_t begin = std::min(count, part * per);
            for (size_t i = begin; i < std::min(count, begin + per); ++i)
                snapshot.items[i].nameAt += offset;
        }
        snapshot.unused = 0;
        // The snapshot is a capture, not a local variable, so without the explicit move the whole
        // text and all entries would be copied.
        return std::move(snapshot);
    });
}

// Afterwards entry i belongs to items[i] and holds its current texts, which rebuild() relies on
// when it indexes by position. The item pointers in the entries serve only as addresses to
// compare: if a new record reuses an old address, the buffer check still notices its different
// texts.
void ZRItemRowSource::refreshFolded(const QList<QV_InventoryItemPtr> &items)
{
    // Blocks until the worker is done if it is still folding, and leaves m_folding free for
    // another run.
    if (m_folding.valid())
        m_folded = m_folding.get(); // taken after the texts held so far, so never older
    m_foldedDataSet = m_store.appData.get();
    std::vector<FoldedItem> &entries = m_folded.items;
    if (!foldedMatches(items)) {
        // Items were added, removed or reordered: move each record's folded texts to its position.
        QHash<const QV_InventoryItem *, size_t> previous;
        previous.reserve(static_cast<qsizetype>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].item)
                previous.insert(entries[i].item, i);
        std::vector<FoldedItem> moved(static_cast<size_t>(items.size()));
        qsizetype used = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QV_InventoryItem *item = items.at(i).get();
            const auto found = item ? previous.constFind(item) : previous.constEnd();
            FoldedItem &entry = moved[static_cast<size_t>(i)];
            if (found != previous.constEnd() && entries[found.value()].item) {
                entry = std::move(entries[found.value()]);
                entries[found.value()].item = nullptr; // a record listed twice folds twice
                used += entry.nameSize + entry.descSize;
            }
            entry.item = item;
        }
        entries = std::move(moved);
        // What no entry claimed is dead text: 10000 characters with 7000 claimed leave 3000
        // unused.
        m_folded.unused = m_folded.text.size() - used;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        prefetchRecord(items, i + kAhead);
        const QV_InventoryItem *item = items.at(i).get();
        FoldedItem &entry = entries[static_cast<size_t>(i)];
        if (!item || (sameBuffer(entry.name, item->Name) && sameBuffer(entry.desc, item->desc)))
            continue;
        entry.name = item->Name;
        entry.desc = item->desc;
        m_folded.fold(entry);
    }
    // Texts of edited and removed records pile up at the front; fold afresh when they are most.
    if (m_folded.unused > m_folded.text.size() / 2 && m_folded.unused > 4096) {
        Folded fresh;
        fresh.items = std::move(entries);
        fresh.text.reserve(m_folded.text.size() - m_folded.unused);
        for (FoldedItem &entry : fresh.items) {
            const qsizetype at = fresh.text.size();
            // One slice covers both texts because fold() put them side by side, so only nameAt
            // changes and nothing is folded again.
            fresh.text += m_folded.text.sliced(entry.nameAt, entry.nameSize + entry.descSize);
            entry.nameAt = at;
        }
        m_folded = std::move(fresh);
    }
}

// A list counts as unsorted when no item has a sortOrder above 0, which includes an empty list and
// a single item at 0.
bool ZRItemRowSource::numberUnsortedItems(QList<QV_InventoryItemPtr> &items)
{
    for (const auto &item : items)
        if (item && item->sortOrder > 0)
            return false;
    qInfo("Asset categories - unsorted");
    numberInListOrder(items);
    return true;
}

// A null entry uses up its number: item, null, item become 0 and 2.
void ZRItemRowSource::numberInListOrder(QList<QV_InventoryItemPtr> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i])
            items[i]->sortOrder = static_cast<int>(i);
}

// Reorders the list itself and leaves each sortOrder alone. A value without a case here keeps the
// list in its present order.
void ZRItemRowSource::sortItems(QList<QV_InventoryItemPtr> &items, int sortBy, bool ascending)
{
    switch (sortBy) {
    case SortByName:
        // The key points at the record's own name instead of copying it; the prefetch fetches the
        // characters, which lie outside the record.
        stableSortByKey<zrsortkey::Name>(
            items, ascending, [](const QV_InventoryItem &item) { return zrsortkey::Name{&item.Name}; },
            [](const QV_InventoryItem &item) { __builtin_prefetch(item.Name.constData()); });
        break;
    case SortByPrice:
        stableSortByKey<zrsortkey::Number>(items, ascending, [](const QV_InventoryItem &item) { return zrsortkey::numberKey(item.purchasePrice); },
                                   [](const QV_InventoryItem &item) { __builtin_prefetch(&item.purchasePrice); });
        break;
    case SortByPurchaseDate:
        stableSortByKey<zrsortkey::Date>(items, ascending, [](const QV_InventoryItem &item) { return zrsortkey::dateKey(item.purchaseTS); },
                                 [](const QV_InventoryItem &item) { __builtin_prefetch(&item.purchaseTS); });
        break;
    default:
        break;
    }
}

// Each active condition must hold, while the search text may be in either name or description,
// both already folded like foldedSearch. The packing list is not tested here, since rebuild()
// picks its base list by it.
bool ZRItemRowSource::matches(const QV_InventoryItem &item, QStringView name, QStringView desc,
                              const QString &foldedSearch, const QStringList &tagIDs) const
{
    if (!filterLocationID.isEmpty() && !zrstore::sameText(item.locationID, filterLocationID))
        return false;
    if (!filterRoomID.isEmpty() && !zrstore::sameText(item.roomID, filterRoomID))
        return false;
    if (!filterCollectionID.isEmpty() && !zrstore::sameText(item.collectionID, filterCollectionID))
        return false;
    if (!foldedSearch.isEmpty() && !name.contains(foldedSearch) && !desc.contains(foldedSearch))
        return false;
    if (!filterTagID.isEmpty()) {
        if (item.tags.isEmpty())
            return false;
        // The item needs every listed tag: a filter of "a,b" rejects an item tagged only "a".
        for (const QString &tagID : tagIDs)
            if (!zrstore::containsText(item.tags, tagID))
                return false;
    }
    return true;
}

// Returns the number of rows. The steps depend on their order: numbering comes before sorting, or
// it would record the sorted order as the user's, and folding comes after sorting, because entries
// are matched to items by position.
int ZRItemRowSource::rebuild()
{
    if (!m_store.appData || m_store.appData->assetscat.isNull()) {
        m_result.reset();
        return 0;
    }
    auto &items = m_store.appData->assetscat;

    numberUnsortedItems(items);
    sortItems(items, sortInventoryBy, itemsSortOrderAscending);

    const QString foldedSearch = zrsearch::foldForSearch(incSearchText);
    // Without a search the texts are only prepared for later; with one they must be up to date
    // before the matching below.
    if (foldedSearch.isEmpty())
        foldInBackground(items);
    else
        refreshFolded(items);

    // Tests the text as typed, not folded: one that folds to nothing still builds a result, with
    // searching off.
    if (!hasFilter() && incSearchText.isEmpty()) {
        m_result.reset();
        return static_cast<int>(items.size());
    }

    const QStringList tagIDs = filterTagID.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool searching = !foldedSearch.isEmpty();
    QList<QV_InventoryItemPtr> result;
    if (filterPackingID.isEmpty()) {
        // The base is the data set's items, whose positions the folded texts follow.
        result.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            prefetchRecord(items, i + kAhead);
            const auto &item = items.at(i);
            if (!item)
                continue;
            if (searching) {
                const FoldedItem &entry = m_folded.items[static_cast<size_t>(i)];
                if (matches(*item, m_folded.name(entry), m_folded.desc(entry), foldedSearch, tagIDs))
                    result.append(item);
            } else if (matches(*item, {}, {}, foldedSearch, tagIDs)) {
                result.append(item);
            }
        }
    } else {
        // A packing list keeps its own order; it is not sorted.
        const QList<QV_InventoryItemPtr> base = m_store.itemsInPackingList(filterPackingID);
        QHash<const QV_InventoryItem *, size_t> positions;
        // Built only for a search, because only then has refreshFolded() brought the entries up to
        // date. A packing list has its own order, so its items find their entries by address.
        if (searching)
            for (size_t i = 0; i < m_folded.items.size(); ++i)
                positions.insert(m_folded.items[i].item, i);
        result.reserve(base.size());
        for (const auto &item : base) {
            if (!item)
                continue;
            const auto found = searching ? positions.constFind(item.get()) : positions.constEnd();
            if (found != positions.constEnd()) {
                const FoldedItem &entry = m_folded.items[found.value()];
                if (matches(*item, m_folded.name(entry), m_folded.desc(entry), foldedSearch, tagIDs))
                    result.append(item);
            } else if (!searching) {
                if (matches(*item, {}, {}, foldedSearch, tagIDs))
                    result.append(item);
            } else if (matches(*item, zrsearch::foldForSearch(item->Name), zrsearch::foldForSearch(item->desc),
                               foldedSearch, tagIDs)) {
                // Not among the data set's items (a list may name a record kept elsewhere).
                result.append(item);
            }
        }
    }
    m_result = std::move(result);
    return static_cast<int>(m_result->size());
}

// `to` is a gap in the list before the move, from 0 to count, and the item lands in front of
// whatever stands there. Invalid positions or a null item change nothing. Only sortOrder is
// written at first; the sort at the end moves the entries.
void ZRItemRowSource::applyMove(QList<QV_InventoryItemPtr> &items, qsizetype from, qsizetype to)
{
    const qsizetype count = items.size();
    if (from < 0 || from >= count || to < 0 || to > count)
        return;
    const QV_InventoryItemPtr moved = items.at(from);
    if (!moved)
        return;
    // With A, B, C, D numbered 0 to 3, moving D to 1 gives D 1, B 2 and C 3, so A, D, B, C. Items
    // before `to` keep their numbers.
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
        // With A, B, C, D, moving A to 3 numbers B 0, C 1, A 2 and D 3. The moved item is skipped
        // at its old place, so its number is not used twice.
        for (qsizetype i = 0; i < count; ++i) {
            if (i == to)
                moved->sortOrder = counter++;
            if (!items[i] || items[i] == moved)
                continue;
            items[i]->sortOrder = counter++;
        }
        // The loop never reaches index count, so a move to the very end gets its number here.
        if (to == count)
            moved->sortOrder = static_cast<int>(count) - 1;
    }
    stableSortByKey<int>(
        items, true, [](const QV_InventoryItem &item) { return item.sortOrder; }, [](const QV_InventoryItem &) {});
}

// dropRow names the gap above that shown row, and the row count means below the last one. Returns
// false when nothing was moved. A filtered m_result is not rebuilt here, so the caller's next
// rebuild() brings it up to date.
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
    // -1 for an item that a packing list shows but the data set's list does not hold; such a move
    // is refused below.
    const qsizetype from = items.indexOf(shown.at(fromRow));
    qsizetype to = -1;
    // With no filter the shown rows are the whole list, so the drop row is already the position in
    // it.
    if (!m_result) {
        to = dropRow;
    } else if (dropRow < shown.size()) {
        // Just before the item shown at the drop row, wherever that stands in the whole list.
        to = items.indexOf(shown.at(dropRow));
    } else {
        // After the last row: after every item shown.
        for (const auto &item : shown)
            to = std::max(to, items.indexOf(item));
        // The furthest position counts, not that of the last row, since a packing list has its own
        // order: shown items at 2, 9 and 5 give 10.
        if (to >= 0)
            ++to;
    }
    // Checked again in whole-list positions: rows apart in the filtered view may give a gap
    // directly below the item's own place.
    if (from < 0 || to < 0 || to == from + 1)
        return false;
    applyMove(items, from, to);
    return true;
}
