/*
 * Converts the stored data set into the phone's packet and writes the phone's item message as
 * JSON. The packet can be made in two ways that must agree: SYNC_Model's constructor builds the
 * whole converted tree, while packetFor converts and writes one record at a time. Both drop null
 * records and go through the same record constructors. To build a packet on a worker,
 * copyForPacket runs first under the store's lock, and packetOrNone then works on that copy.
 */
#include "Sync/Formats/SYNC_Records.h"

#include "Model/ZRRecordSchemas.h"
#include "Sync/Formats/SYNC_RecordSchemas.h"

#include <exception>

namespace {

// The packet sends every list, even one the data set lacks.
template<class S, class R>
ZRRecordList<S> syncList(const ZRRecordList<R> &records)
{
    ZRRecordList<S> list = ZRRecordList<S>::emptyList();
    list.reserve(records.size());
    // Null records are dropped, so the result can be shorter than the source. The qualified call
    // picks QList's own append on the base class.
    for (const auto &record : records)
        if (record)
            list.QList<std::shared_ptr<S>>::append(std::make_shared<S>(*record));
    return list;
}

// The packet's form of every record of a list, as syncList makes them, written as it goes.
template<class S, class R>
void writeSyncList(zrjson::Writer &w, const ZRRecordList<R> &records)
{
    w.StartArray();
    // Counts the records written, not those in the list: five records of which two are null end
    // the array with 3.
    rapidjson::SizeType count = 0;
    for (const auto &record : records) {
        if (!record)
            continue;
        // Lives for one turn of the loop, so no more than one converted record of the list is held
        // at a time.
        const S sync(*record);
        zrjson::schemaOf<S>().write(sync, w);
        ++count;
    }
    w.EndArray(count);
}

} // namespace

SYNC_Tags::SYNC_Tags(const ZRM_Tags &tag)
    : ID(tag.ID), name(tag.name), desc(tag.desc), hexColorString(tag.hexColorString)
{
}

SYNC_InventoryDocument::SYNC_InventoryDocument(const ZRM_InventoryDocument &document)
    : ID(document.ID), name(document.name), desc(document.desc), dateAdded(document.dateAdded),
      type(document.type)
{
}

// The base initializer copies all the ZRItemDetails fields at once; every other field has to be
// named here. The item's own documents are deliberately not taken over.
SYNC_InventoryItem::SYNC_InventoryItem(const QV_InventoryItem &item)
    : ZRItemDetails(item), ID(item.ID), Name(item.Name), desc(item.desc), tags(item.tags),
      locationID(item.locationID), roomID(item.roomID), collectionID(item.collectionID), heirID(item.heirID),
      serialNumber(item.serialNumber), notes(item.notes), quantity(item.quantity),
      documents(ZRRecordList<SYNC_InventoryDocument>::emptyList()), PrimaryDocumentID(item.PrimaryDocumentID),
      trackValues(item.trackValues), customA(item.customA), customB(item.customB), customC(item.customC),
      customD(item.customD)
{
    // The phone expects an array here, never null.
    tags.makePresent();
}

// The last three lists use SYNC_NamedRecord's template constructor, which asks of a source record
// only ID, name and desc.
SYNC_Model::SYNC_Model(const ZRM_Model &model)
    : version(model.version), assetscat(syncList<SYNC_InventoryItem>(model.assetscat)),
      tags(syncList<SYNC_Tags>(model.tags)), rooms(syncList<SYNC_Rooms>(model.rooms)),
      collections(syncList<SYNC_Collections>(model.collections)),
      locationsArray(syncList<SYNC_Location>(model.locationsArray))
{
}

QByteArray SYNC_Model::packetFor(const ZRM_Model &model)
{
    // The keys of SYNC_Model's schema, in its order (a test holds the two together).
    zrjson::ByteSink sink(qsizetype(model.assetscat.size()) * 1024 + 4096);
    zrjson::Writer w(sink);
    w.StartObject();
    // The number after each key is its length in characters and must change with the key; the 6
    // given to EndObject is the number of keys.
    w.AsciiKey("version", 7);
    zrjson::Codec<QString>::write(w, model.version);
    w.AsciiKey("a_cat", 5);
    writeSyncList<SYNC_InventoryItem>(w, model.assetscat);
    w.AsciiKey("tags", 4);
    writeSyncList<SYNC_Tags>(w, model.tags);
    w.AsciiKey("rooms", 5);
    writeSyncList<SYNC_Rooms>(w, model.rooms);
    w.AsciiKey("collections", 11);
    writeSyncList<SYNC_Collections>(w, model.collections);
    w.AsciiKey("locations", 9);
    writeSyncList<SYNC_Location>(w, model.locationsArray);
    w.EndObject(6);
    return sink.take();
}

std::optional<QByteArray> SYNC_Model::packetOrNone(const ZRM_Model &model)
{
    // Any std::exception ends here, running out of memory included, so a caller sees a missing
    // packet and never a partial one.
    try {
        return packetFor(model);
    } catch (const std::exception &e) {
        qWarning("The data set could not be written for the phone: %s", e.what());
        return std::nullopt;
    }
}

ZRM_ModelPtr SYNC_Model::copyForPacket(const ZRM_Model &model)
{
    // The list assignments share the store's record objects; copyListedRecords then gives the copy
    // its own. Both steps must therefore happen under the lock. A further list read by packetFor
    // has to be assigned here too, or it would be sent empty.
    auto copy = std::make_shared<ZRM_Model>();
    copy->version = model.version;
    copy->assetscat = model.assetscat;
    copy->tags = model.tags;
    copy->rooms = model.rooms;
    copy->collections = model.collections;
    copy->locationsArray = model.locationsArray;
    // Records of their own, as a save's copy has them; the lists left empty cost nothing.
    zrjson::schemaOf<ZRM_Model>().copyListedRecords(*copy);
    return copy;
}

QByteArray BACKSYNC_InventoryItem::toJSON() const
{
    return zrjson::toJson(*this);
}

// Seven texts follow the price in a row, so swapped arguments still compile; check their order at
// each call.
QV_BonjourSyncItem::QV_BonjourSyncItem(const QString &name, double price, const QString &make,
                                       const QString &model, const QString &serial, const QString &id,
                                       const QString &roomId, const QString &locationId,
                                       const QString &collectionId)
    : itemName(name), itemMake(make), itemModel(model), itemSerial(serial), itemID(id), itemRoomID(roomId),
      itemLocationID(locationId), itemCollectionID(collectionId), purchasePrice(price)
{
}
