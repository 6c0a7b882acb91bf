#pragma once
// The root of the data set: everything the data file holds.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_ActivityRecords.h"
#include "Model/ZRM_DocumentRecords.h"
#include "Model/ZRM_OrganiserRecords.h"
#include "Model/ZRM_ZRLog.h"

#include <memory>

class ZRM_Model
{
public:
    QString version;                              // version of the application that created the data set
    ZRRecordList<QV_InventoryItem> assetscat;     // "a_cat"
    ZRRecordList<ZRM_ZRLog> zrLogArray;           // newest first
    ZRRecordList<ZRM_Tags> tags;
    ZRRecordList<ZRM_Rooms> rooms;
    ZRRecordList<ZRM_Collections> collections;
    ZRRecordList<ZRMAssetLocation> locationsArray; // "locations"
    ZRRecordList<ZRM_CategoryDocument> documentsArray; // legacy documents, stored as "documents"
    ZRRecordList<ZRM_Journal> journal;
    ZRRecordList<ZRM_Event> events;
    ZRRecordList<ZRM_InventoryDocument> documents; // item documents, stored as "documentsarray"
    ZRRecordList<ZRM_Contact> contacts;
    ZRRecordList<ZRM_Loan> loans;
    ZRRecordList<ZRM_Trip> trips;
    ZRRecordList<ZRM_PackingList> packing;
    QString customA;                              // labels of the items' custom fields
    QString customB;
    QString customC;
    QString customD;
    QString weightUnit;                           // "kg" or "lb"
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Model &) const = default;

    // The data set a first start makes: the lists every data file has had from the
    // beginning are present (written as empty arrays); the later ones stay absent.
    static std::shared_ptr<ZRM_Model> newDataSet(const QString &version)
    {
        auto model = std::make_shared<ZRM_Model>();
        model->version = version;
        model->assetscat.makePresent();
        model->zrLogArray.makePresent();
        model->tags.makePresent();
        model->rooms.makePresent();
        model->locationsArray.makePresent();
        model->documentsArray.makePresent();
        return model;
    }

    // The newest value snapshot, or none.
    ZRM_ZRLogPtr currentLog() const { return zrLogArray.isEmpty() ? nullptr : zrLogArray.first(); }
};
using ZRM_ModelPtr = std::shared_ptr<ZRM_Model>;
