#pragma once

#include "Model/ZRItemDetails.h"
#include "Model/ZRValueTypes.h"

#include <QDateTime>
#include <QString>
#include <memory>

// The inventory item; its make, purchase and warranty details are the ZRItemDetails.
class QV_InventoryItem : public ZRItemDetails
{
public:
    QString ID;
    QString Name;
    QString desc;
    ZRTextList tags;              // IDs of the item's tags
    int sortOrder = 0;            // place in the user's order, 0 first
    QString locationID;
    QString roomID;
    QString collectionID;
    QString serialNumber;
    QString notes;
    ZRNumber quantity;
    ZRNumber weight;              // in the data set's weightUnit
    QString material;
    ZRTextList documentList;      // IDs of the item's documents
    QString PrimaryDocumentID;
    QString heirID;               // the contact who inherits the item
    ZRNumber customA;
    ZRNumber customB;
    QString customC;
    QString customD;
    bool trackValues = false;     // takes part in value snapshots
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    virtual ~QV_InventoryItem() = default;
    QV_InventoryItem() = default;
    QV_InventoryItem(const QV_InventoryItem &) = default;
    QV_InventoryItem &operator=(const QV_InventoryItem &) = default;
    bool operator==(const QV_InventoryItem &) const = default;

    // Takes the fourteen fields the phone edits from its message (absent clears) and marks the
    // item for value snapshots; every other field stays.
    void updateFromIOS(const class BACKSYNC_InventoryItem &received);
};
using QV_InventoryItemPtr = std::shared_ptr<QV_InventoryItem>;

// A copy of an item with the names the reports need resolved; never stored.
class QV_InventoryItemEx : public QV_InventoryItem
{
public:
    QString LocationName;
    QString RoomName;
    QString CollectionName;
    bool expired = false;
    QDateTime expireTS;           // end of the warranty, set by the warranty report

    QV_InventoryItemEx() = default;
    // Copies every property of the item except isDepreciable and depreciationRate.
    explicit QV_InventoryItemEx(const QV_InventoryItem &item);
    bool operator==(const QV_InventoryItemEx &) const = default;
};
using QV_InventoryItemExPtr = std::shared_ptr<QV_InventoryItemEx>;

// An item in the organiser and activity lists, marked as an asset or not; never stored.
class ZRM_CategoryEx : public QV_InventoryItem
{
public:
    QV_InventoryItemPtr category;
    bool isAsset = false;

    ZRM_CategoryEx() = default;
    ZRM_CategoryEx(QV_InventoryItemPtr item, bool asset) : category(std::move(item)), isAsset(asset) {}
    bool operator==(const ZRM_CategoryEx &) const = default;
};
using ZRM_CategoryExPtr = std::shared_ptr<ZRM_CategoryEx>;
