#pragma once
// Stores an item received from the phone: adds it to the data set or updates the stored item of
// its ID, files its photos as documents with their image and thumbnail files, and saves.

#include <QString>

#include <functional>
#include <memory>

class BACKSYNC_InventoryItem;
class QObject;
class ZRData;

class ZRSyncItemStore
{
public:
    using Log = std::function<void(const QString &)>;
    using Done = std::function<void(bool stored)>;

    ZRSyncItemStore(ZRData &store, Log log);
    ~ZRSyncItemStore();

    // Changes the data set on the main thread, has a worker write the photos' files, records them
    // back on the main thread, then saves on a worker (the data store's own save: a snapshot taken
    // here, written off this thread, newest data set wins). `done` runs on
    // the main thread with whether the item was stored whole (every usable photo written), the
    // data set saved and still the one it went into (no restore replaced it); a failure is
    // logged. Not called when this store is gone before the save ends.
    void storeItem(const BACKSYNC_InventoryItem &received, Done done);

private:
    ZRData &m_store;
    Log m_log;
    // Lives as long as this store: a save that ends after it is gone still tells the screens,
    // but no longer logs or calls `done`.
    std::unique_ptr<QObject> m_context;
};
