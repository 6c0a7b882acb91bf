#pragma once
// The records of the exchange with the phone: the data-set packet sent on every connection
// (SYNC_Model and its records) and the item message the phone sends back (BACKSYNC_InventoryItem).
// They carry a subset of the stored fields under keys of their own; SYNC_RecordSchemas.cpp holds
// the key tables.

#include "Model/ZRM_Model.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A number of a message from the phone: anything but a JSON number reads as absent.
class SYNC_Number : public ZRNumber
{
public:
    using ZRNumber::ZRNumber;
    SYNC_Number() = default;
    SYNC_Number(const ZRNumber &number) : ZRNumber(number) {}
};

// Image bytes, carried in JSON as standard base64 without line breaks. Empty when absent.
struct SYNC_ImageData
{
    QByteArray bytes;

    bool isEmpty() const { return bytes.isEmpty(); }
    bool operator==(const SYNC_ImageData &) const = default;
};

class SYNC_Tags
{
public:
    QString ID;
    QString name;
    QString desc;
    QString hexColorString;

    SYNC_Tags() = default;
    explicit SYNC_Tags(const ZRM_Tags &tag);
    bool operator==(const SYNC_Tags &) const = default;
};

// A room, collection or location: the packet sends each as the same three texts.
class SYNC_NamedRecord
{
public:
    QString ID;
    QString name;
    QString desc;

    SYNC_NamedRecord() = default;
    template<class Record>
    explicit SYNC_NamedRecord(const Record &record) : ID(record.ID), name(record.name), desc(record.desc)
    {
    }
    bool operator==(const SYNC_NamedRecord &) const = default;
};
using SYNC_Rooms = SYNC_NamedRecord;
using SYNC_Collections = SYNC_NamedRecord;
using SYNC_Location = SYNC_NamedRecord;

// Reserved for an item's "documents"; the packet always sends that list empty.
class SYNC_InventoryDocument
{
public:
    QString ID;
    QString itemID;
    QString name;
    QString desc;
    QDateTime dateAdded;
    ZRNumber type;
    SYNC_ImageData imageData;

    SYNC_InventoryDocument() = default;
    // Copies ID, name, desc, dateAdded and type; no item ID and no image.
    explicit SYNC_InventoryDocument(const ZRM_InventoryDocument &document);
    bool operator==(const SYNC_InventoryDocument &) const = default;
};

// An item of the packet: its details as stored, and a subset of its other fields.
class SYNC_InventoryItem : public ZRItemDetails
{
public:
    QString ID;
    QString Name;
    QString desc;
    ZRTextList tags;              // always present, empty when untagged
    QString locationID;
    QString roomID;
    QString collectionID;
    QString heirID;
    QString serialNumber;
    QString notes;
    ZRNumber quantity;
    ZRRecordList<SYNC_InventoryDocument> documents; // always present and empty
    QString PrimaryDocumentID;
    bool trackValues = false;
    ZRNumber customA;
    ZRNumber customB;
    QString customC;
    QString customD;

    SYNC_InventoryItem() = default;
    explicit SYNC_InventoryItem(const QV_InventoryItem &item);
    bool operator==(const SYNC_InventoryItem &) const = default;
};

// The root of the data-set packet.
class SYNC_Model
{
public:
    QString version;
    ZRRecordList<SYNC_InventoryItem> assetscat;   // "a_cat"
    ZRRecordList<SYNC_Tags> tags;
    ZRRecordList<SYNC_Rooms> rooms;
    ZRRecordList<SYNC_Collections> collections;
    ZRRecordList<SYNC_Location> locationsArray;   // "locations"

    SYNC_Model() = default;
    // Every list is present; one the data set lacks is sent empty. The data set is not changed.
    explicit SYNC_Model(const ZRM_Model &model);
    bool operator==(const SYNC_Model &) const = default;

    // The JSON of SYNC_Model(model), written in one pass over the data set: each record is made
    // on the stack and written at once. Throws zrjson::WriteError as toJson does.
    static QByteArray packetFor(const ZRM_Model &model);
    // The same, or none (with a warning) when the data set cannot be written as JSON.
    static std::optional<QByteArray> packetOrNone(const ZRM_Model &model);
    // What packetFor reads (the version, items, tags, categories, collections and locations),
    // copied as a save copies the data set (a reference count per field), so the packet can be
    // made from it on a worker while the records change. The caller holds the store's lock.
    static ZRM_ModelPtr copyForPacket(const ZRM_Model &model);
};

// One photo of an item sent by the phone.
class BACKSYNC_InventoryPhoto
{
public:
    QString ID;                   // the document's ID and the stem of its file names
    QString itemID;
    QString name;
    QString desc;
    QDateTime dateAdded;
    SYNC_Number type;
    SYNC_ImageData imageData;     // JPEG bytes, stored unchanged

    bool operator==(const BACKSYNC_InventoryPhoto &) const = default;
};
using BACKSYNC_InventoryPhotoPtr = std::shared_ptr<BACKSYNC_InventoryPhoto>;

// One item sent by the phone.
class BACKSYNC_InventoryItem
{
public:
    QString ID;
    QString Name;
    QString desc;
    QString locationID;
    QString roomID;
    QString collectionID;
    QString serialNumber;
    SYNC_Number quantity;
    SYNC_Number weight;
    SYNC_Number yearBuilt;
    QString make;
    QString model;
    QString material;
    QDateTime purchaseTS;
    SYNC_Number purchasePrice;
    ZRRecordList<BACKSYNC_InventoryPhoto> photos;
    QString PrimaryDocumentID;    // read, not applied: the primary document comes from the photos

    // Not part of the message: its numbers too large for a double ("1e400"), read as nothing, by
    // key ("quantity", "photos.type") and text. A stored item keeps its value of such a key.
    struct UnheldNumber
    {
        QString key;
        QString text;
        bool operator==(const UnheldNumber &) const = default;
    };
    QList<UnheldNumber> unheldNumbers;

    // Compact UTF-8 JSON of the message.
    QByteArray toJSON() const;
    bool operator==(const BACKSYNC_InventoryItem &) const = default;
};
using BACKSYNC_InventoryItemPtr = std::shared_ptr<BACKSYNC_InventoryItem>;

// A plain holder of an item's main fields; no message carries it.
class QV_BonjourSyncItem
{
public:
    QString itemName;
    QString itemMake;
    QString itemModel;
    QString itemSerial;
    QString itemID;
    QString itemRoomID;
    QString itemLocationID;
    QString itemCollectionID;
    double purchasePrice = 0.0;

    QV_BonjourSyncItem(const QString &name, double price, const QString &make, const QString &model,
                       const QString &serial, const QString &id, const QString &roomId,
                       const QString &locationId, const QString &collectionId);
};
