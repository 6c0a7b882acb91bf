// The key tables of the exchange records: property, JSON key, in the order the messages list them.

#include "Sync/Formats/SYNC_RecordSchemas.h"

#include "Model/ZRRecordSchemas.h"

namespace zrjson {

void Codec<SYNC_Number>::read(SYNC_Number &v, const rapidjson::Value &j)
{
    // The order of the tests matters, since IsNumber is true for integers too. A whole number such
    // as 9007199254740993 stays exact as a 64-bit integer, where a double would round it.
    // Fractions and integers beyond the signed 64-bit range take the double branch.
    if (j.IsInt64())
        v = SYNC_Number(j.GetInt64());
    else if (j.IsNumber())
        v = SYNC_Number(j.GetDouble());
    else
        v = SYNC_Number();
}

void Codec<SYNC_ImageData>::write(Writer &w, const SYNC_ImageData &v)
{
    // An image without bytes goes out as null, which read() turns back into empty bytes, so
    // absence survives the round trip.
    if (v.bytes.isEmpty()) {
        w.Null();
        return;
    }
    const QByteArray base64 = v.bytes.toBase64();
    // Base64 is ASCII, so the UTF-16 side of the writer gets one unit per byte.
    const QString text = QString::fromLatin1(base64);
    writeText(w, text);
}

void Codec<SYNC_ImageData>::read(SYNC_ImageData &v, const rapidjson::Value &j)
{
    // Cleared before any check, so a null, a non-string or undecodable text leaves no bytes from
    // an earlier value behind.
    v.bytes.clear();
    if (!j.IsString())
        return;
    // Strict: a line break or any other stray character makes the whole value unreadable.
    auto result = QByteArray::fromBase64Encoding(QByteArray(j.GetString(), qsizetype(j.GetStringLength())),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    // The result tests true only when the whole text decoded: "/9j/" gives the bytes FF D8 FF,
    // while "/9j_" fails because the URL-safe alphabet was not asked for.
    if (result)
        v.bytes = std::move(result.decoded);
}

template<>
const Schema<SYNC_Tags> &schemaOf<SYNC_Tags>()
{
    using R = SYNC_Tags;
    // Built on the first call, which C++ makes thread-safe for a local static, and shared by
    // reference afterwards.
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(namedRecordKeys<R>)
        .add("hexColorString", &R::hexColorString));
    return schema;
}

template<>
const Schema<SYNC_NamedRecord> &schemaOf<SYNC_NamedRecord>()
{
    using R = SYNC_NamedRecord;
    // Rooms, collections and locations are aliases of this one type, so a key added here appears
    // in all three lists of the packet.
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(namedRecordKeys<R>));
    return schema;
}

// An item's document in the packet and a photo from the phone carry the same keys.
template<class R>
Schema<R> syncDocumentSchema()
{
    // R needs members named dateAdded, type and imageData, but their types may differ: "type" is a
    // ZRNumber in the packet's document and a SYNC_Number in the phone's photo.
    return std::move(Schema<R>()
        .addKeys(itemRecordKeys<R>)
        .add("date_added", &R::dateAdded)
        .add("type", &R::type)
        .add("image_data", &R::imageData));
}

template<>
const Schema<SYNC_InventoryDocument> &schemaOf<SYNC_InventoryDocument>()
{
    static const Schema<SYNC_InventoryDocument> schema = syncDocumentSchema<SYNC_InventoryDocument>();
    return schema;
}

// Weight, material, sort order and the document list stay on this computer.
template<>
const Schema<SYNC_InventoryItem> &schemaOf<SYNC_InventoryItem>()
{
    using R = SYNC_InventoryItem;
    // SYNC_InventoryItem's constructor fills these fields, so a new one needs both its key here
    // and its copy there, or it goes out with its default value.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("ID", &R::ID)
        .add("name", &R::Name)
        .add("desc", &R::desc)
        .add("tags", &R::tags)
        .add("location_id", &R::locationID)
        .add("room_id", &R::roomID)
        .add("collection_id", &R::collectionID)
        .add("heir_id", &R::heirID)
        .add("serial_number", &R::serialNumber)
        .add("notes", &R::notes)
        .add("quantity", &R::quantity)
        .addKeys(itemDetailKeys<R>)
        .add("documents", &R::documents)
        .add("primary_doc_id", &R::PrimaryDocumentID)
        .add("track_values", &R::trackValues)
        .add("custom_a", &R::customA)
        .add("custom_b", &R::customB)
        .add("custom_c", &R::customC)
        .add("custom_d", &R::customD));
    return schema;
}

template<>
const Schema<SYNC_Model> &schemaOf<SYNC_Model>()
{
    using R = SYNC_Model;
    // SYNC_Model::packetFor writes these six keys by hand, so a key added, renamed or moved here
    // must change there as well.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("version", &R::version)
        .add("a_cat", &R::assetscat)
        .add("tags", &R::tags)
        .add("rooms", &R::rooms)
        .add("collections", &R::collections)
        .add("locations", &R::locationsArray));
    return schema;
}

template<>
const Schema<BACKSYNC_InventoryPhoto> &schemaOf<BACKSYNC_InventoryPhoto>()
{
    static const Schema<BACKSYNC_InventoryPhoto> schema = syncDocumentSchema<BACKSYNC_InventoryPhoto>();
    return schema;
}

template<>
const Schema<BACKSYNC_InventoryItem> &schemaOf<BACKSYNC_InventoryItem>()
{
    using R = BACKSYNC_InventoryItem;
    // The numbers here are SYNC_Number, so a "quantity" sent as the text "3" reads as absent, not
    // as 3. The record's unheldNumbers has no key, which keeps it out of the message.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("ID", &R::ID)
        .add("name", &R::Name)
        .add("desc", &R::desc)
        .add("location_id", &R::locationID)
        .add("room_id", &R::roomID)
        .add("collection_id", &R::collectionID)
        .add("serial_number", &R::serialNumber)
        .add("quantity", &R::quantity)
        .add("weight", &R::weight)
        .add("year_built", &R::yearBuilt)
        .add("make", &R::make)
        .add("model", &R::model)
        .add("material", &R::material)
        .add("purchase_ts", &R::purchaseTS)
        .add("purchase_price", &R::purchasePrice)
        .add("photos", &R::photos)
        .add("primary_doc_id", &R::PrimaryDocumentID));
    return schema;
}

} // namespace zrjson
