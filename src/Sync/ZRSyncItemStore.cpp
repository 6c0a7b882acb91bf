#include "Sync/ZRSyncItemStore.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncThumbnail.h"

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRWriteFailures.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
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

ZRM_InventoryDocumentPtr findDocument(const ZRM_Model &model, const QString &id)
{
    for (const auto &document : model.documents)
        if (document && document->ID == id)
            return document;
    return nullptr;
}

} // namespace

ZRSyncItemStore::ZRSyncItemStore(ZRData &store, Log log)
    : m_store(store), m_log(std::move(log)), m_context(std::make_unique<QObject>())
{
}

ZRSyncItemStore::~ZRSyncItemStore() = default;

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

    const QString folder = m_store.dataFolder();
    bool photosWritten = true;
    for (const auto &photo : received.photos)
        if (photo && !storePhoto(*photo, *item, folder))
            photosWritten = false;

    // The data set is turned into bytes and written on a worker; saveData takes its snapshot
    // back on this thread, so the main thread only pays for the copy.
    ZRData *store = &m_store;
    // The watcher lives with the application, not with this store: once the data set has changed
    // and been saved, the screens are told even when the phone went away meanwhile and took this
    // store with it. Only the log and `done` belong to this store.
    QPointer<QObject> alive(m_context.get());
    const std::weak_ptr<ZRM_Model> storedInto = model;
    auto *watcher = new QFutureWatcher<std::optional<QString>>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [alive, log = m_log, watcher, store, storedInto, photosWritten, done = std::move(done)] {
        watcher->deleteLater();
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

bool ZRSyncItemStore::storePhoto(const BACKSYNC_InventoryPhoto &photo, QV_InventoryItem &item, const QString &folder)
{
    const ZRM_ModelPtr model = m_store.appData;
    // The ID names two files in the data folder: it must stay a bare name.
    if (!isPlainFileName(photo.ID)) {
        m_log(QStringLiteral("    [305] Skipped a photo whose ID is not a plain file name: \"%1\"").arg(photo.ID));
        return true;
    }
    if (findDocument(*model, photo.ID)) {
        if (photo.imageData.isEmpty())
            m_log(QStringLiteral("    [310] Error - no image data"));
        return true;
    }
    if (photo.imageData.isEmpty()) {
        m_log(QStringLiteral("    [310] Error - no image data"));
        return true;
    }

    auto document = std::make_shared<ZRM_InventoryDocument>();
    document->ID = photo.ID;
    // Filed under the item it came in, whatever item the photo itself names.
    document->itemID = item.ID;
    document->name = photo.name;
    document->desc = photo.desc;
    document->dateAdded = photo.dateAdded;
    document->type = photo.type;

    const QString imagePath = folder + QLatin1Char('/') + photo.ID + QStringLiteral(".JPG");
    if (const std::optional<QString> failure = zrwrite::writeWhole(imagePath, photo.imageData.bytes)) {
        // A photo without its file is not recorded, so nothing points at a missing file.
        m_log(QStringLiteral("       Error: %1 ").arg(imagePath));
        m_log(QStringLiteral("       Error: %1 ").arg(*failure));
        return false;
    }
    document->path = imagePath;

    // A photo this computer cannot read (a kind it has no reader for) is still the user's photo:
    // its bytes are kept as they came, only without a thumbnail. Read from its file, a picture
    // beyond the image reader's limit previews all the same, as the document screens show it.
    const QImage preview = zrsyncthumb::previewOfFile(imagePath);
    const QString thumbnailPath = folder + QLatin1Char('/') + ZRImage::thumbnailFileName(photo.ID);
    if (preview.isNull())
        m_log(QStringLiteral("    [311] Photo %1 kept without a thumbnail: its %2 bytes are no image this "
                             "computer reads")
                  .arg(photo.ID, QString::number(photo.imageData.bytes.size())));
    else if (ZRImage::writeToFilePath(ZRImage::thumbnailImage(preview), thumbnailPath))
        document->thumbnail = thumbnailPath;
    else
        m_log(QStringLiteral("       Error: %1 ").arg(thumbnailPath));

    if (item.PrimaryDocumentID.isEmpty())
        item.PrimaryDocumentID = photo.ID;
    model->documents.append(document);
    m_log(QStringLiteral("       Saved item photo %1-%2").arg(document->name, document->ID));
    return true;
}
