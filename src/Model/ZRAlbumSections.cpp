#include "Model/ZRAlbumSections.h"

#include "Model/ZRData.h"
#include "Model/ZRStringUtilities.h"

#include <QSettings>

#include <algorithm>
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
std::shared_ptr<R> cached(QHash<QString, std::shared_ptr<R>> &cache, const QHash<QString, std::shared_ptr<R>> &index,
                          const QString &ID)
{
    if (const auto it = cache.constFind(ID); it != cache.constEnd())
        return *it;
    const std::shared_ptr<R> found = index.value(ID);
    if (found)
        cache.insert(ID, found);
    return found;
}

// The form a name and the search are compared in: lower case, with each accent spelled one way, so
// that a name a phone or another system wrote with decomposed accents is found by the typed one.
QString foldedForAlbumSearch(const QString &text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

void sortRecords(QList<DocumentViewItem> &list, const ZRAlbumOptions &options)
{
    if (options.sortOn == ZRAlbumOptions::SortNone || list.size() < 2)
        return;
    const bool byDocument = options.sortOn == ZRAlbumOptions::SortDocumentName;
    const bool descending = options.sortOrder != ZRAlbumOptions::SortAscending;
    // Each name folded once, not at every comparison: the order is zrstring::compareNames's, and
    // equal names keep their stored order.
    struct Keyed
    {
        QString key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        keyed.push_back({zrstring::foldedForSorting(byDocument ? list.at(i).DocumentName : list.at(i).InventoryName), i});
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const Keyed &a, const Keyed &b) {
        const int order = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return descending ? order > 0 : order < 0;
    });
    QList<DocumentViewItem> sorted;
    sorted.reserve(list.size());
    for (const Keyed &entry : keyed)
        sorted.append(std::move(list[entry.index]));
    list = std::move(sorted);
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
    clear();
    m_options = options;
    m_grouped = options.groups();
    const ZRM_ModelPtr model = store.appData;
    if (!model)
        return;

    const bool searching = !incSearchText.isEmpty();
    const QString needle = foldedForAlbumSearch(incSearchText);
    const auto rooms = indexByID(model->rooms);
    const auto collections = indexByID(model->collections);
    const auto locations = indexByID(model->locationsArray);
    QHash<QString, qsizetype> groupIndex;
    // The list is made at its full size once: grown step by step, each step moved every record.
    if (!m_grouped)
        m_documentList.reserve(model->documents.size());

    for (const ZRM_InventoryDocumentPtr &document : model->documents) {
        if (!document)
            continue;
        if (options.searchType == ZRAlbumOptions::SearchDocumentName && searching
            && !foldedForAlbumSearch(document->name).contains(needle))
            continue;
        // The store's index of the items serves every build; the first item of an ID wins.
        const QV_InventoryItemPtr item = store.getInventoryFromID(document->itemID);
        if (!item)
            continue;
        if (options.searchType == ZRAlbumOptions::SearchItemName && searching
            && !foldedForAlbumSearch(item->Name).contains(needle))
            continue;

        DocumentViewItem record;
        record.DocumentID = document->ID;
        record.DocumentName = document->name;
        record.InventoryID = item->ID;
        record.InventoryName = item->Name;
        record.Path = document->path;
        if (!item->roomID.isNull())
            if (const auto room = cached(RoomsD, rooms, item->roomID))
                record.RoomName = room->name;
        if (!item->collectionID.isNull())
            if (const auto collection = cached(CollectionsD, collections, item->collectionID))
                record.CollectionName = collection->name;
        if (!item->locationID.isNull())
            if (const auto location = cached(LocationsD, locations, item->locationID))
                record.LocationName = location->name;
        ++m_total;

        if (!m_grouped) {
            m_documentList.append(std::move(record));
            continue;
        }
        const QString &groupID = options.groupBy == ZRAlbumOptions::GroupLocation ? item->locationID
            : options.groupBy == ZRAlbumOptions::GroupRoom                        ? item->roomID
                                                                                   : item->collectionID;
        const QString key = groupID.isNull() ? UndefinedKey : groupID;
        auto at = groupIndex.constFind(key);
        if (at == groupIndex.constEnd()) {
            at = groupIndex.insert(key, m_groups.size());
            m_groupKeys.append(key);
            m_groups.append(QList<DocumentViewItem>());
        }
        m_groups[*at].append(std::move(record));
    }

    sortRecords(m_documentList, options);
    for (QList<DocumentViewItem> &group : m_groups)
        sortRecords(group, options);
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
