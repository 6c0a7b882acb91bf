/*
 * Prepares the contents of the inventory reports without drawing them. filteredCopies turns the
 * store's matching items into copies that carry their place names; addToGroups files such copies
 * by location and then by room, adding up the amounts its caller passes; countGroupedPages walks
 * the finished groups to count pages. NewestValues and DocumentIndex are built once from a model
 * and then answer for many items without walking it again. Only the filteredCopies overload
 * without an item list takes the store lock; the functions given a const store or a model take
 * none themselves.
 */
#include "Model/ZRReportPageModel.h"

#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace zrreport {

ZRReportPaper paperForName(const QString &paperName)
{
    // The match is case-sensitive and may lie anywhere in the name; other names, the empty one
    // included, mean Letter.
    return paperName.contains(QStringLiteral("A4")) ? ZRReportPaper::A4 : ZRReportPaper::Letter;
}

ZRReportPageGeometry pageGeometry(ZRReportPaper paper)
{
    ZRReportPageGeometry geometry;
    // Sizes are in points of 1/72 inch, so Letter's 612 by 792 is 8.5 by 11 inches.
    geometry.paper = paper == ZRReportPaper::A4 ? QSizeF(595, 842) : QSizeF(612, 792);
    geometry.width = geometry.paper.width() - kLeftMargin - kRightMargin;
    geometry.height = static_cast<int>(geometry.paper.height() - kTopMargin - kBottomMargin);
    return geometry;
}

bool passesFilter(const QV_InventoryItem &item, const ZRReportFilter &filter)
{
    // A stored ID that is absent never equals a filter ID, which is never empty here.
    if (!filter.locationID.isEmpty() && item.locationID != filter.locationID)
        return false;
    if (!filter.roomID.isEmpty() && item.roomID != filter.roomID)
        return false;
    if (!filter.collectionID.isEmpty() && item.collectionID != filter.collectionID)
        return false;
    if (!filter.tagID.isEmpty() && !item.tags.contains(filter.tagID))
        return false;
    return true;
}

PlaceNames placeNamesOf(const ZRData &store, const QV_InventoryItem &item)
{
    // A name stays null when the item has no ID for that place or when the ID no longer leads to a
    // record.
    PlaceNames names;
    if (!item.locationID.isNull())
        if (const auto location = store.getLocationFromID(item.locationID))
            names.location = location->name;
    if (!item.roomID.isNull())
        if (const auto room = store.getRoomFromID(item.roomID))
            names.room = room->name;
    if (!item.collectionID.isNull())
        if (const auto collection = store.getCollectionFromID(item.collectionID))
            names.collection = collection->name;
    return names;
}

QList<QV_InventoryItemExPtr> filteredCopies(const ZRData &store, const QList<QV_InventoryItemPtr> &items,
                                            const ZRReportFilter &filter)
{
    QList<QV_InventoryItemExPtr> copies;
    for (const QV_InventoryItemPtr &item : items) {
        if (!item || !passesFilter(*item, filter))
            continue;
        // Copied so that the place names can be attached without altering the store's own item.
        auto copy = std::make_shared<QV_InventoryItemEx>(*item);
        const PlaceNames names = placeNamesOf(store, *item);
        copy->LocationName = names.location;
        copy->RoomName = names.room;
        copy->CollectionName = names.collection;
        copies.append(std::move(copy));
    }
    return copies;
}

// Returns a reference into the item, which must outlive its use. Other sort orders fall back to
// the name.
const QString &sortKey(const QV_InventoryItemEx &item, ZRReportSortBy sortBy)
{
    switch (sortBy) {
    case ZRReportSortByLocation:
        return item.LocationName;
    case ZRReportSortByCategory:
        return item.RoomName;
    default:
        return item.Name;
    }
}

QList<QV_InventoryItemExPtr> filteredCopies(ZRData &store, const ZRReportFilter &filter)
{
    // Covers the copying as well, since the overload called below reads items and places without
    // locking.
    QMutexLocker locker(&store.storeLock());
    if (!store.appData)
        return {};
    return filteredCopies(store, store.appData->assetscat, filter);
}

double itemValue(const ZRM_Model *model, const QV_InventoryItem &item)
{
    // One item's answer by a walk of the newest snapshot; a loop over items takes NewestValues.
    if (model)
        if (const ZRM_ZRLogPtr newest = model->currentLog())
            for (const ZRM_CategoryLogPtr &entry : newest->assetLogs)
                if (entry && entry->categoryID == item.ID)
                    return entry->value.toDouble();
    return item.purchasePrice.toDouble();
}

NewestValues::NewestValues(const ZRM_Model *model)
{
    const ZRM_ZRLogPtr newest = model ? model->currentLog() : nullptr;
    if (!newest)
        return;
    m_values.reserve(newest->assetLogs.size());
    // The first entry of an ID wins, as in the walk of itemValue: entries of 100 and then 120 for
    // one item give 100.
    for (const ZRM_CategoryLogPtr &entry : newest->assetLogs)
        if (entry && !entry->categoryID.isNull() && !m_values.contains(entry->categoryID))
            m_values.insert(entry->categoryID, entry->value.toDouble());
}

std::optional<double> NewestValues::snapshotValue(const QString &itemID) const
{
    if (itemID.isNull())
        return std::nullopt;
    const auto found = m_values.constFind(itemID);
    return found == m_values.cend() ? std::nullopt : std::optional<double>(*found);
}

double NewestValues::itemValue(const QV_InventoryItem &item) const
{
    // A logged value of 0 is still a value; the purchase price steps in only when the snapshot has
    // no entry for the item.
    return snapshotValue(item.ID).value_or(item.purchasePrice.toDouble());
}

DocumentIndex::DocumentIndex(const ZRM_Model *model)
{
    if (!model)
        return;
    for (const ZRM_InventoryDocumentPtr &document : model->documents) {
        if (!document)
            continue;
        // Several documents may share an ID, so all are kept, in the model's order. The index is
        // filled here, so documents added to the model later are not in it.
        if (!document->ID.isNull())
            m_byID[document->ID].append(document);
        if (!document->itemID.isNull() && !m_firstOfItem.contains(document->itemID))
            m_firstOfItem.insert(document->itemID, document);
    }
}

QList<ZRM_InventoryDocumentPtr> DocumentIndex::withID(const QString &ID) const
{
    return ID.isNull() ? QList<ZRM_InventoryDocumentPtr>() : m_byID.value(ID);
}

// A main ID that matches no document falls back to the item's first document, and an item without
// documents gives null.
ZRM_InventoryDocumentPtr DocumentIndex::anyOrMain(const QString &itemID, const QString &mainDocID) const
{
    if (const QList<ZRM_InventoryDocumentPtr> main = withID(mainDocID); !main.isEmpty())
        return main.constFirst();
    return itemID.isNull() ? nullptr : m_firstOfItem.value(itemID);
}

int warrantyMonths(const QV_InventoryItem &item)
{
    constexpr double kLongest = 12.0 * 10000;
    const double term = item.warrantyTerm.toDouble();
    if (!(term >= 1)) // also NaN
        return 0;
    // Part months are dropped, so 11.9 gives 11. The cap of 120000 months is applied before the
    // cast, because converting a double beyond the range of int is undefined.
    return static_cast<int>(std::min(std::floor(term), kLongest));
}

QDateTime warrantyExpiry(const QV_InventoryItem &item)
{
    const int months = warrantyMonths(item);
    if (months < 1 || !item.purchaseTS.isValid())
        return QDateTime();
    return zrdate::nextMonth(item.purchaseTS, months);
}

bool warrantyExpired(const QDateTime &expiry)
{
    // An invalid expiry, which warrantyExpiry gives for a missing term or purchase date, counts as
    // expired.
    return !expiry.isValid() || !zrdate::isInFuture(expiry);
}

QString directionIsolated(const QString &text)
{
    const auto setsDirection = [](char32_t c) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return false;
        }
    };
    // Tested as whole code points, because some right-to-left scripts lie outside the 16-bit range
    // and would appear as surrogate halves.
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.cbegin(), characters.cend(), setsDirection))
        return text;
    // A closing U+2069 that the text opened nothing for would close the isolate around it; it
    // closes nothing in the text itself, so it is left out. An isolate the text leaves open is
    // closed, so the last U+2069 closes the isolate around it.
    QString isolated(QChar(0x2068));
    int open = 0;
    for (const QChar c : text) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068)
            ++open;
        else if (c.unicode() == 0x2069 && open-- == 0) {
            // The test has already lowered the count to -1, so it is set back before the next
            // character.
            open = 0;
            continue;
        }
        isolated += c;
    }
    // Text that leaves one isolate open ends with two closing characters, one for its own and one
    // for the isolate added here.
    return isolated + QString(open + 1, QChar(0x2069));
}


QString filterText(const QString &locationName, const QString &roomName, const QString &collectionName,
                   const QString &tagName)
{
    QString text;
    for (const QString &plainName : {locationName, roomName, collectionName, tagName}) {
        if (plainName.isEmpty())
            continue;
        // Each name kept apart, so a right-to-left one does not reorder the list around it.
        const QString name = directionIsolated(plainName);
        // A null text marks the first name: "Home", an empty room, "Rugs" and an empty tag give
        // "(Home, Rugs)".
        text = text.isNull() ? QStringLiteral("(") + name : text + QStringLiteral(", ") + name;
    }
    // With no names at all the result is null rather than a pair of empty parentheses.
    return text.isNull() ? QString() : text + QLatin1Char(')');
}

// Items without a location name share one group, whether no location was set or its record is
// gone.
QString locationKey(const QV_InventoryItemEx &item)
{
    return item.LocationName.isEmpty() ? kUndefinedKey : item.LocationName;
}

QString roomKey(const QV_InventoryItemEx &item)
{
    return item.RoomName.isEmpty() ? kUndefinedKey : item.RoomName;
}

// The item must not be null, and passing it twice counts it twice. Items worth 100 and 50 in two
// rooms of one location give rooms of 100 and 50 and a location of 2 items and 150.
void addToGroups(ZRReportGroups &groups, const QV_InventoryItemExPtr &item, double amount)
{
    const QString lKey = locationKey(*item);
    auto location = groups.find(lKey);
    if (location == groups.end()) {
        SummaryLocationInfo info;
        // The key alone holds the undefined marker; the group's own name stays null.
        info.locationName = item->LocationName.isEmpty() ? QString() : item->LocationName;
        location = groups.emplace(lKey, std::move(info)).first;
    }
    const QString rKey = roomKey(*item);
    auto room = location->second.roomDictionary.find(rKey);
    if (room == location->second.roomDictionary.end()) {
        SummaryRoomInfo info;
        info.roomName = item->RoomName.isEmpty() ? QString() : item->RoomName;
        room = location->second.roomDictionary.emplace(rKey, std::move(info)).first;
    }
    room->second.itemDictionary.append(item);
    ++room->second.numberOfItems;
    ++location->second.numberOfItems;
    room->second.totalValue += amount;
    location->second.totalValue += amount;
}

int countGroupedPages(const ZRReportGroups *groups, int pageHeight)
{
    using L = GroupedLayout;
    if (!groups || groups->empty())
        return 1;
    // The dry run's own position starts 20 points below the drawing's first body line.
    constexpr int top = 45;
    // A report without groups is one page, while the first group already brings the count to two.
    int pages = 2;
    int y = top;
    const auto step = [&](int advance) {
        // A step ending exactly at pageHeight still fits. With a height of 700 and y at 690, an
        // advance of 20 reaches 710, so a page is added and y returns to 45.
        if (y + advance > pageHeight) {
            ++pages;
            y = top;
        } else {
            y += advance;
        }
    };
    for (const auto &[lKey, location] : *groups) {
        // Added without a page check of its own; the step below compares the sum with the page
        // height.
        y += L::roomTableOffset;
        step(L::locationNameH + L::locationInfoH + L::roomTableOffset + L::lineTitleH);
        for (const auto &[rKey, room] : location.roomDictionary) {
            step(L::roomInfoH + L::roomInfoSpacing);
            for (int i = 0; i < room.itemDictionary.size(); ++i)
                step(L::itemH + L::itemSpacing);
        }
    }
    return pages;
}

} // namespace zrreport
