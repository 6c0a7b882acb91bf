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
    // A number the message held but no double can keeps what is stored.
    const auto copyNumber = [&received](ZRNumber &stored, const ZRNumber &value, QLatin1String key) {
        for (const BACKSYNC_InventoryItem::UnheldNumber &unheld : received.unheldNumbers)
            if (unheld.key == key)
                return;
        stored = value;
    };
    Name = received.Name;
    desc = received.desc;
    locationID = received.locationID;
    roomID = received.roomID;
    collectionID = received.collectionID;
    serialNumber = received.serialNumber;
    copyNumber(quantity, received.quantity, QLatin1String("quantity"));
    copyNumber(weight, received.weight, QLatin1String("weight"));
    material = received.material;
    copyNumber(yearBuilt, received.yearBuilt, QLatin1String("year_built"));
    make = received.make;
    model = received.model;
    copyNumber(purchasePrice, received.purchasePrice, QLatin1String("purchase_price"));
    purchaseTS = received.purchaseTS;
    trackValues = true;
}

std::shared_ptr<BACKSYNC_InventoryItem> ImportModel::openBackSyncFromData(const QByteArray &data, QString *error)
{
    if (error)
        *error = QString();
    QString reason;
    try {
        // One number out of range (a peer's "1e400") leaves that field unread, not the whole item.
        auto item = std::make_shared<BACKSYNC_InventoryItem>();
        zrjson::SaxReader reader;
        reader.setNumbersBeyondRangeSkipped(true);
        QByteArray text = data;
        if (reader.parse(text, item.get(), zrjson::schemaOf<BACKSYNC_InventoryItem>(), &reason)) {
            for (const zrjson::SaxReader::SkippedNumber &skipped : reader.skippedNumbers())
                item->unheldNumbers.append({skipped.key, skipped.text});
            return item;
        }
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
