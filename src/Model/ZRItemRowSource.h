#pragma once
// The rows of the Items screen's item table, without any widget: numbering of unsorted items,
// the in-place sort of the data set's item array by the user's sort choice, the packing-list base,
// the AND filters, the all-tags filter, the literal search, and drag reordering.
//
// When nothing narrows the list the rows are the data set's `assetscat` itself, kept sorted;
// otherwise they are a separate list (`incSearchResultArray`). Row numbers always index the list
// shown, so a row of a narrowed list never reads as a position in the whole list.

#include "Model/QV_InventoryItem.h"

#include <QHash>
#include <QList>
#include <QString>

#include <future>
#include <optional>
#include <vector>

class QSettings;
class ZRData;

// The settings names of the five item filters (texts; a filter that is off has no key). A screen's
// key is its prefix followed by the name; the Items screen's prefix is empty. The tag filter holds
// tag IDs joined with ",".
namespace ZRItemFilterKeys {
inline const QString filterLocationID = QStringLiteral("filterLocationID");
inline const QString filterRoomID = QStringLiteral("filterRoomID");
inline const QString filterCollectionID = QStringLiteral("filterCollectionID");
inline const QString filterTagID = QStringLiteral("filterTagID");
inline const QString filterPackingID = QStringLiteral("filterPackingID");
} // namespace ZRItemFilterKeys

// Settings keys of the Items screen ("user defaults").
namespace ZRInventorySettings {
// Sort choices (integers; missing reads as 0).
inline const QString sortInventoryBy = QStringLiteral("sortInventoryBy");
inline const QString sortDocumentBy = QStringLiteral("sortDocumentBy");
inline const QString sortJournalBy = QStringLiteral("sortJournalBy");
inline const QString sortLoanBy = QStringLiteral("sortLoanBy");
inline const QString sortEventBy = QStringLiteral("sortEventBy");

// Keys built from the screen's class name (booleans). The documents key keeps its old spelling:
// stored settings are found under it.
inline QString itemsSortOrderKey(const QString &className) { return className + QStringLiteral("_itemsSortOrderKey"); }
inline QString journalSortOrderKey(const QString &className) { return className + QStringLiteral("_journalSortOrderKey"); }
inline QString eventsSortOrderKey(const QString &className) { return className + QStringLiteral("_eventsSortOrderKey"); }
inline QString loansSortOrderKey(const QString &className) { return className + QStringLiteral("_loansSortOrderKey"); }
inline QString documentsSortOrderKey(const QString &className) { return className + QStringLiteral("_socumentsSortOrderKey"); }
inline QString journalSearchAllKey(const QString &className) { return className + QStringLiteral("_journalSearchAllKey"); }
inline QString eventsSearchAllKey(const QString &className) { return className + QStringLiteral("_eventsSearchAllKey"); }
inline QString loansSearchAllKey(const QString &className) { return className + QStringLiteral("_loansSearchAllKey"); }
inline QString loansHideReturnedKey(const QString &className) { return className + QStringLiteral("_loansHideReturnedKey"); }
} // namespace ZRInventorySettings

class ZRItemRowSource
{
public:
    // The item sort choices; any other value keeps the array's present order.
    enum SortBy { SortByName = 0, SortByPrice = 1, SortByPurchaseDate = 2 };

    explicit ZRItemRowSource(ZRData &store);

    int sortInventoryBy = SortByName;
    bool itemsSortOrderAscending = true;
    // A filter is set when its text is not empty.
    QString filterLocationID;
    QString filterRoomID;
    QString filterCollectionID;
    QString filterPackingID;
    QString filterTagID;
    QString incSearchText;

    // Reads the sort choice and the five filters.
    void readSettings(const QSettings &settings);
    bool hasFilter() const;
    // Clears the five filters and removes their keys.
    void clearFilters(QSettings &settings);

    // Numbers unsorted items, sorts the data set's items, and narrows them. Returns the row count.
    int rebuild();

    // The narrowed rows, or none when the rows are the data set's items themselves.
    const std::optional<QList<QV_InventoryItemPtr>> &incSearchResultArray() const { return m_result; }
    // The rows as last rebuilt.
    const QList<QV_InventoryItemPtr> &rows() const;
    int rowCount() const { return static_cast<int>(rows().size()); }
    // The item of a row of the shown list; none outside it.
    QV_InventoryItemPtr itemAt(int row) const;
    // The first row showing the item with this ID; -1 when none does.
    int rowOfItemID(const QString &ID) const;

    // Moves the item of row `fromRow` to drop row `dropRow` (0..rowCount, rowCount meaning after
    // the last row), both rows of the shown list, renumbering `sortOrder` and sorting the data
    // set's items by it. Returns false when nothing changed (nothing to save).
    bool moveRow(int fromRow, int dropRow);

    // --- Rules shared with the screen --------------------------------------------------------

    // When no item has a sortOrder above 0, numbers them 0, 1, 2 ... in list order. Returns
    // whether it numbered them.
    static bool numberUnsortedItems(QList<QV_InventoryItemPtr> &items);
    // sortOrder = position, for every item.
    static void numberInListOrder(QList<QV_InventoryItemPtr> &items);
    // Sorts in place, stably (equal keys keep their order): by case-insensitive Name, purchase
    // price or purchase date, absent values first when ascending.
    static void sortItems(QList<QV_InventoryItemPtr> &items, int sortBy, bool ascending);
    // The drop's renumbering on positions of `items`, then the sort by sortOrder.
    static void applyMove(QList<QV_InventoryItemPtr> &items, qsizetype from, qsizetype to);

private:
    // Search forms of the items' texts, by position in the data set's item array, kept between
    // rebuilds so a keystroke folds nothing but what changed. The folded texts lie one after the
    // other in one buffer, read in order by a search. The sources are shared copies of the
    // record's texts: a record whose text is edited no longer shares it, which tells it changed.
    struct FoldedItem
    {
        const QV_InventoryItem *item = nullptr; // identity only, never read through
        QString name;
        QString desc;
        qsizetype nameAt = 0; // in the buffer: name, then description
        qsizetype nameSize = 0;
        qsizetype descSize = 0;
    };
    struct Folded
    {
        std::vector<FoldedItem> items;
        QString text;
        qsizetype unused = 0; // folded texts no item refers to any more
        void fold(FoldedItem &entry);
        QStringView name(const FoldedItem &entry) const { return QStringView(text).sliced(entry.nameAt, entry.nameSize); }
        QStringView desc(const FoldedItem &entry) const
        {
            return QStringView(text).sliced(entry.nameAt + entry.nameSize, entry.descSize);
        }
    };
    // Makes the folded texts match `items` position by position, folding what is missing or stale.
    void refreshFolded(const QList<QV_InventoryItemPtr> &items);
    // Folds the texts of a data set the row source has not seen yet on a worker thread, so the
    // first keystroke finds them ready.
    void foldInBackground(const QList<QV_InventoryItemPtr> &items);
    bool foldedMatches(const QList<QV_InventoryItemPtr> &items) const;
    bool matches(const QV_InventoryItem &item, QStringView name, QStringView desc, const QString &foldedSearch,
                 const QStringList &tagIDs) const;

    ZRData &m_store;
    std::optional<QList<QV_InventoryItemPtr>> m_result;
    Folded m_folded;
    std::future<Folded> m_folding;
    // The data set the folded texts were made for: a new one (a load, a restore) is folded on a
    // worker; later changes to it are folded at the next keystroke, a few records at a time.
    const void *m_foldedDataSet = nullptr;
};
