#pragma once
// Tags, rooms (shown as categories), collections, asset locations and contacts.

#include "Model/ZRValueTypes.h"

#include <QString>
#include <memory>

class ZRM_Tags
{
public:
    QString ID;
    QString name;
    QString desc;
    QString hexColorString;       // a colour name of the tag colour table, e.g. "BLUE"
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Tags &) const = default;
};
using ZRM_TagsPtr = std::shared_ptr<ZRM_Tags>;

// A group of items kept in the user's order: a room (category) or a collection. Both hold the same
// fields; `Kind` keeps them apart as types, as their lists and key tables are.
template<class Kind>
class ZRM_OrderedGroup
{
public:
    QString ID;
    QString name;
    QString desc;
    int sortOrder = 0;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_OrderedGroup &) const = default;
};

using ZRM_Rooms = ZRM_OrderedGroup<struct ZRRoomKind>;
using ZRM_RoomsPtr = std::shared_ptr<ZRM_Rooms>;
using ZRM_Collections = ZRM_OrderedGroup<struct ZRCollectionKind>;
using ZRM_CollectionsPtr = std::shared_ptr<ZRM_Collections>;

class ZRMAssetLocation
{
public:
    QString ID;
    QString name;
    QString desc;
    QString address;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRMAssetLocation &) const = default;
};
using ZRMAssetLocationPtr = std::shared_ptr<ZRMAssetLocation>;

class ZRM_Contact
{
public:
    QString ID;
    QString name;
    QString notes;
    QString address;
    QString email;
    QString phone;
    QString photo;                // picture data in base64; absent or empty when there is none
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Contact &) const = default;
};
using ZRM_ContactPtr = std::shared_ptr<ZRM_Contact>;
