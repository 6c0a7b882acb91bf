#include "Model/ZRAlbumSections.h"

#include "Model/ZRData.h"
#include "Model/ZRStringUtilities.h"

#include <QSettings>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString UndefinedKey = QStringLiteral("undefined");

// The first record of each ID in list order, as the store's lookups answer; an index made once
// per build, so a build does not scan the items once per document.
template<class R>
QHash<QString, std::shared_ptr<R>> indexByID(const ZRRecordList<R> &records)
{
    QHash<QString, std::shared_ptr<R>> index;
    index.reserve(records.size());
    for (const auto &record : records)
        if (record && !record->ID.isNull() && !index.contains(record->ID))
            index.insert(record->ID, record);
    return index;
}

// A record through the build's cache; one that does not resolve is not cached.
template<class R>
const R *cached(QHash<QString, std::shared_ptr<R>> &cache, const QHash<QString, std::shared_ptr<R>> &index,
                const QString &ID)
{
    if (const auto it = cache.constFind(ID); it != cache.constEnd())
        return it->get();
    const auto found = index.constFind(ID);
    if (found == index.constEnd() || !*found)
        return nullptr;
    return cache.insert(ID, *found)->get();
}

// A document that passed the search, with its item, before its record is made: the grouping and
// the order are settled on these small entries, and each record is then made once, in its place.
// The store does not change during a build, so the pointers hold for its length.
struct Shown
{
    const ZRM_InventoryDocument *document = nullptr;
    const QV_InventoryItem *item = nullptr;
    qsizetype group = 0;
    qsizetype keyStart = 0; // its sort key in SortKeys
    qsizetype keyLength = 0;
};

// The names a build sorts on, each folded once (zrstring::foldedForSorting, the order of
// zrstring::compareNames) into one text: no string of its own per name, and the sort reads its
// keys side by side.
class SortKeys
{
public:
    explicit SortKeys(size_t names) { m_text.reserve(names * 24); }

    void add(Shown &shown, const QString &name)
    {
        const size_t start = m_text.size();
        shown.keyStart = qsizetype(start);
        m_text.resize(start + size_t(name.size()));
        // Plain ASCII folds to its lower case; anything else takes the whole folding.
        char16_t *out = m_text.data() + start;
        for (const QChar c : name) {
            const char16_t unit = c.unicode();
            if (unit >= 0x80) {
                const QString folded = zrstring::foldedForSorting(name);
                m_text.resize(start);
                m_text.append(reinterpret_cast<const char16_t *>(folded.utf16()), size_t(folded.size()));
                break;
            }
            *out++ = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
        }
        shown.keyLength = qsizetype(m_text.size() - start);
    }

    QStringView of(const Shown &shown) const
    {
        return QStringView(m_text.data() + shown.keyStart, shown.keyLength);
    }

private:
    std::u16string m_text;
};

// Equal keys keep their stored order.
void sortShown(std::vector<Shown>::iterator begin, std::vector<Shown>::iterator end, const SortKeys &keys,
               bool descending)
{
    std::stable_sort(begin, end, [&keys, descending](const Shown &a, const Shown &b) {
        const int order = keys.of(a).compare(keys.of(b), Qt::CaseSensitive);
        return descending ? order > 0 : order < 0;
    });
}

} // namespace

ZRAlbumOptions ZRAlbumOptions::fromStored(int searchSubject, int sorting, int sortingOrder, int groupBy)
{
    ZRAlbumOptions options;
    options.searchType = searchSubject == 0 ? SearchDocumentName : SearchItemName;
    options.sortOn = sorting == 0 ? SortNone : sorting == 1 ? SortDocumentName : SortItemName;
    options.sortOrder = sortingOrder == 0 ? SortAscending : SortDescending;
    options.groupBy = groupBy;
    return options;
}

ZRAlbumOptions ZRAlbumOptions::fromSettings()
{
    const QSettings settings;
    return fromStored(settings.value(ZRAlbumSettingKeys::searchSubject, 0).toInt(),
                      settings.value(ZRAlbumSettingKeys::sorting, 0).toInt(),
                      settings.value(ZRAlbumSettingKeys::sortingOrder, 0).toInt(),
                      settings.value(ZRAlbumSettingKeys::groupBy, 0).toInt());
}

void ZRAlbumSections::clear()
{
    m_documentList.clear();
    m_groupKeys.clear();
    m_groups.clear();
    RoomsD.clear();
    LocationsD.clear();
    CollectionsD.clear();
    m_positions.clear();
    m_positionsMade = false;
    m_walkedSinceBuild = false;
    m_total = 0;
}

void ZRAlbumSections::load(const ZRData &store, const ZRAlbumOptions &options, const QString &incSearchText)
{
    // The last build's group lists are emptied and filled again: their memory is at hand, where a
    // list made anew at 100,000 records is first touched page by page.
    QList<QList<DocumentViewItem>> groupLists;
    groupLists.swap(m_groups);
    for (QList<DocumentViewItem> &list : groupLists)
        list.clear();
    clear();
    m_options = options;
    m_grouped = options.groups();
    // Read through a const model: a mutable walk of the list would mark it changed for every
    // index kept of it.
    const std::shared_ptr<const ZRM_Model> model = store.appData;
    if (!model)
        return;

    const bool searching = !incSearchText.isEmpty();
    const bool byDocumentName = options.searchType == ZRAlbumOptions::SearchDocumentName;
    const QString needle = ZRAlbumSearchKeys::folded(incSearchText);
    const ZRRecordList<ZRM_InventoryDocument> &documents = model->documents;
    ZRAlbumSearchKeys &searchKeys = byDocumentName ? m_documentNameKeys : m_itemNameKeys;
    if (searching)
        searchKeys.setCount(documents.size());
    std::vector<Shown> shown;
    shown.reserve(size_t(documents.size()));
    QHash<QString, qsizetype> groupIndex;
    std::vector<qsizetype> groupSizes(m_grouped ? 0 : 1);

    for (qsizetype at = 0; at < documents.size(); ++at) {
        const ZRM_InventoryDocument *document = documents.at(at).get();
        if (!document)
            continue;
        if (byDocumentName && searching && !searchKeys.foldedAt(at, document->name).contains(needle))
            continue;
        // The store's index of the items serves every build; the first item of an ID wins.
        const QV_InventoryItem *item = store.getInventoryFromID(document->itemID).get();
        if (!item)
            continue;
        if (!byDocumentName && searching && !searchKeys.foldedAt(at, item->Name).contains(needle))
            continue;

        Shown entry;
        entry.document = document;
        entry.item = item;
        if (m_grouped) {
            const QString &groupID = options.groupBy == ZRAlbumOptions::GroupLocation ? item->locationID
                : options.groupBy == ZRAlbumOptions::GroupRoom                        ? item->roomID
                                                                                       : item->collectionID;
            const QString &key = groupID.isNull() ? UndefinedKey : groupID;
            auto at = groupIndex.constFind(key);
            if (at == groupIndex.constEnd()) {
                at = groupIndex.insert(key, m_groupKeys.size());
                m_groupKeys.append(key);
                groupSizes.push_back(0);
            }
            entry.group = *at;
        }
        ++groupSizes[size_t(entry.group)];
        shown.push_back(entry);
    }
    m_total = int(shown.size());

    // The entries in their sections' order (stored order inside each), then each section sorted.
    std::vector<qsizetype> groupStarts(groupSizes.size() + 1, 0);
    for (size_t group = 0; group < groupSizes.size(); ++group)
        groupStarts[group + 1] = groupStarts[group] + groupSizes[group];
    if (m_grouped) {
        std::vector<Shown> grouped(shown.size());
        std::vector<qsizetype> next(groupStarts.begin(), groupStarts.end() - 1);
        for (const Shown &entry : shown)
            grouped[size_t(next[size_t(entry.group)]++)] = entry;
        shown.swap(grouped);
    }
    if (options.sortOn != ZRAlbumOptions::SortNone) {
        const bool byDocument = options.sortOn == ZRAlbumOptions::SortDocumentName;
        SortKeys keys(shown.size());
        for (Shown &entry : shown)
            keys.add(entry, byDocument ? entry.document->name : entry.item->Name);
        for (size_t group = 0; group < groupSizes.size(); ++group)
            sortShown(shown.begin() + groupStarts[group], shown.begin() + groupStarts[group + 1], keys,
                      options.sortOrder != ZRAlbumOptions::SortAscending);
    }

    // Each record made once, in a list made at its full size.
    const auto rooms = indexByID(model->rooms);
    const auto collections = indexByID(model->collections);
    const auto locations = indexByID(model->locationsArray);
    const auto fill = [&](QList<DocumentViewItem> &records, qsizetype group) {
        const auto begin = shown.cbegin() + groupStarts[size_t(group)];
        const auto end = shown.cbegin() + groupStarts[size_t(group) + 1];
        records.reserve(end - begin);
        for (auto entry = begin; entry != end; ++entry) {
            const ZRM_InventoryDocument &document = *entry->document;
            const QV_InventoryItem &item = *entry->item;
            DocumentViewItem &record = records.emplaceBack();
            record.DocumentID = document.ID;
            record.DocumentName = document.name;
            record.InventoryID = item.ID;
            record.InventoryName = item.Name;
            record.Path = document.path;
            if (!item.roomID.isNull())
                if (const auto *room = cached(RoomsD, rooms, item.roomID))
                    record.RoomName = room->name;
            if (!item.collectionID.isNull())
                if (const auto *collection = cached(CollectionsD, collections, item.collectionID))
                    record.CollectionName = collection->name;
            if (!item.locationID.isNull())
                if (const auto *location = cached(LocationsD, locations, item.locationID))
                    record.LocationName = location->name;
        }
    };
    if (!m_grouped) {
        fill(m_documentList, 0);
        return;
    }
    groupLists.resize(m_groupKeys.size());
    for (qsizetype group = 0; group < groupLists.size(); ++group)
        fill(groupLists[group], group);
    m_groups = std::move(groupLists);
}

int ZRAlbumSections::numberOfSections() const
{
    return m_grouped ? std::max<int>(1, int(m_groups.size())) : 1;
}

int ZRAlbumSections::numberOfItemsInSection(int section) const
{
    if (!m_grouped)
        return section == 0 ? int(m_documentList.size()) : 0;
    return section >= 0 && section < m_groups.size() ? int(m_groups.at(section).size()) : 0;
}

const DocumentViewItem *ZRAlbumSections::itemAt(int section, int item) const
{
    const QList<DocumentViewItem> *list = nullptr;
    if (!m_grouped)
        list = section == 0 ? &m_documentList : nullptr;
    else if (section >= 0 && section < m_groups.size())
        list = &m_groups.at(section);
    if (!list || item < 0 || item >= list->size())
        return nullptr;
    return &list->at(item);
}

QString ZRAlbumSections::sectionKey(int section) const
{
    return m_grouped && section >= 0 && section < m_groupKeys.size() ? m_groupKeys.at(section) : QString();
}

QString ZRAlbumSections::nameForKey(const QString &key) const
{
    // Items without a record of the kind share the key "undefined"; it never names one.
    const bool undefined = key == UndefinedKey;
    switch (m_options.groupBy) {
    case ZRAlbumOptions::GroupLocation:
        if (const auto location = undefined ? nullptr : LocationsD.value(key))
            return location->name;
        return QStringLiteral("(Location not specified)");
    case ZRAlbumOptions::GroupRoom:
        if (const auto room = undefined ? nullptr : RoomsD.value(key))
            return room->name;
        return QStringLiteral("(Category not specified)");
    default:
        if (const auto collection = undefined ? nullptr : CollectionsD.value(key))
            return collection->name;
        return QStringLiteral("(Collection not specified)");
    }
}

QString ZRAlbumSections::headerTitle(int section) const
{
    if (!m_grouped)
        return QString();
    if (m_groupKeys.isEmpty())
        return QStringLiteral("(Untagged)");
    if (section < 0 || section >= m_groupKeys.size())
        return QString();
    return nameForKey(m_groupKeys.at(section));
}

QString ZRAlbumSections::firstPathFor(const QList<QPair<int, int>> &indexPaths) const
{
    for (const auto &indexPath : indexPaths)
        if (const DocumentViewItem *record = itemAt(indexPath.first, indexPath.second))
            return record->Path;
    return QString();
}

QPair<int, int> ZRAlbumSections::indexOfDocument(const QString &documentID) const
{
    if (!m_walkedSinceBuild) {
        m_walkedSinceBuild = true;
        for (int section = 0; section < numberOfSections(); ++section)
            for (int item = 0, count = numberOfItemsInSection(section); item < count; ++item)
                if (itemAt(section, item)->DocumentID == documentID)
                    return {section, item};
        return {-1, -1};
    }
    if (!m_positionsMade) {
        m_positions.reserve(m_total);
        // Filled from the last record back, so that of records sharing an ID the first one stands.
        for (int section = numberOfSections() - 1; section >= 0; --section)
            for (int item = numberOfItemsInSection(section) - 1; item >= 0; --item)
                m_positions.insert(itemAt(section, item)->DocumentID, {section, item});
        m_positionsMade = true;
    }
    return m_positions.value(documentID, {-1, -1});
}

QSet<QString> ZRAlbumSections::shownAmong(const QSet<QString> &documentIDs) const
{
    QSet<QString> shown;
    if (documentIDs.isEmpty())
        return shown;
    const auto collect = [&](const QList<DocumentViewItem> &records) {
        for (const DocumentViewItem &record : records)
            if (documentIDs.contains(record.DocumentID))
                shown.insert(record.DocumentID);
    };
    collect(m_documentList);
    for (const QList<DocumentViewItem> &group : m_groups)
        collect(group);
    return shown;
}
