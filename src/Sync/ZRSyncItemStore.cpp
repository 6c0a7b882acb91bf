#include "Sync/ZRSyncItemStore.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncThumbnail.h"

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>

#include <optional>

namespace {

// The ID stems the photo's two files, the longer being its thumbnail's.
bool isPlainFileName(const QString &name)
{
    return zrstring::isPlainFileName(name) && zrstring::isPlainFileName(ZRImage::thumbnailFileName(name));
}

QV_InventoryItemPtr findItem(const ZRM_Model &model, const QString &id)
{
    for (const auto &item : model.assetscat)
        if (item && item->ID == id)
            return item;
    return nullptr;
}

} // namespace

ZRSyncItemStore::ZRSyncItemStore(ZRData &store, Log log)
    : m_store(store), m_log(std::move(log)), m_context(std::make_unique<QObject>())
{
}

ZRSyncItemStore::~ZRSyncItemStore() = default;

namespace {

// A photo to be stored: where its two files go, and, once a worker has written them, how it went.
struct PhotoFiles
{
    BACKSYNC_InventoryPhotoPtr photo;
    QString imagePath;
    QString thumbnailPath;
    std::optional<QString> imageFailure;
    bool readable = false;
    bool thumbnailWritten = false;
};

// On a worker: each photo's image is written as it came, and its thumbnail made from the file.
// A message of thousands of small photos took minutes of disk syncs and previews, and the window
// stood still for all of it when this ran on the main thread.
QList<PhotoFiles> writePhotoFiles(QList<PhotoFiles> photos)
{
    for (PhotoFiles &files : photos) {
        files.imageFailure = zrwrite::writeWhole(files.imagePath, files.photo->imageData.bytes);
        if (files.imageFailure)
            continue;
        // A photo this computer cannot read (a kind it has no reader for) is still the user's
        // photo: its bytes are kept as they came, only without a thumbnail. Read from its file, a
        // picture beyond the image reader's limit previews all the same, as the document screens
        // show it.
        const QImage preview = zrsyncthumb::previewOfFile(files.imagePath);
        files.readable = !preview.isNull();
        if (files.readable)
            files.thumbnailWritten = ZRImage::writeToFilePath(ZRImage::thumbnailImage(preview), files.thumbnailPath);
    }
    return photos;
}

// Saves the data set on a worker, then tells the screens and, while the store that asked lives
// (`alive`), logs and calls `done` with whether the item was stored whole. `photos`, the photos'
// hold on the data folder, goes once the save has ended.
void saveAndReport(ZRData *store, const ZRM_ModelPtr &model, bool photosWritten, const QPointer<QObject> &alive,
                   const ZRSyncItemStore::Log &log, ZRSyncItemStore::Done done, ZRData::FolderWorkToken photos)
{
    // The data set is turned into bytes and written on a worker; saveData takes its snapshot
    // back on this thread, so the main thread only pays for the copy.
    // The watcher lives with the application, not with the store: once the data set has changed
    // and been saved, the screens are told even when the phone went away meanwhile and took the
    // store with it. Only the log and `done` belong to the store.
    const std::weak_ptr<ZRM_Model> storedInto = model;
    auto *watcher = new QFutureWatcher<std::optional<QString>>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [alive, log, watcher, store, storedInto, photosWritten, done = std::move(done),
                      photos = std::move(photos)]() mutable {
        watcher->deleteLater();
        photos.reset();
        const std::optional<QString> failure = watcher->result();
        if (failure) {
            if (alive) {
                log(QStringLiteral("    Error saving the data set: %1").arg(*failure));
                done(false);
            }
            return;
        }
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        if (!alive)
            return;
        // A restore that began meanwhile puts another data set in place, without this item: the
        // phone must keep it and send it again.
        if (store->restoreInProgress() || storedInto.lock() != store->appData) {
            log(QStringLiteral("    The item is not kept: a restore replaced the data set meanwhile"));
            done(false);
            return;
        }
        // What was stored is saved, but the phone must keep the item until every photo is here.
        if (!photosWritten)
            log(QStringLiteral("    A photo of the item could not be written"));
        done(photosWritten);
    });
    watcher->setFuture(QtConcurrent::run([store] { return zrwrite::saveData(*store); }));
}

// The photos of the message that are to be stored, in order, with where their files go. A photo
// whose ID names no plain file, that is already a document (or came earlier in the message), or
// that has no image is skipped, as the log says.
QList<PhotoFiles> photosToStore(const BACKSYNC_InventoryItem &received, const ZRM_Model &model, const QString &folder,
                                const ZRSyncItemStore::Log &log)
{
    QSet<QString> documentIDs;
    for (const auto &document : model.documents)
        if (document)
            documentIDs.insert(document->ID);
    QList<PhotoFiles> photos;
    for (const BACKSYNC_InventoryPhotoPtr &photo : received.photos) {
        if (!photo)
            continue;
        // The ID names two files in the data folder: it must stay a bare name.
        if (!isPlainFileName(photo->ID)) {
            log(QStringLiteral("    [305] Skipped a photo whose ID is not a plain file name: \"%1\"").arg(photo->ID));
            continue;
        }
        if (photo->imageData.isEmpty()) {
            log(QStringLiteral("    [310] Error - no image data"));
            continue;
        }
        if (documentIDs.contains(photo->ID))
            continue;
        documentIDs.insert(photo->ID);
        PhotoFiles files;
        files.photo = photo;
        files.imagePath = folder + QLatin1Char('/') + photo->ID + QStringLiteral(".JPG");
        files.thumbnailPath = folder + QLatin1Char('/') + ZRImage::thumbnailFileName(photo->ID);
        photos.append(files);
    }
    return photos;
}

// The document of a photo whose image was written, filed under `item`.
void recordPhoto(const PhotoFiles &files, QV_InventoryItem &item, ZRM_Model &model,
                 const std::function<void(const QString &)> &log)
{
    const BACKSYNC_InventoryPhoto &photo = *files.photo;
    auto document = std::make_shared<ZRM_InventoryDocument>();
    document->ID = photo.ID;
    // Filed under the item it came in, whatever item the photo itself names.
    document->itemID = item.ID;
    document->name = photo.name;
    document->desc = photo.desc;
    document->dateAdded = photo.dateAdded;
    document->type = photo.type;
    document->path = files.imagePath;
    if (!files.readable)
        log(QStringLiteral("    [311] Photo %1 kept without a thumbnail: its %2 bytes are no image this "
                           "computer reads")
                .arg(photo.ID, QString::number(photo.imageData.bytes.size())));
    else if (files.thumbnailWritten)
        document->thumbnail = files.thumbnailPath;
    else
        log(QStringLiteral("       Error: %1 ").arg(files.thumbnailPath));

    if (item.PrimaryDocumentID.isEmpty())
        item.PrimaryDocumentID = photo.ID;
    model.documents.append(document);
    log(QStringLiteral("       Saved item photo %1-%2").arg(document->name, document->ID));
}

} // namespace

void ZRSyncItemStore::storeItem(const BACKSYNC_InventoryItem &received, Done done)
{
    const ZRM_ModelPtr model = m_store.appData;
    if (!model) {
        m_log(QStringLiteral("    Error saving the item: the data set is not loaded"));
        done(false);
        return;
    }
    if (m_store.restoreInProgress()) {
        m_log(QStringLiteral("    The item is not stored: a restore is replacing the data set"));
        done(false);
        return;
    }
    QV_InventoryItemPtr item = findItem(*model, received.ID);
    if (item) {
        item->updateFromIOS(received);
    } else {
        item = m_store.newItemFromIOS(received);
        model->assetscat.append(item);
    }
    m_log(QStringLiteral("    Saved item %1-%2").arg(item->Name, item->ID));

    QPointer<QObject> alive(m_context.get());
    QList<PhotoFiles> photos = photosToStore(received, *model, m_store.dataFolder(), m_log);
    if (photos.isEmpty()) {
        saveAndReport(&m_store, model, true, alive, m_log, std::move(done), nullptr);
        return;
    }

    // A restore, the sample data or delete-all waits until the photos are recorded and saved:
    // they would otherwise be written beside a data set that no longer has their item.
    ZRData::FolderWorkToken work = m_store.beginFolderWork(zrText("Storing the phone's photos"));

    // The records are made back on this thread, where the data set changes, once the files are
    // there; like the save, this goes on when the phone has gone away meanwhile.
    ZRData *store = &m_store;
    auto *watcher = new QFutureWatcher<QList<PhotoFiles>>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [alive, log = m_log, watcher, store, model, item, done = std::move(done),
                      work = std::move(work)]() mutable {
        watcher->deleteLater();
        const QList<PhotoFiles> written = watcher->result();
        const auto logAlive = [&](const QString &line) {
            if (alive)
                log(line);
        };
        // A restore took the data set's place meanwhile: the phone keeps the item. The files stay,
        // as the restore may have brought files of the same names.
        if (store->restoreInProgress() || store->appData != model) {
            logAlive(QStringLiteral("    The item is not kept: a restore replaced the data set meanwhile"));
            if (alive)
                done(false);
            return;
        }
        // The item was deleted meanwhile: its photos would be documents of no item.
        const bool itemKept = model->assetscat.contains(item);
        if (!itemKept)
            logAlive(QStringLiteral("    Item %1 was deleted meanwhile: its photos are not kept").arg(item->ID));
        QSet<QString> documentIDs;
        for (const auto &document : model->documents)
            if (document)
                documentIDs.insert(document->ID);
        bool photosWritten = true;
        for (const PhotoFiles &files : written) {
            if (files.imageFailure) {
                // A photo without its file is not recorded, so nothing points at a missing file.
                logAlive(QStringLiteral("       Error: %1 ").arg(files.imagePath));
                logAlive(QStringLiteral("       Error: %1 ").arg(*files.imageFailure));
                photosWritten = false;
                continue;
            }
            if (!itemKept) {
                store->removeFileAfterSave(files.imagePath);
                if (files.thumbnailWritten)
                    store->removeFileAfterSave(files.thumbnailPath);
                continue;
            }
            // An earlier connection of the same phone, cut while its files were written, may have
            // stored this photo meanwhile: the same photo under the same names, recorded once.
            if (documentIDs.contains(files.photo->ID))
                continue;
            documentIDs.insert(files.photo->ID);
            recordPhoto(files, *item, *model, logAlive);
        }
        saveAndReport(store, model, photosWritten, alive, log, std::move(done), std::move(work));
    });
    watcher->setFuture(QtConcurrent::run(writePhotoFiles, std::move(photos)));
}
