#pragma once
// Documents and photos of items, and the legacy document record.

#include "Model/ZRValueTypes.h"

#include <QDateTime>
#include <QString>
#include <memory>

class ZRM_InventoryDocument
{
public:
    QString ID;                   // also the base of its file names in the data folder
    QString itemID;
    QString name;
    QString desc;
    QString path;                 // absolute path of the file in the data folder
    QString thumbnail;            // absolute path of its thumbnail in the data folder
    QDateTime dateAdded;
    ZRNumber type;                // index of the document kind
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    virtual ~ZRM_InventoryDocument() = default;
    ZRM_InventoryDocument() = default;
    ZRM_InventoryDocument(const ZRM_InventoryDocument &) = default;
    ZRM_InventoryDocument &operator=(const ZRM_InventoryDocument &) = default;
    bool operator==(const ZRM_InventoryDocument &) const = default;
};
using ZRM_InventoryDocumentPtr = std::shared_ptr<ZRM_InventoryDocument>;

// A document with the names of its item's location, room and collection; used by the photo report.
class ZRM_InventoryDocumentEx : public ZRM_InventoryDocument
{
public:
    QString LocationName;
    QString RoomName;
    QString ItemName;
    QString CollectionName;

    ZRM_InventoryDocumentEx() = default;
    explicit ZRM_InventoryDocumentEx(const ZRM_InventoryDocument &document) : ZRM_InventoryDocument(document) {}
    bool operator==(const ZRM_InventoryDocumentEx &) const = default;
};
using ZRM_InventoryDocumentExPtr = std::shared_ptr<ZRM_InventoryDocumentEx>;

// Read and written with the data set; the program creates none.
class ZRM_CategoryDocument
{
public:
    QString ID;
    QString name;
    QString desc;
    QString path;
    QString thumbnail;
    QDateTime dateAdded;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_CategoryDocument &) const = default;
};
using ZRM_CategoryDocumentPtr = std::shared_ptr<ZRM_CategoryDocument>;
