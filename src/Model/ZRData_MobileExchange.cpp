// The store's share of the exchange with the phone: the packet, decoding an item message, and
// folding a received item into a stored one.

#include "Model/ImportModel.h"
#include "Model/ZRData.h"
#include "Sync/Formats/SYNC_RecordSchemas.h"

#include <QMutexLocker>

std::optional<QByteArray> ZRData::generateBonjourSyncPacketForIOS()
{
    QMutexLocker locker(&storeLock());
    return SYNC_Model::packetOrNone(appData ? *appData : ZRM_Model());
}

QV_InventoryItemPtr ZRData::newItemFromIOS(const BACKSYNC_InventoryItem &received) const
{
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = received.ID;
    // Present and empty, as a loaded item's lists are.
    item->tags = ZRTextList::emptyList();
    item->documentList = ZRTextList::emptyList();
    item->updateFromIOS(received);
    return item;
}

void QV_InventoryItem::updateFromIOS(const BACKSYNC_InventoryItem &received)
{
    Name = received.Name;
    desc = received.desc;
    locationID = received.locationID;
    roomID = received.roomID;
    collectionID = received.collectionID;
    serialNumber = received.serialNumber;
    quantity = received.quantity;
    weight = received.weight;
    material = received.material;
    yearBuilt = received.yearBuilt;
    make = received.make;
    model = received.model;
    purchasePrice = received.purchasePrice;
    purchaseTS = received.purchaseTS;
    trackValues = true;
}

std::shared_ptr<BACKSYNC_InventoryItem> ImportModel::openBackSyncFromData(const QByteArray &data, QString *error)
{
    if (error)
        *error = QString();
    QString reason;
    try {
        if (auto item = zrjson::fromJson<BACKSYNC_InventoryItem>(data, &reason))
            return item;
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
        qWarning("Read error: %s", qPrintable(reason));
    }
    if (reason.isEmpty())
        reason = QStringLiteral("The item message could not be read.");
    if (error)
        *error = reason;
    return nullptr;
}
