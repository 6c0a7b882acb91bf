#pragma once
// The master-detail frame of the organiser screens: on the left the list of the screen's records
// (categories, collections, locations ...) with a search field, a search-all box and a sort
// toggle, and under it a bar with Edit, Add and Delete; on the right the items assigned to the
// selected record with a sort toggle of their own; between them the orange connector that the
// background draws from the selected row to the item list, following the list as it scrolls and
// pinned at its edges.
//
// Records are added and edited in the screen's record editor, deleted after a confirmation, and
// the items of the detail list are edited in the item editor or opened in the Items screen
// ("JumpToItem") by a double-click. Every save runs behind "Saving ..."; a failed one is shown in
// a message popover at the control that started it, and then nothing that claims success is
// posted.
//
// A screen is one subclass. Most take ZROrganiserListVC<Record> (below), which does the record
// work for a record list of the data set; what a screen still gives is its Traits and these
// extension points:
//   orderedRecords()        the records in the master list's order (before the search)
//   recordName/recordDesc   what the search looks at and the default master cell shows
//   recordSearchText()      what search-all looks at beside the name (the description)
//   itemsOfRecord()         the detail rows of a record
//   makeRecordEditor()      a new editor for a record (none: a new record); it saves by itself
//                           and posts "dataReFetched" and then Traits::saveNotification
//   deleteRecord()          removes a confirmed record from the data set (no save: the frame saves)
//   moveRecord()            drag reordering of the master list, when the screen allows it
//   willReload()            work before every full reload (the value columns)
//   fillMasterCell()        the master cell, beyond name and description
//   masterMenuWillOpen()    enables the screen's own entries of the master context menu
//   recordMatches()         whether a record is kept by the search (default: matchesSearch)
//   masterSelectionDidChange(), itemSelectionDidChange()
//                           after the frame has followed a selection change (or a reload)
//
// Switches, set by the creator before the screen is first shown: CanSort (the master list is
// sorted by name, both ways, with the toggle shown; off: in the records' own order) and
// CanReorder (rows of the master list can be dragged to a new place while the list is in the
// records' own order and no search narrows it; each move is saved).
//
// The hover actions of both lists ("Edit ...", "Delete") select their row and act on the
// selected master record; the detail list's context menu acts on its item (go to it, edit it,
// and where the screen offers it, its value history).

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_Model.h"
#include "Views/DXTableViewDelegate.h"
#include "Views/ZRRowViews.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class HoverTableView;
class KWTConfirmPopoverVC;
class KWTPopover;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class ZRData;
class ZRImageButton;
class ZRItemTableView;
class ZRMasterDetailBgView;
class ZRNoiseGradientView;
class ZRRowActionButtons;
class ZRViewBasedTableView;

// A record of the master list, whatever its class; the subclass that made it knows its type.
using ZROrganiserRecord = std::shared_ptr<void>;

class ZROrganiserVC : public QWidget, public DXTableViewDelegate, public DXDeleteSelectionDelegate
{
    Q_OBJECT

public:
    struct Traits
    {
        QString className;            // settings keys "<className>_vcSortOrderKey" ...
        QString masterCellIdentifier; // the master cell ("RoomCell" ...)
        ZRRowViewKind rowKind;        // the row look of both lists
        QString saveNotification;     // the record editor's save, after "dataReFetched"
        QString deleteNotification;   // posted by the confirmation's OK
        QString deleteTip, addTip, editTip;
        // The confirmation: made once; gets the title and question below when they are set.
        std::function<KWTConfirmPopoverVC *()> makeConfirm;
        QString confirmTitle, confirmDescription;
        std::function<ZRMasterDetailBgView *()> makeBackground;
        int detailLeft = 545; // where the item list starts: the connector's arrow ends there
        bool offersValueHistory = false; // the item list's menu opens an item's value history
        bool showsValues = false;        // each master cell shows the value of the record's items
        // Off: a list screen alone (events): no item list, no connector, the list the screen wide.
        bool hasDetailList = true;
    };

    ZROrganiserVC(ZRData &store, Traits traits, QWidget *parent = nullptr);
    ~ZROrganiserVC() override;

    ZRData &store() const { return m_store; }
    const Traits &traits() const { return m_traits; }

    bool CanSort() const { return m_canSort; }
    void setCanSort(bool canSort);
    bool CanReorder() const { return m_canReorder; }
    void setCanReorder(bool canReorder);

    // --- State ---------------------------------------------------------------------------------

    bool sortOrderAscending() const { return m_sortOrderAscending; }
    bool itemListSortOrderAscending() const { return m_itemListSortOrderAscending; }
    bool searchAllIsON() const { return m_searchAllIsON; }
    QString incSearchText() const { return m_incSearchText; }

    // The rows of the master list, as last built.
    const QList<ZROrganiserRecord> &masterRows() const { return m_masterRows; }
    // The detail rows.
    const QList<QV_InventoryItemPtr> &linkedItems() const { return m_linkedItems; }
    // The record of the selected master row; none without one. `row` gets its row.
    ZROrganiserRecord selectedRecord(int *row = nullptr) const;
    QV_InventoryItemPtr selectedInventoryItem(int *row = nullptr) const;
    // The file of the picture that stands for the item: its primary document's thumbnail, else
    // the first thumbnail of its documents; a primary document that is gone gives none.
    static QString thumbnailPathFor(const ZRData &store, const QV_InventoryItem &item);

    // The record whose deletion waits for its confirmation.
    ZROrganiserRecord pendingDeletion() const { return m_deleteItemObject; }

    // --- Views (object names as the members) ----------------------------------------------------

    ZRMasterDetailBgView *background() const { return m_background; }
    ZRItemTableView *mainTableView = nullptr;
    HoverTableView *itemsTableView = nullptr;
    QLineEdit *searchField = nullptr;
    QCheckBox *searchAllCheckbox = nullptr;
    QToolButton *sortOrderButton = nullptr;      // checked: ascending
    QToolButton *itemsSortOrderButton = nullptr; // checked: ascending
    QLabel *itemsTitleLabel = nullptr;
    ZRNoiseGradientView *tableButtonsView = nullptr;
    ZRImageButton *deleteButtonL = nullptr;
    ZRImageButton *addButtonL = nullptr;
    ZRImageButton *editButtonL = nullptr;
    QMenu *mainTableContextMenu = nullptr;
    QAction *editObjectMenu = nullptr;
    QAction *deleteObjectMenu = nullptr;
    QMenu *itemsContextMenu = nullptr;
    QAction *jumpItemMenu = nullptr;
    QAction *editItemMenu = nullptr;
    QAction *valueHistoryMenu = nullptr; // shown where the screen offers the value history
    ZRRowActionButtons *masterRowActions = nullptr;
    ZRRowActionButtons *itemRowActions = nullptr;

    KWTPopover *askDeletePopover() const { return m_askDeletePopover; }
    KWTPopover *editObjectPopover() const;
    KWTPopover *editItemPopover() const;
    KWTPopover *messagePopover() const;
    KWTPopover *categoryLogPopover() const;

    // --- Commands --------------------------------------------------------------------------------

    // Rebuilds both lists from the data set (after willReload()).
    void reloadData();
    // Opens the record editor for a new record beside `sender`; a second call closes it.
    void addNewObjectHandler(QWidget *sender);
    // Opens the record editor for the selected record; a second call closes it.
    void objectEditHandler(QWidget *sender);
    // Asks to delete the selected record beside `sender`; a second call closes the question.
    void deleteButtonHandler(QWidget *sender);
    // Opens the item editor for the selected item; a second call closes it.
    void inventoryItemEditHandler(QWidget *sender);
    // Posts "JumpToItem" with the selected item's ID.
    void inventoryItemDoubleClickHandler();
    // Selects `row` of the item list alone and shows its item's value history beside it; a second
    // call closes it. A negative row does nothing.
    void showAssetLogs(int row);
    void sortOrderChangeHandler();
    void itemsSortOrderChangeHandler();
    void searchAllCheckboxHandler(bool on);
    void seachAction(const QString &text);

    // DXTableViewDelegate, DXDeleteSelectionDelegate
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;
    void deleteSelectionFromTableView(QAbstractItemView *table) override;

protected:
    // --- Extension points (see the top of this file) --------------------------------------------

    virtual QList<ZROrganiserRecord> orderedRecords() = 0;
    virtual QString recordName(const ZROrganiserRecord &record) const = 0;
    virtual QString recordDesc(const ZROrganiserRecord &record) const = 0;
    virtual QString recordSearchText(const ZROrganiserRecord &record) const { return recordDesc(record); }
    virtual QList<QV_InventoryItemPtr> itemsOfRecord(const ZROrganiserRecord &record) const = 0;
    virtual QWidget *makeRecordEditor(const ZROrganiserRecord &record) = 0;
    virtual void deleteRecord(const ZROrganiserRecord &record) = 0;
    // `from` is a row of the unsearched master list, `to` the row it goes before (the count: the
    // end). Changes the records' order in the data set; returns whether anything moved.
    virtual bool moveRecord(int from, int to);
    virtual void willReload() {}
    virtual void fillMasterCell(QWidget *cell, const ZROrganiserRecord &record);
    virtual void masterMenuWillOpen(bool hasRecord);
    virtual bool recordMatches(const ZROrganiserRecord &record, const QString &text, bool searchAll) const;
    virtual void masterSelectionDidChange() {}
    // `hasItem`: an item row is selected and the item commands are on.
    virtual void itemSelectionDidChange(bool hasItem) { Q_UNUSED(hasItem) }
    // Whether the record editor shown has saved, so its kind's save notification may close it;
    // a screen whose save notification has other senders keeps an editor still in use open.
    virtual bool editorHasSaved(QWidget *editor) const { Q_UNUSED(editor) return true; }
    // The record the record editor shown holds now: the one it was opened for, or for a new one
    // the record its failed save made and keeps for the next Save; none while it has made none.
    virtual ZROrganiserRecord recordOfEditor(QWidget *editor) const;

    QWidget *detailColumn() const { return m_detailColumn; }

    // Writes `value` as money into the master cell's value field.
    static void showValue(QWidget *cell, double value);
    // The item cell of the detail list: name, description, thumbnail, tags, loan corner.
    void fillItemCell(QWidget *cell, const QV_InventoryItemPtr &item);
    // Saves behind the overlay; on success runs `then`, on failure shows the message at `anchor`.
    void saveAndReport(QWidget *anchor, std::function<void()> then);
    void showMessage(QWidget *anchor, const QString &text);
    // Rebuilds the detail list for the selected record.
    void refetchItems();

    // Whether drag reordering is on now: allowed, in the records' own order, not searched.
    bool reorderingActive() const;

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildViews();
    void restoreSettings();
    void layoutViews();
    void reloadMaster();
    void masterSelectionChanged();
    void itemSelectionChanged();
    void disableItemSelectionCommands(bool disable);
    void doTheMasterDetailArrowLine();
    void objectDeleteNotifHandler();
    void objectSaved();
    void inventoryItemSaved();
    void rowsDropped(const QList<int> &rows, int dropRow);
    void selectRecord(const ZROrganiserRecord &record);
    // The record editor for `record` (none: a new one) above `anchor`, else above `row` of the
    // master list; a second call closes it.
    void openRecordEditor(const ZROrganiserRecord &record, QWidget *anchor, int row);
    QString settingsKey(const char *suffix) const;
    void storeSetting(const char *suffix, bool value) const;

    ZRData &m_store;
    const Traits m_traits;
    bool m_loaded = false;
    bool m_canSort = false;
    bool m_canReorder = false;
    bool m_sortOrderAscending = true;
    bool m_itemListSortOrderAscending = true;
    bool m_searchAllIsON = false;
    QString m_incSearchText;

    QList<ZROrganiserRecord> m_masterRows;
    QList<QV_InventoryItemPtr> m_linkedItems;
    ZROrganiserRecord m_deleteItemObject;
    ZROrganiserRecord m_shownRecord; // the record whose items the detail list shows
    ZROrganiserRecord m_editedRecord; // the record of the record editor last opened; none: a new one

    ZRMasterDetailBgView *m_background = nullptr;
    QWidget *m_masterColumn = nullptr;
    QWidget *m_detailColumn = nullptr;
    KWTPopover *m_askDeletePopover = nullptr;
    KWTConfirmPopoverVC *m_confirm = nullptr;
    QPointer<KWTPopover> m_editObjectPopover;
    QPointer<KWTPopover> m_editItemPopover;
    QPointer<KWTPopover> m_messagePopover;
    QPointer<KWTPopover> m_categoryLogPopover;
};

// The frame over one record list of the data set (`rooms`, `collections`, `locationsArray` ...),
// whose items name their record through one ID field (`roomID` ...) and whose records the
// store's own delete removes. Records with a `sortOrder` are numbered 0, 1, 2 ... when none has
// a positive one yet, and again after every deletion. The record editor is the one the screen
// names with useEditor.
template<class Record>
class ZROrganiserListVC : public ZROrganiserVC
{
public:
    using RecordPtr = std::shared_ptr<Record>;
    using List = ZRRecordList<Record>;

    struct StoreCalls
    {
        List ZRM_Model::*list;
        QString QV_InventoryItem::*itemField; // none where the screen finds a record's items itself
        void (ZRData::*remove)(const RecordPtr &);
    };

    ZROrganiserListVC(ZRData &store, Traits traits, const StoreCalls &calls, QWidget *parent = nullptr);

    static RecordPtr recordOf(const ZROrganiserRecord &record) { return std::static_pointer_cast<Record>(record); }
    RecordPtr selectedObject(int *row = nullptr) const { return recordOf(selectedRecord(row)); }

    // Record ID to the value of its items, as last computed (every record, searched or not), on
    // a screen that shows values.
    const QHash<QString, double> &valueDict() const { return m_valueDict; }
    void calculateValues();

protected:
    static constexpr bool hasSortOrder = requires(Record r) { r.sortOrder; };

    List *storeList() const;
    QList<ZROrganiserRecord> orderedRecords() override;
    QString recordName(const ZROrganiserRecord &record) const override { return recordOf(record)->name; }
    // The record's description: its `desc`, else its `notes` or `note` (contacts, packing lists).
    QString recordDesc(const ZROrganiserRecord &record) const override
    {
        const RecordPtr typed = recordOf(record);
        if constexpr (requires { typed->desc; })
            return typed->desc;
        else if constexpr (requires { typed->notes; })
            return typed->notes;
        else if constexpr (requires { typed->note; })
            return typed->note;
        else
            return QString();
    }
    QList<QV_InventoryItemPtr> itemsOfRecord(const ZROrganiserRecord &record) const override;
    void willReload() override;
    void fillMasterCell(QWidget *cell, const ZROrganiserRecord &record) override;
    bool moveRecord(int from, int to) override;
    // Removes the record through the store's own delete, then renumbers.
    void deleteRecord(const ZROrganiserRecord &record) override;
    QWidget *makeRecordEditor(const ZROrganiserRecord &record) override;
    ZROrganiserRecord recordOfEditor(QWidget *editor) const override;

    // The record editor is an Editor made for the store, given the record by `setRecord` (none:
    // a new record), told CanReorder where it takes it, and filled.
    template<class Editor, class Owner>
    void useEditor(void (Owner::*setRecord)(const RecordPtr &));

private:
    const StoreCalls m_calls;
    std::function<QWidget *(const RecordPtr &)> m_makeEditor;
    std::function<RecordPtr(QWidget *)> m_editorRecord;
    QHash<QString, double> m_valueDict;
};

#include "ViewControllers/Organisers/ZROrganiserVC_impl.h"
