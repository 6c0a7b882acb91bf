#pragma once

#include "Model/ZRValueTypes.h"

#include <QString>
#include <memory>

// One item's value inside a value snapshot.
class ZRM_CategoryLog
{
public:
    QString categoryID;           // the item's ID
    ZRNumber year;
    ZRNumber month;
    ZRNumber value;               // in the local currency
    ZRNumber exchangeRate;        // converts foreignValue into the local currency
    ZRNumber foreignValue;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_CategoryLog &) const = default;
};
using ZRM_CategoryLogPtr = std::shared_ptr<ZRM_CategoryLog>;

// One value snapshot: at most one per year and month.
class ZRM_ZRLog
{
public:
    ZRNumber year;
    ZRNumber month;               // 1 to 12
    ZRNumber TS;                  // days from 1 January 1900 to the first day of the month
    QString note;
    ZRNumber assets;
    ZRNumber liabilities;
    ZRNumber zr;                  // assets minus liabilities
    ZRRecordList<ZRM_CategoryLog> assetLogs;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_ZRLog &) const = default;
};
using ZRM_ZRLogPtr = std::shared_ptr<ZRM_ZRLog>;
