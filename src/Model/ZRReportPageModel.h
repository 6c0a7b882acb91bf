#pragma once
// What every report's layout rests on, without any drawing: which items a report lists and
// under which names, the value it prints for each, the text of the applied filters, the groups
// by location and category name, the page geometry and the dry run that counts the pages.
// A report is built from copies taken here on the main thread, so drawing it elsewhere never
// reads the data set.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_DocumentRecords.h"
#include "Model/ZRMoney.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>

#include <map>
#include <optional>

class ZRData;
class ZRM_Model;

// The report filter: a record ID per field (null or empty: no filter on it) and the names of the
// chosen records for the title page.
struct ZRReportFilter
{
    QString locationID;
    QString roomID;
    QString collectionID;
    QString tagID;
    QString locationName;
    QString roomName;
    QString collectionName;
    QString tagName;
};

enum class ZRReportPaper { Letter, A4 };

// The printable area of a portrait page inside the report margins, in points.
struct ZRReportPageGeometry
{
    QSizeF paper;        // 612 x 792 or 595 x 842
    double width = 0;    // W
    int height = 0;      // H, cut to whole points
};

// One category inside a location group.
struct SummaryRoomInfo
{
    QString roomName;                          // the first item's RoomName; null for "(undefined)"
    ZRMoneySum totalValue;
    int numberOfItems = 0;
    QList<QV_InventoryItemExPtr> itemDictionary; // in the order the items were read
};

// One location group.
struct SummaryLocationInfo
{
    QString locationName;                      // the first item's LocationName; null for "(undefined)"
    ZRMoneySum totalValue;
    int numberOfItems = 0;
    // Keyed by category name; std::map keeps the keys in plain, case-sensitive order.
    std::map<QString, SummaryRoomInfo> roomDictionary;
};

using ZRReportGroups = std::map<QString, SummaryLocationInfo>;

// The sort choice of the reports (the segment of the Reports screen's sort control); any other
// value sorts by the item's name.
enum ZRReportSortBy : int { ZRReportSortByName = 0, ZRReportSortByLocation = 1, ZRReportSortByCategory = 2 };

namespace zrreport {

inline constexpr double kLeftMargin = 18;
inline constexpr double kRightMargin = 18;
inline constexpr double kTopMargin = 30;
inline constexpr double kBottomMargin = 40;

// The key of items without a location or category name; it sorts before letters and digits.
inline const QString kUndefinedKey = QStringLiteral("(undefined)");

// A4 when the paper's name contains "A4", else Letter (Legal, A3 and no name included).
ZRReportPaper paperForName(const QString &paperName);
ZRReportPageGeometry pageGeometry(ZRReportPaper paper);

// Whether the item passes every filter that is set (AND); an item without the field fails.
bool passesFilter(const QV_InventoryItem &item, const ZRReportFilter &filter);

// The names of an item's location, category and collection, looked up in `store`; null where
// the item has none or the record is missing. The caller holds the store's lock.
struct PlaceNames
{
    QString location;
    QString room;
    QString collection;
};
PlaceNames placeNamesOf(const ZRData &store, const QV_InventoryItem &item);

// Copies of the given items that pass the filter, in the given order, with their location,
// category and collection names looked up in `store` (null where the record is missing). The
// stored items are not changed. The caller holds the store's lock.
QList<QV_InventoryItemExPtr> filteredCopies(const ZRData &store, const QList<QV_InventoryItemPtr> &items,
                                            const ZRReportFilter &filter);
// The same over the data set's items, in store order; takes the store's lock itself.
QList<QV_InventoryItemExPtr> filteredCopies(ZRData &store, const ZRReportFilter &filter);

// The item's value: its value in the newest snapshot when that snapshot holds one for it, else
// its purchase price; 0 when neither is set.
double itemValue(const ZRM_Model *model, const QV_InventoryItem &item);

// The newest snapshot's values by item ID, read in one pass, for a report that asks for every
// listed item's value: a walk through the snapshot for each item would take minutes at many
// items. The first entry of an item counts, as a walk from the front finds it; a null ID matches
// nothing. The caller holds the store's lock while it is made.
class NewestValues
{
public:
    explicit NewestValues(const ZRM_Model *model);
    // The item's value in the newest snapshot; none when the snapshot holds no entry for it.
    std::optional<double> snapshotValue(const QString &itemID) const;
    // itemValue's rule: the snapshot value, else the purchase price.
    double itemValue(const QV_InventoryItem &item) const;

private:
    QHash<QString, double> m_values;
};

// The data set's documents by ID and by item, indexed in one pass for a report that looks up
// documents for each of its items. Lookups answer as the store's do: in store order, a null ID
// matching nothing. The caller holds the store's lock while it is made and used.
class DocumentIndex
{
public:
    explicit DocumentIndex(const ZRM_Model *model);
    // The documents with this ID, in store order.
    QList<ZRM_InventoryDocumentPtr> withID(const QString &ID) const;
    // The main document when there is one of that ID, else the item's first document
    // (ZRData::getAnyOrMainDocumentForItemID).
    ZRM_InventoryDocumentPtr anyOrMain(const QString &itemID, const QString &mainDocID) const;

private:
    QHash<QString, QList<ZRM_InventoryDocumentPtr>> m_byID;
    QHash<QString, ZRM_InventoryDocumentPtr> m_firstOfItem;
};

// `text` set apart from the words a line puts beside it: inside a first-strong isolate (U+2068 to
// U+2069) when it holds right-to-left letters or direction controls, so neither its direction nor
// an override it leaves open reorders those words ("מטבח @ Home" would read "Home @ מטבח" from
// the left); unchanged otherwise.
QString directionIsolated(const QString &text);

// "(Home, Office, Cameras, Insured)": the present, non-empty names in the order location,
// category, collection, tag; a null text when there is none.
QString filterText(const QString &locationName, const QString &roomName, const QString &collectionName,
                   const QString &tagName);

// What a copy sorts by: its location name, category name or, for any other choice, its name.
const QString &sortKey(const QV_InventoryItemEx &item, ZRReportSortBy sortBy);

// Group keys: the copy's names, or kUndefinedKey when it has none.
QString locationKey(const QV_InventoryItemEx &item);
QString roomKey(const QV_InventoryItemEx &item);

// Files the copy under its location and category, creating the groups on first use, and adds
// `amount` to both groups' totals.
void addToGroups(ZRReportGroups &groups, const QV_InventoryItemExPtr &item, double amount);

// The warranty term in whole months (a fraction cut off); 0 when absent, not a number, or below
// one month. Terms beyond 10,000 years are held there, so the date arithmetic never overflows.
int warrantyMonths(const QV_InventoryItem &item);
// The end of the warranty: the purchase date moved on by the term, keeping its day of month or
// taking the target month's last day, at midnight. Invalid without a purchase date or a term.
QDateTime warrantyExpiry(const QV_InventoryItem &item);
// Expired once its expiry moment is not in the future (ZRClock), so the expiry day counts as
// expired from midnight; a warranty without an expiry date counts as expired.
bool warrantyExpired(const QDateTime &expiry);

// The vertical steps of the grouped layout, in points.
struct GroupedLayout
{
    static constexpr int roomTableOffset = 5;
    static constexpr int locationNameH = 20;
    static constexpr int locationInfoH = 30;
    static constexpr int lineTitleH = 0;
    static constexpr int roomInfoH = 20;
    static constexpr int roomInfoSpacing = 3;
    static constexpr int itemH = 20;
    static constexpr int itemSpacing = 3;
};

// The dry run of the grouped reports: the page count, title page included, for a page of
// height `pageHeight`. No groups (or none at all): 1.
int countGroupedPages(const ZRReportGroups *groups, int pageHeight);

} // namespace zrreport
