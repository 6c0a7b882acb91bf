#pragma once
// The rules of the tags screen without widgets: the tags in the shown order (a copy: the data
// set's own list is never reordered, a save may be writing it), the items carrying a tag, and the
// item filter that narrows them.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_Model.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZRData;

namespace zrtags {

// The tags by name, case-insensitive, in the given direction; equal names keep their order.
QList<ZRM_TagsPtr> sortedTags(const ZRRecordList<ZRM_Tags> &tags, bool ascending);

// The items whose `tags` holds `tagID`, sorted by `Name`, case-insensitive, in the given direction.
QList<QV_InventoryItemPtr> itemsWithTag(const ZRM_Model *model, const QString &tagID, bool ascending);

// The conditions of the item filter box. A null or empty ID sets no condition.
struct ItemConditions
{
    QString locationID;
    QString roomID;
    QString collectionID;
    QString packingID;
    QString tagIDs; // joined with ","
    QString searchText;

    bool filtersOn() const;
};

// The items of `items` (order kept) that pass every condition: in the chosen packing list, the
// search text in `Name` or `desc` (case and diacritics ignored, taken literally), the three IDs
// equal, and every chosen tag carried.
QList<QV_InventoryItemPtr> filtered(const ZRData &store, const QList<QV_InventoryItemPtr> &items,
                                    const ItemConditions &conditions);

// The image of a tag's colour in a family of images named "<colour><kind>" ("blueTag",
// "redBtnS"); `fallback` for a colour that is none of the eight.
QString tagColourImageName(const QString &hexColorString, const char *kind, const QString &fallback = QString());

// The image of a tag's colour in the tag list; empty for a colour that is none of the eight.
QString tagImageName(const QString &hexColorString);

} // namespace zrtags
