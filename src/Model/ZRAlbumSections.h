#pragma once
// What the Photo & Document Album shows: every item document of the data set as one record,
// searched, sorted and grouped into sections by the item's location, room (its category) or
// collection. Built on the main thread from the data set in memory; no file is touched, so a
// build of many thousand documents stays well under a frame's worth of a second.

#include "Model/ZRAlbumSearchKeys.h"
#include "Model/ZRM_Model.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class ZRData;

// One shown document.
struct DocumentViewItem
{
    QString DocumentID;
    QString DocumentName;
    QString InventoryID;
    QString InventoryName;
    QString Path;
    QString RoomName;       // null when the item has no room or its ID does not resolve
    QString CollectionName; // the same for the collection
    QString LocationName;   // and the location
    QStringList Tags;       // the album leaves it empty
};

// The album's four settings, as stored (integers; an absent key reads 0).
namespace ZRAlbumSettingKeys {
inline const QString searchSubject = QStringLiteral("albumIncrementalSearchKey");
inline const QString sorting = QStringLiteral("albumSortingKey");
inline const QString sortingOrder = QStringLiteral("albumSortingOrderKey");
inline const QString groupBy = QStringLiteral("albumGroupByKey");
} // namespace ZRAlbumSettingKeys

struct ZRAlbumOptions
{
    enum SearchType { SearchDocumentName = 0, SearchItemName = 1 };
    enum SortOn { SortNone = 0, SortDocumentName = 1, SortItemName = 2 };
    enum SortOrder { SortAscending = 0, SortDescending = 1 };
    enum GroupBy { GroupNone = 0, GroupLocation = 1, GroupRoom = 2, GroupCollection = 3 };

    int searchType = SearchDocumentName;
    int sortOn = SortNone;
    int sortOrder = SortAscending;
    int groupBy = GroupNone;

    // The stored values read as the album reads them: any search subject but 0 is the item's
    // name, any sort criterion above 1 the item's name, any order but 0 descending; the
    // grouping as stored (an unknown grouping groups nothing).
    static ZRAlbumOptions fromStored(int searchSubject, int sorting, int sortingOrder, int groupBy);
    // The same from the application's settings, under ZRAlbumSettingKeys.
    static ZRAlbumOptions fromSettings();

    // Whether the grouping is one of the three the album groups by.
    bool groups() const { return groupBy == GroupLocation || groupBy == GroupRoom || groupBy == GroupCollection; }
};

class ZRAlbumSections
{
public:
    // Rebuilds from the data set: documents in stored order, those whose item is gone left out,
    // the search applied (lower-cased substring of the document's or the item's name), then
    // grouped and sorted (each group by itself; groups keep the order of their first document).
    // The folded names of a search are kept for the next build, which folds only those changed.
    void load(const ZRData &store, const ZRAlbumOptions &options, const QString &incSearchText);

    const ZRAlbumOptions &options() const { return m_options; }
    bool isGrouped() const { return m_grouped; }

    // Without grouping one section; with grouping one per group, and one empty section when
    // there is no group.
    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;
    // The record at (section, item), or null for an index that does not resolve.
    const DocumentViewItem *itemAt(int section, int item) const;
    int totalItems() const { return m_total; }

    // The section's header title (grouping only): the group's record name, else the fallback
    // "(Location not specified)", "(Category not specified)" or "(Collection not specified)";
    // "(Untagged)" for the lone section of an empty grouping; empty without grouping.
    QString headerTitle(int section) const;
    // The group's key (the item's location, room or collection ID, or "undefined").
    QString sectionKey(int section) const;

    // The stored file of the first index path that resolves (what a drag carries); null when none.
    QString firstPathFor(const QList<QPair<int, int>> &indexPaths) const;

    // Where a document stands now, or (-1, -1); the first place when two records share an ID.
    QPair<int, int> indexOfDocument(const QString &documentID) const;
    // Those of the documents that are shown, found in one pass over the records.
    QSet<QString> shownAmong(const QSet<QString> &documentIDs) const;

    // The records shown without grouping.
    const QList<DocumentViewItem> &documentList() const { return m_documentList; }

private:
    void clear();
    QString nameForKey(const QString &key) const;

    ZRAlbumOptions m_options;
    bool m_grouped = false;
    int m_total = 0;
    QList<DocumentViewItem> m_documentList;
    // The groups of the grouping in use, in the order their first document came.
    QList<QString> m_groupKeys;
    QList<QList<DocumentViewItem>> m_groups;
    // Name caches of the records resolved during the last build (the headers read them).
    QHash<QString, ZRM_RoomsPtr> RoomsD;
    QHash<QString, ZRMAssetLocationPtr> LocationsD;
    QHash<QString, ZRM_CollectionsPtr> CollectionsD;
    // The folded names of the last searches, by document, kept for the next keystroke.
    ZRAlbumSearchKeys m_documentNameKeys;
    ZRAlbumSearchKeys m_itemNameKeys;
    // Where each shown document stands, dropped by the next build. Arrow keys and popovers ask at
    // every step, and a walk of 100,000 records took a millisecond each time; but making the
    // index costs some twenty walks, so the first look-up after a build walks (a save or a search
    // asks once at most) and the second makes it.
    mutable QHash<QString, QPair<int, int>> m_positions;
    mutable bool m_positionsMade = false;
    mutable bool m_walkedSinceBuild = false;
};
