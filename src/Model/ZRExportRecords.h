#pragma once
// The records of the JSON export: each item flattened to display texts (names instead of IDs,
// numbers and dates already formatted). Made only while exporting; never stored.

#include "Model/ZRJsonMapping.h"
#include "Model/ZRValueTypes.h"

#include <QString>
#include <memory>

class EInventoryItem
{
public:
    QString name;                 // absent texts are written as null
    QString desc;
    QString location;             // "" when the item has none or it is not found
    QString room;
    QString collection;
    QString quantity;
    QString weight;
    QString material;
    QString yearmade;
    QString condition;
    QString serial;
    QString purchasedate;
    QString purchaseprice;
    QString make;
    QString model;
    QString deprate;
    ZRTextList tags;              // always present and empty

    bool operator==(const EInventoryItem &) const = default;
};
using EInventoryItemPtr = std::shared_ptr<EInventoryItem>;

class ExportInventoryItems
{
public:
    ZRRecordList<EInventoryItem> items = ZRRecordList<EInventoryItem>::emptyList();

    bool operator==(const ExportInventoryItems &) const = default;
};

namespace zrjson {
template<> const Schema<EInventoryItem> &schemaOf<EInventoryItem>();
template<> const Schema<ExportInventoryItems> &schemaOf<ExportInventoryItems>();
} // namespace zrjson
