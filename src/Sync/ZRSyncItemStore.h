#pragma once
// Stores an item received from the phone: adds it to the data set or updates the stored item of
// its ID, files its photos as documents with their image and thumbnail files, and saves.

#include <QString>

#include <functional>

class BACKSYNC_InventoryItem;
class BACKSYNC_InventoryPhoto;
class QV_InventoryItem;
class ZRData;

class ZRSyncItemStore
{
public:
    using Log = std::function<void(const QString &)>;

    ZRSyncItemStore(ZRData &store, Log log);

    // Whether the item was stored and the data set saved; a failure is logged.
    bool storeItem(const BACKSYNC_InventoryItem &received);

private:
    void storePhoto(const BACKSYNC_InventoryPhoto &photo, QV_InventoryItem &item, const QString &folder);

    ZRData &m_store;
    Log m_log;
};
