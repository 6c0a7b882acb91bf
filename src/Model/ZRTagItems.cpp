/*
 * Builds the lists behind tag views: tags by name, items carrying a tag, and items narrowed by a
 * set of conditions. The results are lists of their own, so sorting them leaves the model's order
 * alone, and IDs are matched by the exact rules of zrstore. filtered() prepares its lookups once,
 * the packing list as a set, the tag IDs as a list and the search text folded, and then tests item
 * by item.
 */
#include "Model/ZRTagItems.h"

#include "Model/ZRData.h"
#include "Model/ZROrganiserRows.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRTextSearch.h"

#include <QSet>

#include <algorithm>

namespace zrtags {

QList<ZRM_TagsPtr> sortedTags(const ZRRecordList<ZRM_Tags> &tags, bool ascending)
{
    QList<ZRM_TagsPtr> shown;
    shown.reserve(tags.size());
    // Null entries are left out here, before the sort reads names.
    for (const ZRM_TagsPtr &tag : tags)
        if (tag)
            shown.append(tag);
    zrorganiser::sortByName(shown, ascending);
    return shown;
}

QList<QV_InventoryItemPtr> itemsWithTag(const ZRM_Model *model, const QString &tagID, bool ascending)
{
    QList<QV_InventoryItemPtr> items;
    if (!model || tagID.isNull())
        return items;
    for (const QV_InventoryItemPtr &item : model->assetscat)
        if (item && zrstore::containsText(item->tags, tagID))
            items.append(item);
    zrorganiser::sortByName(items, ascending, &QV_InventoryItem::Name);
    return items;
}

bool ItemConditions::filtersOn() const
{
    // The search text is not counted here; filtered() checks it separately.
    return !locationID.isEmpty() || !roomID.isEmpty() || !collectionID.isEmpty() || !packingID.isEmpty()
           || !tagIDs.isEmpty();
}

// Without conditions the list comes back as it is, null entries included; otherwise they are
// dropped. A search text that folds to nothing, such as a lone soft hyphen, sets no condition.
QList<QV_InventoryItemPtr> filtered(const ZRData &store, const QList<QV_InventoryItemPtr> &items,
                                    const ItemConditions &conditions)
{
    if (items.isEmpty() || (!conditions.filtersOn() && conditions.searchText.isEmpty()))
        return items;
    // Membership goes by object address, so a copy of an item with equal fields would not count as
    // packed.
    QSet<const QV_InventoryItem *> inPackingList;
    if (!conditions.packingID.isEmpty())
        for (const QV_InventoryItemPtr &item : store.itemsInPackingList(conditions.packingID))
            inPackingList.insert(item.get());
    // Empty pieces are skipped: "a,,b" asks for two tags, and "," for none.
    const QStringList tagIDs = conditions.tagIDs.split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto sameID = [](const QString &wanted, const QString &actual) {
        return wanted.isEmpty() || zrstore::sameText(actual, wanted);
    };
    // Folded once for the whole list, not twice for every item; each item's texts are folded into
    // one buffer that keeps its room from item to item.
    const QString searched = zrsearch::foldForSearch(conditions.searchText);
    QString folded;
    auto holdsSearched = [&searched, &folded](const QString &text) {
        // Emptied without giving up its room; otherwise the previous text would still be found.
        folded.resize(0);
        zrsearch::appendFoldedForSearch(text, folded);
        return folded.contains(searched);
    };

    QList<QV_InventoryItemPtr> shown;
    for (const QV_InventoryItemPtr &item : items) {
        if (!item)
            continue;
        if (!conditions.packingID.isEmpty() && !inPackingList.contains(item.get()))
            continue;
        if (!sameID(conditions.locationID, item->locationID) || !sameID(conditions.roomID, item->roomID)
            || !sameID(conditions.collectionID, item->collectionID))
            continue;
        if (!tagIDs.isEmpty()
            && (item->tags.isEmpty()
                || !std::all_of(tagIDs.cbegin(), tagIDs.cend(),
                                [&item](const QString &ID) { return zrstore::containsText(item->tags, ID); })))
            continue;
        // The texts last: folding them costs more than comparing IDs.
        if (!searched.isEmpty() && !holdsSearched(item->Name) && !holdsSearched(item->desc))
            continue;
        shown.append(item);
    }
    return shown;
}

QString tagColourImageName(const QString &hexColorString, const char *kind, const QString &fallback)
{
    // Compared case-sensitively, and by colour name: "RED" with the kind "BtnS" gives "redBtnS",
    // while "red" gives the fallback.
    static const QStringList colours{QStringLiteral("BLUE"),  QStringLiteral("ORANGE"), QStringLiteral("RED"),
                                     QStringLiteral("GRAY"),  QStringLiteral("GREEN"),  QStringLiteral("PINK"),
                                     QStringLiteral("WHITE"), QStringLiteral("YELLOW")};
    if (!colours.contains(hexColorString))
        return fallback;
    return hexColorString.toLower() + QLatin1String(kind);
}

QString tagImageName(const QString &hexColorString)
{
    return tagColourImageName(hexColorString, "Tag");
}

} // namespace zrtags
