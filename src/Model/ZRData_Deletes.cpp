// Deletes of records with the references and files they take along, and delete-all.

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRStoreMatching.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using zrstore::sameText;

namespace {

// Paths come from the data file, which a restored backup or a hand edit can fill with anything:
// only a file inside the data folder is ever deleted, and never the data file itself.
void deleteFileInDataFolder(const QString &folder, const QString &dataFile, const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.isAbsolute() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    // The folder holding the file, with "..", "." and symbolic links resolved.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString parent = info.absoluteDir().canonicalPath();
    if (root.isEmpty() || parent.isEmpty())
        return;
    if (parent != root && !parent.startsWith(root + QLatin1Char('/')))
        return;
    const QString target = parent + QLatin1Char('/') + name;
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir() && !targetInfo.isSymLink())
        return;
    if (target == QFileInfo(dataFile).canonicalFilePath())
        return;
    // A file that is already gone or cannot be removed is no reason to keep the record.
    QFile::remove(target);
}

template<class R, class Match>
QList<std::shared_ptr<R>> takeWhere(ZRRecordList<R> &list, Match match)
{
    QList<std::shared_ptr<R>> taken;
    for (const auto &record : list)
        if (record && match(*record))
            taken.append(record);
    list.removeIf([&match](const std::shared_ptr<R> &record) { return record && match(*record); });
    return taken;
}

// Removes every element equal to `record`, returning the removed elements.
template<class R>
QList<std::shared_ptr<R>> takeEqual(ZRRecordList<R> &list, const R &record)
{
    const R value = record; // `record` may be one of the elements about to go
    return takeWhere(list, [&value](const R &element) { return element == value; });
}

} // namespace

void ZRData::removeFileAfterSave(const QString &path)
{
    if (path.isEmpty())
        return;
    QMutexLocker locker(&m_filesMutex);
    if (!m_filesToRemove.contains(path))
        m_filesToRemove.append(path);
}

QStringList ZRData::filesToRemove() const
{
    QMutexLocker locker(&m_filesMutex);
    return m_filesToRemove;
}

QStringList ZRData::takeFilesToRemove()
{
    QStringList paths;
    QMutexLocker locker(&m_filesMutex);
    paths.swap(m_filesToRemove);
    return paths;
}

QStringList ZRData::filesNamedByNoRecord(QStringList paths) const
{
    if (paths.isEmpty() || !appData)
        return paths;
    // A file some record still names stays (another document sharing it, or a record put back).
    QSet<QString> named;
    auto name = [&named](const QString &path) {
        if (!path.isEmpty())
            named.insert(QDir::cleanPath(path));
    };
    for (const auto &document : appData->documents)
        if (document) {
            name(document->path);
            name(document->thumbnail);
        }
    for (const auto &document : appData->documentsArray)
        if (document) {
            name(document->path);
            name(document->thumbnail);
        }
    paths.removeIf([&named](const QString &path) { return named.contains(QDir::cleanPath(path)); });
    return paths;
}

void ZRData::keepFilesToRemove(const QStringList &paths)
{
    QMutexLocker locker(&m_filesMutex);
    for (const QString &path : paths)
        if (!m_filesToRemove.contains(path))
            m_filesToRemove.append(path);
}

void ZRData::removeFiles(const QStringList &paths) const
{
    // On the main thread, where records change: what the data set names at this moment stays.
    const QStringList unnamed = filesNamedByNoRecord(paths);
    if (unnamed.isEmpty())
        return;
    const QString folder = dataFolder();
    const QString dataFile = dataFilePath();
    for (const QString &path : unnamed)
        deleteFileInDataFolder(folder, dataFile, path);
}

void ZRData::setReminderWithdrawer(std::function<void(const QString &eventID)> withdrawer)
{
    m_reminderWithdrawer = std::move(withdrawer);
}

void ZRData::withdrawReminders(const QList<ZRM_EventPtr> &events) const
{
    if (!m_reminderWithdrawer)
        return;
    for (const auto &event : events)
        if (!event->ID.isEmpty())
            m_reminderWithdrawer(event->ID);
}

void ZRData::deleteEvent(const ZRM_EventPtr &event)
{
    if (!appData || !event)
        return;
    withdrawReminders(takeEqual(appData->events, *event));
}

void ZRData::deleteRoom(const ZRM_RoomsPtr &room)
{
    if (appData && room)
        zrRemoveRecord(appData->rooms, *room);
}

void ZRData::deleteCollection(const ZRM_CollectionsPtr &collection)
{
    if (appData && collection)
        zrRemoveRecord(appData->collections, *collection);
}

void ZRData::deleteContact(const ZRM_ContactPtr &contact)
{
    if (appData && contact)
        zrRemoveRecord(appData->contacts, *contact);
}

void ZRData::deleteJournal(const ZRM_JournalPtr &journal)
{
    if (appData && journal)
        zrRemoveRecord(appData->journal, *journal);
}

void ZRData::deleteLoan(const ZRM_LoanPtr &loan)
{
    if (appData && loan)
        zrRemoveRecord(appData->loans, *loan);
}

void ZRData::deleteTagRecord(const ZRM_TagsPtr &tag)
{
    if (!appData || !tag)
        return;
    if (!tag->ID.isNull()) {
        for (const auto &item : appData->assetscat)
            if (item)
                item->tags.removeIf([&tag](const QString &ID) { return sameText(ID, tag->ID); });
    }
    zrRemoveRecord(appData->tags, *tag);
}

void ZRData::deletePackingRecord(const ZRM_PackingListPtr &packingList)
{
    if (!appData || !packingList)
        return;
    if (!packingList->ID.isNull()) {
        for (const auto &trip : appData->trips)
            if (trip)
                trip->packingList.removeIf([&packingList](const QString &ID) { return sameText(ID, packingList->ID); });
    }
    zrRemoveRecord(appData->packing, *packingList);
}

void ZRData::deleteLocationRecord(const ZRMAssetLocationPtr &location)
{
    if (!appData || !location)
        return;
    for (const auto &item : appData->assetscat)
        if (item && sameText(item->locationID, location->ID))
            item->locationID = QString();
    zrRemoveRecord(appData->locationsArray, *location);
}

void ZRData::deleteInventoryDocument(const ZRM_InventoryDocumentPtr &document)
{
    if (!appData || !document)
        return;
    removeFileAfterSave(document->path);
    removeFileAfterSave(document->thumbnail);
    zrRemoveRecord(appData->documents, *document);
}

void ZRData::deleteDocumentRecord(const ZRM_CategoryDocumentPtr &document)
{
    if (!appData || !document)
        return;
    if (!document->ID.isNull()) {
        for (const auto &item : appData->assetscat)
            if (item)
                item->documentList.removeIf([&document](const QString &ID) { return sameText(ID, document->ID); });
    }
    zrRemoveRecord(appData->documentsArray, *document);
}

void ZRData::deleteInventoryItem(const QV_InventoryItemPtr &item)
{
    if (!appData || !item)
        return;
    const QString itemID = item->ID;

    // Every snapshot loses the item's value from its totals, so the history stays consistent.
    for (const auto &log : appData->zrLogArray) {
        if (!log)
            continue;
        ZRM_CategoryLogPtr value;
        for (const auto &candidate : log->assetLogs) {
            if (candidate && sameText(candidate->categoryID, itemID) && !candidate->value.isNull()) {
                value = candidate;
                break;
            }
        }
        if (!value)
            continue;
        const double amount = value->value.toDouble();
        log->assets = log->assets.toDouble() - amount;
        log->zr = log->zr.toDouble() - amount;
        zrRemoveRecord(log->assetLogs, *value);
    }

    auto ofItem = [&itemID](const auto &record) { return sameText(record.itemID, itemID); };
    withdrawReminders(takeWhere(appData->events, ofItem));
    takeWhere(appData->journal, ofItem);
    takeWhere(appData->loans, ofItem);

    const auto documents = takeWhere(appData->documents, ofItem);
    for (const auto &document : documents) {
        removeFileAfterSave(document->path);
        removeFileAfterSave(document->thumbnail);
    }

    zrRemoveRecord(appData->assetscat, *item);
}

std::optional<QString> ZRData::deleteAllRecords()
{
    if (appData) {
        const QList<ZRM_EventPtr> events = appData->events;
        // Lists are emptied in place: a list the file did not hold stays absent.
        appData->zrLogArray.clear();
        appData->assetscat.clear();
        appData->tags.clear();
        appData->rooms.clear();
        appData->loans.clear();
        appData->collections.clear();
        appData->locationsArray.clear();
        appData->contacts.clear();
        appData->packing.clear();
        appData->events.clear();
        appData->journal.clear();
        appData->documentsArray.clear();
        appData->documents.clear();
        appData->trips.clear();
        QList<ZRM_EventPtr> withReminders;
        for (const auto &event : events)
            if (event)
                withReminders.append(event);
        withdrawReminders(withReminders);
    }
    chartZrLogArray.clear();

    const std::optional<QString> failure = saveData(false);
    // Posted even when the save failed: the data set in memory is empty either way, and the
    // screens must not go on showing records that are gone.
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
    return failure;
}
