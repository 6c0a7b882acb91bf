#pragma once
// Stores an item received from the phone: adds it to the data set or updates the stored item of
// its ID, files its photos as documents with their image and thumbnail files, and saves.

#include <QString>

#include <functional>
#include <memory>

class BACKSYNC_InventoryItem;
class BACKSYNC_InventoryPhoto;
class QObject;
class QV_InventoryItem;
class ZRData;

class ZRSyncItemStore
{
public:
    using Log = std::function<void(const QString &)>;
    using Done = std::function<void(bool stored)>;

    ZRSyncItemStore(ZRData &store, Log log);
    ~ZRSyncItemStore();

    // Changes the data set on the main thread, then saves it on a worker (the data store's own
    // save: a snapshot taken here, written off this thread, newest data set wins). `done` runs on
    // the main thread with whether the item was stored whole (every usable photo written), the
    // data set saved and still the one it went into (no restore replaced it); a failure is
    // logged. Not called when this store is gone before the save ends.
    void storeItem(const BACKSYNC_InventoryItem &received, Done done);

private:
    // False when the photo's image could not be written (the folder, not the photo, is at fault);
    // a photo that cannot be used is skipped and counts as handled.
    bool storePhoto(const BACKSYNC_InventoryPhoto &photo, QV_InventoryItem &item, const QString &folder);

    ZRData &m_store;
    Log m_log;
    // Lives as long as this store: a save that ends after it is gone still tells the screens,
    // but no longer logs or calls `done`.
    std::unique_ptr<QObject> m_context;
};
