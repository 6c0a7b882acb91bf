// Deletes of records with the references and files they take along, and delete-all.

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRStoreMatching.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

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

// Whether a record of `list` other than `record` (or an equal copy, which goes with it) holds its
// ID. A data file written by hand or by another program may give two records one ID: what names
// that ID then still names the other, and must stay when one of them is deleted.
template<class R>
bool anotherHoldsTheID(const ZRRecordList<R> &list, const R &record)
{
    return std::any_of(list.cbegin(), list.cend(), [&record](const std::shared_ptr<R> &other) {
        return other && sameText(other->ID, record.ID) && !(*other == record);
    });
}

// The steps of one delete, each with how to take it back.
class ZRDeleteSteps
{
public:
    // Removes the records that match from a list of the data set, keeping their places.
    template<class R, class Match>
    QList<std::shared_ptr<R>> take(ZRRecordList<R> &list, Match match)
    {
        QList<std::shared_ptr<R>> taken;
        std::vector<std::pair<qsizetype, std::shared_ptr<R>>> places;
        // One pass: the records that stay move up over the places of those taken.
        qsizetype kept = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const std::shared_ptr<R> record = std::as_const(list).at(i);
            if (record && match(*record)) {
                taken.append(record);
                places.emplace_back(i, record);
            } else {
                if (kept != i)
                    list[kept] = record;
                ++kept;
            }
        }
        if (taken.isEmpty())
            return taken;
        list.resize(kept);
        QSet<QString> sharedIDs = idsHeldAlsoBy(list, taken);
        // The list lives as long as its data set, which is the store's whenever this runs.
        m_steps.push_back([list = &list, taken, places = std::move(places), sharedIDs = std::move(sharedIDs)] {
            // A record of a taken ID that came meanwhile (a phone's copy of a deleted item) is
            // the newer one: the old one stays out, or the list would hold the ID twice.
            QSet<QString> cameMeanwhile = idsHeldAlsoBy(*list, taken);
            cameMeanwhile.subtract(sharedIDs);
            for (const auto &[place, record] : places)
                if (!cameMeanwhile.contains(record->ID))
                    list->insert(std::min(place, list->size()), record);
        });
        return taken;
    }

    // Removes every element equal to `record`.
    template<class R>
    QList<std::shared_ptr<R>> takeEqual(ZRRecordList<R> &list, const R &record)
    {
        const R value = record; // `record` may be one of the elements about to go
        return take(list, [&value](const R &element) { return element == value; });
    }

    // Keeps a value of `record` as it is now, before the delete changes it.
    template<class R, class V>
    void keep(const std::shared_ptr<R> &record, V R::*member)
    {
        m_steps.push_back([record, member, value = (*record).*member] { (*record).*member = value; });
    }

    // Takes `ID` out of the ID list `member` of every record of `list` that names it.
    template<class R>
    void dropID(const ZRRecordList<R> &list, ZRTextList R::*member, const QString &ID)
    {
        auto isID = [&ID](const QString &other) { return sameText(other, ID); };
        for (const auto &record : list)
            if (record && std::any_of(((*record).*member).cbegin(), ((*record).*member).cend(), isID)) {
                keep(record, member);
                ((*record).*member).removeIf(isID);
            }
    }

    // Every step taken back, last first.
    std::function<void()> undo() &&
    {
        if (m_steps.empty())
            return nullptr;
        return [steps = std::move(m_steps)] {
            for (auto step = steps.rbegin(); step != steps.rend(); ++step)
                (*step)();
        };
    }

private:
    // The IDs of `taken` that records still in `list` hold too (a data file may give two records
    // one ID).
    template<class R>
    static QSet<QString> idsHeldAlsoBy(const ZRRecordList<R> &list, const QList<std::shared_ptr<R>> &taken)
    {
        // A delete takes a few records from lists of up to 100,000: the list is walked once,
        // comparing with the few IDs, without hashing every ID it holds.
        QStringList takenIDs;
        for (const auto &record : taken)
            if (!record->ID.isNull() && !takenIDs.contains(record->ID))
                takenIDs.append(record->ID);
        QSet<QString> shared;
        if (takenIDs.isEmpty())
            return shared;
        for (const auto &record : list)
            if (record && takenIDs.contains(record->ID))
                shared.insert(record->ID);
        return shared;
    }

    std::vector<std::function<void()>> m_steps;
};

// The delete of `record` from the data set's list `list`: `cascade(steps, model, *record)` first
// changes what names the record, then the record goes with every element equal to it, and the
// whole is kept to be taken back. Returns the records taken; none without a data set or a record.
template<class R, class Cascade>
QList<std::shared_ptr<R>> deleteFromList(ZRData &store, ZRRecordList<R> ZRM_Model::*list,
                                         const std::shared_ptr<R> &record, Cascade cascade)
{
    if (!store.appData || !record)
        return {};
    ZRDeleteSteps steps;
    ZRM_Model &model = *store.appData;
    cascade(steps, model, std::as_const(*record));
    QList<std::shared_ptr<R>> taken = steps.takeEqual(model.*list, *record);
    store.keepDeleteUndo(std::move(steps).undo());
    return taken;
}

template<class R>
QList<std::shared_ptr<R>> deleteFromList(ZRData &store, ZRRecordList<R> ZRM_Model::*list,
                                         const std::shared_ptr<R> &record)
{
    return deleteFromList(store, list, record, [](ZRDeleteSteps &, ZRM_Model &, const R &) {});
}

// A document's picture and thumbnail go once a save has dropped the document from the data file.
void removeDocumentFilesAfterSave(ZRData &store, const ZRM_InventoryDocument &document)
{
    store.removeFileAfterSave(document.path);
    store.removeFileAfterSave(document.thumbnail);
}

// A cascade that takes the record's ID out of the ID lists `member` of `holders`, unless another
// record of its own list holds the same ID.
template<class R, class H>
auto dropTheID(ZRRecordList<R> ZRM_Model::*list, ZRRecordList<H> ZRM_Model::*holders, ZRTextList H::*member)
{
    return [list, holders, member](ZRDeleteSteps &steps, ZRM_Model &model, const R &record) {
        if (!record.ID.isNull() && !anotherHoldsTheID(model.*list, record))
            steps.dropID(model.*holders, member, record.ID);
    };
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

void ZRData::setReminderWithdrawer(std::function<void(const QStringList &eventIDs)> withdrawer)
{
    m_reminderWithdrawer = std::move(withdrawer);
}

void ZRData::withdrawReminders(const QList<ZRM_EventPtr> &events) const
{
    if (!m_reminderWithdrawer)
        return;
    QStringList eventIDs;
    for (const auto &event : events)
        if (!event->ID.isEmpty())
            eventIDs.append(event->ID);
    if (!eventIDs.isEmpty())
        m_reminderWithdrawer(eventIDs);
}

void ZRData::keepDeleteUndo(std::function<void()> undo)
{
    if (!undo)
        return;
    // What a written copy holds is no longer taken back; nor is what belongs to another data set.
    const quint64 written = lastWrittenGeneration();
    std::erase_if(m_deleteUndo, [this, written](const DeleteUndo &entry) {
        return entry.generation <= written || entry.model.lock() != appData;
    });
    m_deleteUndo.push_back({nextGeneration(), appData, std::move(undo)});
}

bool ZRData::takeBackUnsavedDeletes()
{
    const quint64 written = lastWrittenGeneration();
    const std::vector<DeleteUndo> entries = std::exchange(m_deleteUndo, {});
    bool tookBack = false;
    // In the order the screens take them around a delete.
    QMutexLocker events(&m_eventsLock);
    QMutexLocker locker(&m_storeLock);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->generation <= written || !appData || entry->model.lock() != appData)
            continue;
        entry->undo();
        tookBack = true;
    }
    // The save made the charts' oldest-first copy without what it held back; a snapshot given
    // back takes its place there again.
    if (tookBack && appData)
        sortZRArray(appData->zrLogArray);
    return tookBack;
}

void ZRData::deleteEvent(const ZRM_EventPtr &event)
{
    withdrawReminders(deleteFromList(*this, &ZRM_Model::events, event));
}

void ZRData::deleteRoom(const ZRM_RoomsPtr &room)
{
    deleteFromList(*this, &ZRM_Model::rooms, room);
}

void ZRData::deleteCollection(const ZRM_CollectionsPtr &collection)
{
    deleteFromList(*this, &ZRM_Model::collections, collection);
}

void ZRData::deleteContact(const ZRM_ContactPtr &contact)
{
    deleteFromList(*this, &ZRM_Model::contacts, contact);
}

void ZRData::deleteJournal(const ZRM_JournalPtr &journal)
{
    deleteFromList(*this, &ZRM_Model::journal, journal);
}

void ZRData::deleteLoan(const ZRM_LoanPtr &loan)
{
    deleteFromList(*this, &ZRM_Model::loans, loan);
}

void ZRData::deleteTagRecord(const ZRM_TagsPtr &tag)
{
    deleteFromList(*this, &ZRM_Model::tags, tag,
                   dropTheID(&ZRM_Model::tags, &ZRM_Model::assetscat, &QV_InventoryItem::tags));
}

void ZRData::deletePackingRecord(const ZRM_PackingListPtr &packingList)
{
    deleteFromList(*this, &ZRM_Model::packing, packingList,
                   dropTheID(&ZRM_Model::packing, &ZRM_Model::trips, &ZRM_Trip::packingList));
}

void ZRData::deleteLocationRecord(const ZRMAssetLocationPtr &location)
{
    auto clearItemsLocation = [](ZRDeleteSteps &steps, ZRM_Model &model, const ZRMAssetLocation &record) {
        const bool referenced = !anotherHoldsTheID(model.locationsArray, record);
        for (const auto &item : model.assetscat)
            if (referenced && item && sameText(item->locationID, record.ID)) {
                steps.keep(item, &QV_InventoryItem::locationID);
                item->locationID = QString();
            }
    };
    deleteFromList(*this, &ZRM_Model::locationsArray, location, clearItemsLocation);
}

void ZRData::deleteInventoryDocument(const ZRM_InventoryDocumentPtr &document)
{
    deleteFromList(*this, &ZRM_Model::documents, document,
                   [this](ZRDeleteSteps &, ZRM_Model &, const ZRM_InventoryDocument &record) {
                       removeDocumentFilesAfterSave(*this, record);
                   });
}

void ZRData::deleteDocumentRecord(const ZRM_CategoryDocumentPtr &document)
{
    deleteFromList(*this, &ZRM_Model::documentsArray, document,
                   dropTheID(&ZRM_Model::documentsArray, &ZRM_Model::assetscat, &QV_InventoryItem::documentList));
}

void ZRData::deleteInventoryItem(const QV_InventoryItemPtr &item)
{
    deleteFromList(*this, &ZRM_Model::assetscat, item, [this](ZRDeleteSteps &steps, ZRM_Model &model,
                                                               const QV_InventoryItem &record) {
        // What names the ID names the other item of that ID too, and stays.
        if (anotherHoldsTheID(model.assetscat, record))
            return;
        const QString itemID = record.ID;

        // Every snapshot loses the item's value from its totals, so the history stays consistent.
        for (const auto &log : model.zrLogArray) {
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
            steps.keep(log, &ZRM_ZRLog::assets);
            steps.keep(log, &ZRM_ZRLog::zr);
            steps.keep(log, &ZRM_ZRLog::assetLogs);
            const double amount = value->value.toDouble();
            log->assets = log->assets.toDouble() - amount;
            log->zr = log->zr.toDouble() - amount;
            zrRemoveRecord(log->assetLogs, *value);
        }

        auto ofItem = [&itemID](const auto &other) { return sameText(other.itemID, itemID); };
        withdrawReminders(steps.take(model.events, ofItem));
        steps.take(model.journal, ofItem);
        steps.take(model.loans, ofItem);
        const auto documents = steps.take(model.documents, ofItem);
        for (const auto &document : documents)
            removeDocumentFilesAfterSave(*this, *document);
    });
}

std::optional<QString> ZRData::deleteAllRecords()
{
    // Its records would come in after the delete, into the emptied data set.
    if (std::optional<QString> refusal = folderWorkRefusal())
        return refusal;
    // A queued file that a record names again (a delete taken back after its save failed, a file
    // given back to its document) is the user's, as every file the records name here: delete-all
    // keeps the folder's files, and its save must not remove those for a delete that did not happen.
    {
        QMutexLocker files(&m_filesMutex);
        m_filesToRemove = filesNamedByNoRecord(m_filesToRemove);
    }
    // The lists as they are (shared copies, cheap), for a save that fails.
    const ZRM_ModelPtr model = appData;
    const std::optional<ZRM_Model> before = model ? std::optional<ZRM_Model>(*model) : std::nullopt;
    const ZRRecordList<ZRM_ZRLog> chartBefore = chartZrLogArray;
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
    // Nothing deleted is what the data file still says: the next save must not empty it.
    if (failure && model && model == appData) {
        QMutexLocker locker(&m_storeLock);
        *appData = *before;
        chartZrLogArray = chartBefore;
    }
    // Posted whatever the save did: the screens show the data set as it is now (an emptied one
    // must not go on showing records that are gone; a restored one gets its reminders back).
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    ZRNotificationCenter::postNotification(ZRNotification::LineChartSettingsChange);
    return failure;
}
