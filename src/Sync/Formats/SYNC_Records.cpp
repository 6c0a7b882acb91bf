#include "Sync/Formats/SYNC_Records.h"

#include "Sync/Formats/SYNC_RecordSchemas.h"

namespace {

// The packet sends every list, even one the data set lacks.
template<class S, class R>
ZRRecordList<S> syncList(const ZRRecordList<R> &records)
{
    ZRRecordList<S> list = ZRRecordList<S>::emptyList();
    list.reserve(records.size());
    for (const auto &record : records)
        if (record)
            list.QList<std::shared_ptr<S>>::append(std::make_shared<S>(*record));
    return list;
}

} // namespace

SYNC_Tags::SYNC_Tags(const ZRM_Tags &tag)
    : ID(tag.ID), name(tag.name), desc(tag.desc), hexColorString(tag.hexColorString)
{
}

SYNC_Rooms::SYNC_Rooms(const ZRM_Rooms &room) : ID(room.ID), name(room.name), desc(room.desc) {}

SYNC_Collections::SYNC_Collections(const ZRM_Collections &collection)
    : ID(collection.ID), name(collection.name), desc(collection.desc)
{
}

SYNC_Location::SYNC_Location(const ZRMAssetLocation &location)
    : ID(location.ID), name(location.name), desc(location.desc)
{
}

SYNC_InventoryDocument::SYNC_InventoryDocument(const ZRM_InventoryDocument &document)
    : ID(document.ID), name(document.name), desc(document.desc), dateAdded(document.dateAdded),
      type(document.type)
{
}

SYNC_InventoryItem::SYNC_InventoryItem(const QV_InventoryItem &item)
    : ID(item.ID), Name(item.Name), desc(item.desc), tags(item.tags), locationID(item.locationID),
      roomID(item.roomID), collectionID(item.collectionID), heirID(item.heirID),
      serialNumber(item.serialNumber), notes(item.notes), quantity(item.quantity), yearBuilt(item.yearBuilt),
      make(item.make), model(item.model), condition(item.condition), warrantyIssuer(item.warrantyIssuer),
      warrantyContract(item.warrantyContract), purchasedFrom(item.purchasedFrom), purchaseTS(item.purchaseTS),
      purchasePrice(item.purchasePrice), isDepreciable(item.isDepreciable),
      depreciationRate(item.depreciationRate), warrantyTerm(item.warrantyTerm),
      documents(ZRRecordList<SYNC_InventoryDocument>::emptyList()), PrimaryDocumentID(item.PrimaryDocumentID),
      trackValues(item.trackValues), customA(item.customA), customB(item.customB), customC(item.customC),
      customD(item.customD)
{
    // The phone expects an array here, never null.
    tags.makePresent();
}

SYNC_Model::SYNC_Model(const ZRM_Model &model)
    : version(model.version), assetscat(syncList<SYNC_InventoryItem>(model.assetscat)),
      tags(syncList<SYNC_Tags>(model.tags)), rooms(syncList<SYNC_Rooms>(model.rooms)),
      collections(syncList<SYNC_Collections>(model.collections)),
      locationsArray(syncList<SYNC_Location>(model.locationsArray))
{
}

QByteArray BACKSYNC_InventoryItem::toJSON() const
{
    return zrjson::toJson(*this);
}

QV_BonjourSyncItem::QV_BonjourSyncItem(const QString &name, double price, const QString &make,
                                       const QString &model, const QString &serial, const QString &id,
                                       const QString &roomId, const QString &locationId,
                                       const QString &collectionId)
    : itemName(name), itemMake(make), itemModel(model), itemSerial(serial), itemID(id), itemRoomID(roomId),
      itemLocationID(locationId), itemCollectionID(collectionId), purchasePrice(price)
{
}
