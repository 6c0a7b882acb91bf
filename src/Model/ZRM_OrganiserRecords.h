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

class ZRM_Rooms
{
public:
    QString ID;
    QString name;
    QString desc;
    int sortOrder = 0;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Rooms &) const = default;
};
using ZRM_RoomsPtr = std::shared_ptr<ZRM_Rooms>;

class ZRM_Collections
{
public:
    QString ID;
    QString name;
    QString desc;
    int sortOrder = 0;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Collections &) const = default;
};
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
