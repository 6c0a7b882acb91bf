#pragma once
// The Items screen: the item table with its command bar, sort menu and sort direction, the
// detail panel of the selected item, and the tabs of its documents, journal entries, loans and
// events, each with its own table, command bar and sort menu. The shell makes it once and keeps it.
//
// The screen is the data source and delegate of its five tables. The item rows come from a
// ZRItemRowSource, which sorts the data set's item array itself on every reload.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRItemRowSource.h"
#include "Model/ZRItemTabRows.h"
#include "Model/ZRM_ActivityRecords.h"
#include "Model/ZRM_DocumentRecords.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/DXTableViewDelegate.h"
#include "Views/KWTPopover.h"

#include <QImage>
#include <QMenu>
#include <QUrl>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CustomizableTabView;
class DXImageEditor;
class HoverTableView;
class ImageBrowserVC;
class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QToolButton;
class ZRData;
class ZRImageButton;
class ZRItemDetailsView;
class ZRInventoryFilterBox;
class ZRItemTableView;
class ZRNoiseGradientView;
class ZRRowActionButtons;
class ZRViewBasedTableView;


class InventoryViewController : public QWidget,
                                public DXTableViewDelegate,
                                public DXDeleteSelectionDelegate
{
    Q_OBJECT

public:
    // How the screen opens the item editor. Until an editor is registered the edit and add
    // commands open nothing.
    struct ItemEditorHooks
    {
        std::function<QWidget *(ZRData &)> make;                              // a new editor on the store
        std::function<void(QWidget *, const QV_InventoryItemPtr &)> setAssetRecord; // none: a new item
        std::function<void(QWidget *)> setValues;                             // fills the form
        std::function<QString(QWidget *)> editedItemInventoryItemID;          // after it saved, else null
    };
    static void setItemEditorHooks(const ItemEditorHooks &hooks);
    static const ItemEditorHooks &itemEditorHooks();

    // `itemID`: the item to select when the screen is first shown, or null.
    explicit InventoryViewController(ZRData &store, const QString &itemID = QString(), QWidget *parent = nullptr);
    ~InventoryViewController() override;

    // --- State ----------------------------------------------------------------------------------

    // The sort choices; each is also the index of its entry in the sort menu.
    int sortInventoryBy = ZRItemRowSource::SortByName;
    int sortDocumentBy = ZRItemTabRows::DocumentByName;
    int sortJournalBy = ZRItemTabRows::JournalByName;
    int sortLoanBy = ZRItemTabRows::LoanByName;
    int sortEventBy = ZRItemTabRows::EventByName;

    bool itemsSortOrderAscending = true;
    bool sortOrderAscending = true; // the journal's
    bool eventSortOrderAscending = true;
    bool loanSortOrderAscending = true;
    bool documentSortOrderAscending = true;
    bool journalSearchAllIsON = false;
    bool eventsSearchAllIsON = false;
    bool loansSearchAllIsON = false;
    bool loansHideReturnedIsON = false;

    QString itemsSortOrderKey;
    QString journalSortOrderKey;
    QString eventsSortOrderKey;
    QString loansSortOrderKey;
    QString documentsSortOrderKey;
    QString journalSearchAllKey;
    QString eventsSearchAllKey;
    QString loansSearchAllKey;
    QString loansHideReturnedKey;

    QV_InventoryItemPtr selectedInventoryItem;
    bool hasSelectedRecordA = false;
    // The item a confirmed deletion removes; forgotten when its confirmation closes.
    QV_InventoryItemPtr deleteInventoryItem;

    QString preselectedItemID() const { return m_preselectedItemID; }
    void setPreselectedItemID(const QString &itemID) { m_preselectedItemID = itemID; }
    QString editedItemInventoryItemID() const { return m_editedItemInventoryItemID; }
    void setEditedItemInventoryItemID(const QString &itemID) { m_editedItemInventoryItemID = itemID; }
    int rowToAnimateTo = 0;

    // The item rows: filters, search text, sort choice and the rows last built.
    ZRItemRowSource &itemRows() { return m_itemRows; }

    // --- Views ----------------------------------------------------------------------------------

    ZRItemTableView *tableViewA = nullptr;
    // The filter box above the item table: location, category, collection, packing list and tag
    // filters, the search field and the filter popover. The rows follow its choices.
    ZRInventoryFilterBox *itemFilterBox = nullptr;
    ZRNoiseGradientView *buttonViewA = nullptr;
    QToolButton *itemsSortButton = nullptr; // sort direction: on = ascending
    QToolButton *itemsSortMenuButton = nullptr;
    QMenu *inventorySortMenu = nullptr;
    QMenu *inventiryItemsContextMenu = nullptr;
    QLabel *itemsTitleLabel = nullptr;
    ZRRowActionButtons *itemRowActions = nullptr;
    ZRImageButton *addButtonA = nullptr;
    ZRImageButton *editButtonA = nullptr;
    ZRImageButton *deleteButtonA = nullptr;
    ZRImageButton *addToPackingListButton = nullptr;

    // The detail panel and the tabs of the selected item's records.
    ZRItemDetailsView *itemDetails = nullptr;
    QWidget *detailPanel = nullptr;
    QPushButton *editButton = nullptr;

    CustomizableTabView *mainInventoryTabView = nullptr;
    QWidget *docTabView = nullptr;
    QWidget *journalTabView = nullptr;
    QWidget *loanTabView = nullptr;
    QWidget *eventTabView = nullptr;
    HoverTableView *documentListTable = nullptr;
    HoverTableView *journalTable = nullptr;
    HoverTableView *loanTable = nullptr;
    HoverTableView *eventsTable = nullptr;
    ZRNoiseGradientView *docButtonView = nullptr;
    ZRNoiseGradientView *buttonViewJ = nullptr;
    ZRNoiseGradientView *buttonViewLoan = nullptr;
    ZRNoiseGradientView *buttonViewEvent = nullptr;
    QToolButton *documentSortOrderButton = nullptr;
    QToolButton *sortOrderButton = nullptr; // the journal's
    QToolButton *loanSortOrderButton = nullptr;
    QToolButton *eventSortOrderButton = nullptr;
    QMenu *documentSortMenu = nullptr;
    QMenu *journalSortMenu = nullptr;
    QMenu *loanSortMenu = nullptr;
    QMenu *eventSortMenu = nullptr;
    QCheckBox *journalSearchAllCheck = nullptr;
    QCheckBox *eventSearchAllCheck = nullptr;
    QCheckBox *loanSearchAllCheck = nullptr;
    QCheckBox *loanHideReturned = nullptr;
    QMenu *loanContextMenu = nullptr;
    QAction *loanEditMenu = nullptr;
    QAction *loanDeleteMenu = nullptr;
    QAction *loanReturnMenu = nullptr;
    ZRImageButton *addButtonJ = nullptr;
    ZRImageButton *editButtonJ = nullptr;
    ZRImageButton *deleteButtonJ = nullptr;
    ZRImageButton *addButtonE = nullptr;
    ZRImageButton *editButtonE = nullptr;
    ZRImageButton *deleteButtonE = nullptr;
    ZRImageButton *addButtonL = nullptr;
    ZRImageButton *editButtonL = nullptr;
    ZRImageButton *deleteButtonL = nullptr;
    ZRImageButton *addButtonD = nullptr;
    ZRImageButton *editButtonD = nullptr;
    ZRImageButton *deleteButtonD = nullptr;

    // --- Popovers -------------------------------------------------------------------------------

    KWTPopover *KWTAskDeletePopover() const { return m_askDeletePopover; }
    KWTPopover *KWTEditCategoryPopover() const { return m_editCategoryPopover; }
    KWTPopover *KWTPackingSelectionPopover() const { return m_packingSelectionPopover; }
    // The message shown where a failed save started.
    KWTPopover *messagePopover() const { return m_messagePopover; }

    // --- Frame ----------------------------------------------------------------------------------

    // Reloads the item, events, loan and journal tables and disables the loan menu items.
    void reloadData();
    // The item of the first selected row of the item table or, with none, of its clicked row;
    // `row` gets that row. None (and `row` untouched) when there is neither.
    QV_InventoryItemPtr getSelectedInventoryItem(int *row = nullptr) const;
    // The item shown at a row of the item table; none outside the shown rows.
    QV_InventoryItemPtr getInventoryItemInRow(int row) const;
    void disableLoanMenuCommands(bool disable);

    // Colours a filter button's title: orange while its filter is on, dark grey when off.
    static void setFilterButtonStatus(QAbstractButton *button, bool filterIsOn);

    // Sort menus: the chosen item's place in its menu is the choice; it is stored and its table
    // reloaded. A null sender, or one of no sort menu, does nothing.
    void sortMenuHandler(QAction *sender);
    static void checkUncheckMenu(QAction *sender);
    void setInventorySortMenuCheckmark();
    void setDocumentSortMenuCheckmark();
    void setJournalSortMenuCheckmark();
    void setLoanSortMenuCheckmark();
    void setEventSortMenuCheckmark();

    // Sort directions: flip, store, reload.
    void itemsSortButtonAction();
    void sortOrderChangeHandler();
    void eventSortOrderChangeHandler();
    void loanSortOrderChangeHandler();
    void documentSortOrderChangeHandler();

    // --- Item table -----------------------------------------------------------------------------

    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;
    void deleteSelectionFromTableView(QAbstractItemView *table) override;
    // The row height of each of the five tables; 0 for any other.
    int heightOfRow(const ZRViewBasedTableView *table) const;

    // A drop of dragged item rows onto a drop row of the item table.
    void acceptDrop(const QList<int> &rows, int dropRow);

    // Context menu of the item table.
    // The row of the item the menu was opened on, where it now stands: the list may have reloaded
    // while the menu was open (a phone's sync moves the rows). -1 when it went.
    int menuItemRow() const;
    void editAssetCategory();
    void deleteAssetCategory();
    void editInventoryItemMenuHandler();

    // --- Item commands --------------------------------------------------------------------------

    // Opens the item editor for the selected item, or closes the one shown.
    void inventoryItemEditHandler(QWidget *sender, bool isDoubleClick, bool fromView);
    void inventoryItemDoubleClickHandler(QObject *sender);
    void categoryEditClickHandler(QWidget *sender);
    void editButtonHandler();
    // Opens the item editor for a new item, or closes the one shown.
    void addNewInventoryItemHandler(QWidget *sender);
    // Asks to confirm deleting the selected item.
    void deleteInventoryItemHandler(QObject *sender);
    // Opens the packing-list picker, or closes the one shown.
    void categoryAddToPackingListClickHandler();

    // --- Selection and details ------------------------------------------------------------------

    void itemTableSelectionDidChange();
    void setInventoryDetails();
    void clearInventoryDetails();
    // Opens the value history of the selected item, or closes the one shown.
    void showAssetLogs();
    KWTPopover *categoryLogPopover() const { return m_categoryLogPopover; }

    // --- Documents ------------------------------------------------------------------------------

    QMenu *addDocumentMenu = nullptr;
    QMenu *documentContextMenu = nullptr;
    // The document a confirmed deletion removes; forgotten when its confirmation closes.
    ZRM_InventoryDocumentPtr deleteDocumentItem;
    // The document whose file a confirmed "delete the file" removes.
    ZRM_InventoryDocumentPtr retakeDocumentItem;

    // The document of the first selected row of the document table or, with none, of the row
    // its menu was opened on; `row` gets that row. None (and `row` untouched) without either.
    ZRM_InventoryDocumentPtr getSelectedInventoryDocument(int *row = nullptr) const;
    // Opens the document popover (or closes the one shown): a new document when adding, else the
    // selected one, with a file or a still to store as its file. With a file or a still, a popover
    // shown gives way to the new one.
    void addOrEditDocument(QWidget *sender, bool isDoubleClick, const QUrl &fileURL, const QImage &image,
                           bool isAdding);
    void addNewDOCHandler();
    void addDOCFileMenuHandler();
    void mediaAction(QWidget *sender);
    void editDOCHandler();
    void documentDoubleClickHandler(QObject *sender, int row);
    void deleteDOCHandler(QObject *sender);
    void retakeMenuDeleteCommand();
    void retakeMenuAddFromFileCommand();
    void mainDocumentChanged();
    // The camera popover, for a new photo of the item or a new picture of the selected document;
    // a second press closes it.
    void addDOCFromCameraMenuHandler();
    void retakeMenuAddFromCameraCommand();
    KWTPopover *KWTCameraCapturePopover() const { return m_cameraCapturePopover; }
    // Opens the image editor on the selected document, over the window.
    void editImageHandler();
    DXImageEditor *editImageVC() const;
    KWTPopover *KWTImportMediaPopover() const { return m_importMediaPopover; }
    KWTPopover *KWTAskDeleteDocumentPopover() const { return m_askDeleteDocumentPopover; }
    KWTPopover *KWTAskDeleteFilePopover() const { return m_askDeleteFilePopover; }

    // --- Journal, loan and event tabs ----------------------------------------------------------

    // The records the tabs' open confirmations would delete; forgotten when a confirmation
    // closes without OK.
    ZRM_JournalPtr deleteJournalItem;
    ZRM_LoanPtr deleteLoanItem;
    ZRM_EventPtr deleteEventItem;
    QString journalIncSearchText;
    QString loansIncSearchText;
    QString eventsIncSearchText;
    QLineEdit *journalSearchField = nullptr;
    QLineEdit *loanSearchField = nullptr;
    QLineEdit *eventSearchField = nullptr;
    QMenu *journalContextMenu = nullptr;
    QMenu *eventsContextMenu = nullptr;
    QAction *journalEditMenu = nullptr;
    QAction *journalDeleteMenu = nullptr;
    QAction *eventEditMenu = nullptr;
    QAction *eventDeleteMenu = nullptr;

    KWTPopover *KWTEditJOurnalPopover() const { return m_editJournalPopover; }
    KWTPopover *KWTEditLoanPopover() const { return m_editLoanPopover; }
    KWTPopover *KWTEditEventPopover() const { return m_editEventPopover; }
    KWTPopover *KWTAskDeleteJournalPopover() const { return m_askDeleteJournalPopover; }
    KWTPopover *KWTAskDeleteLoanPopover() const { return m_askDeleteLoanPopover; }
    KWTPopover *KWTAskDeleteEventPopover() const { return m_askDeleteEventPopover; }

    // The record of the tab's first selected row; `row` gets that row. None (and `row`
    // untouched) without a selected row the tab shows.
    ZRM_JournalPtr getSelectedJournal(int *row = nullptr) const;
    ZRM_LoanPtr getSelectedLoan(int *row = nullptr) const;
    ZRM_EventPtr getSelectedEvent(int *row = nullptr) const;

    // Open the tab's editor on the selected record (a second call closes it): anchored at the
    // record's row, or at `sender` when `fromView` is set and it is not a double click.
    void journalEditHandler(QWidget *sender, bool isDoubleClick, bool fromView);
    void loanEditHandler(QWidget *sender, bool isDoubleClick, bool fromView);
    void eventEditHandler(QWidget *sender, bool isDoubleClick, bool fromView);
    // Open the tab's editor for a new record of the selected item beside `sender`.
    void addNewJournalHandler(QWidget *sender);
    void addNewLoanHandler(QWidget *sender);
    void addNewEventHandler(QWidget *sender);
    // Ask to confirm deleting the selected record: beside `sender` when it is a bar button,
    // otherwise at the record's row.
    void deleteJournalHandler(QObject *sender);
    void deleteLoanHandler(QObject *sender);
    void deleteEventHandler(QObject *sender);
    // The search fields and list options of the tabs.
    void journalSearchAction();
    void loanSearchAction();
    void eventSearchAction();
    void journalSearchAllHandler();
    void loanSearchAllHandler();
    void eventSearchAllHandler();
    void loanHideReturnedHandler();
    // Marks the selected loan returned and saves.
    void returnLoanMenuHandler();
    // Flips an event's acknowledgement and saves.
    void ackButtonHandler(const ZRM_EventPtr &event);
    // The user chose a tab of the details.
    void tabViewDidSelectTabViewItem(int tab);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadView();
    void buildItemList(QWidget *area);
    void buildDetailArea(QWidget *area);
    QWidget *buildTab(int tab, HoverTableView *&table, ZRNoiseGradientView *&bar, QToolButton *&orderButton,
                      QMenu *&sortMenu, const QStringList &sortTitles);
    // `list`: where the keyboard goes when Delete or Edit turns off while it has it.
    void fillCommandBar(ZRNoiseGradientView *bar, const QString &suffix, QWidget *list, ZRImageButton *&deleteButton,
                        ZRImageButton *&addButton, ZRImageButton *&editButton, const QString &deleteTip,
                        const QString &addTip, const QString &editTip);
    void layoutCommandBar(ZRNoiseGradientView *bar);
    void placeInTabOrder();
    void registerObservers();
    void restoreListOption(QSettings &settings, bool &flag, const QString &key, QAbstractButton *control);
    void setSortMenuCheckmark(QMenu *menu, int value);
    void flipSortDirection(bool &flag, const QString &key, QAbstractButton *control,
                           const std::function<void()> &reload, bool disablesLoanMenu);
    void reloadItemTable();
    // Selects, where they stand, the rows of those of the items that the list shows; false when
    // it shows none of them.
    bool selectRowsOfItems(const QStringList &itemIDs);
    // The item rows again after a change to what they show (a picture, a loan corner, the order),
    // with the loan commands off until a loan row is chosen again.
    void reloadItemRows();
    // Hands the filter box's choices to the item rows; returns whether they changed.
    bool applyItemFilters();
    void reloadTabTable(HoverTableView *table, ZRItemTabsView::Reload reload = ZRItemTabsView::Reload::RecordsChanged);

    // Item rows and cells.
    void fillItemCell(QWidget *cell, const QV_InventoryItemPtr &item, int row);
    void keepSelectionForCell(const QV_InventoryItemPtr &item, int row);
    void showThumbnail(const QString &path);

    // Notifications.
    void zrDataReFetchedHandler();
    void reloadEvent();
    // After the item editor saved: its popover closes and the saved item (the notification's
    // object) becomes the selected one.
    void takeSavedItem(const QVariant &object);
    void reloadAssetCategory(const QVariant &object);
    void addedNewInventoryItemNotifHandler(const QVariant &object);
    void inventoryItemDeleteNotifHandler();
    void genericSelectSelected(const QVariant &object);
    void genericSelectClosed(const QVariant &object);

    // Commands.
    QRect anchorRectForRow(int row) const;
    KWTPopover *makeItemEditorPopover(const QV_InventoryItemPtr &item);
    // Saves on a worker behind the "Saving ..." overlay; on the main thread afterwards runs `then`
    // (the posts that announce the change) after a successful save, or shows the failure at
    // `anchor` and posts nothing.
    void saveBehindOverlay(QWidget *anchor, std::function<void()> then);

    // Documents.
    void buildDocumentCommands();
    QRect anchorRectForDocumentRow(int row) const;
    // A second click closes the document popover (null); otherwise a new one, made for the selected
    // item and `document` (null: a new one), is returned to be shown.
    ImageBrowserVC *toggleDocumentPopover(const ZRM_InventoryDocumentPtr &document, const QUrl &fileURL = QUrl(),
                                          const QImage &image = QImage());
    void documentSavedNotifHandler();
    void documentDeleteNotifHandler();
    // Toggles the camera popover: false when it was shown and now closes.
    bool showCameraPopover(bool updatingExistingImage, QWidget *anchor, KWTPopoverBehavior behavior);
    void imageCaptureNotifHandler(const QVariant &object);
    void imageCaptureModifyNotifHandler(const QVariant &object);
    void deleteDocumentFile(const ZRM_InventoryDocumentPtr &document);
    // Saves behind the overlay; a failure is shown at `anchor`. `done` learns whether it saved.
    void saveDocumentChange(QWidget *anchor, std::function<void(bool saved)> done);

    // Journal, loan and event tabs.
    void buildActivityCommands();
    void reloadJournal();
    // A saved loan's editor closes; reloadLoans shows the change (on "LoansUpdated").
    void reloadLoan();
    void reloadLoans();
    void journalDeleteNotifHandler();
    void loanDeleteNotifHandler();
    void eventDeleteNotifHandler();
    // Opens a fresh `Editor` in `popover` on the record `selected` names in `table`, or closes the
    // one showing; `itemName`, when not null, is handed to the editor too.
    template<class Editor, class Record>
    void editTabRecord(QPointer<KWTPopover> &popover, std::shared_ptr<Record> (InventoryViewController::*selected)(int *) const,
                       HoverTableView *table, QWidget *button, const QString &itemName = QString());
    // Opens a fresh `Editor` for a new record of the selected item above `anchor`, or closes the
    // one showing; with `withItemName` the editor learns the item's name too.
    template<class Editor>
    void addTabRecord(QPointer<KWTPopover> &popover, QWidget *anchor, bool withItemName);
    // Asks in `popover` whether to delete the record `selected` names in `table`, keeping it in
    // `pending` until the answer; a second click closes the question.
    template<class Record>
    void askToDeleteTabRecord(KWTPopover *popover, std::shared_ptr<Record> (InventoryViewController::*selected)(int *) const,
                              std::shared_ptr<Record> &pending, HoverTableView *table, QObject *sender);
    void setListOption(bool &flag, const QString &key, QAbstractButton *control, HoverTableView *table);

    ZRData &m_store;
    ZRItemRowSource m_itemRows;
    QString m_preselectedItemID;
    QString m_editedItemInventoryItemID;
    QString m_draggedItemID; // the item of the row a drag under way took
    QString m_menuItemID;    // the item of the row the context menu was opened on
    QStringList m_selectedItemIDs; // the items of several rows the user selected, for a reload

    QPointer<KWTPopover> m_askDeletePopover;
    QPointer<KWTPopover> m_editCategoryPopover;
    QPointer<KWTPopover> m_packingSelectionPopover;
    QPointer<KWTPopover> m_messagePopover;
    QPointer<KWTPopover> m_categoryLogPopover;
    QPointer<KWTPopover> m_importMediaPopover;
    QPointer<KWTPopover> m_askDeleteDocumentPopover;
    QPointer<KWTPopover> m_askDeleteFilePopover;
    QPointer<DXImageEditor> m_editImageVC;
    QPointer<KWTPopover> m_cameraCapturePopover;
    int m_clickedDocumentRow = -1;
    QPointer<KWTPopover> m_editJournalPopover;
    QPointer<KWTPopover> m_editLoanPopover;
    QPointer<KWTPopover> m_editEventPopover;
    QPointer<KWTPopover> m_askDeleteJournalPopover;
    QPointer<KWTPopover> m_askDeleteLoanPopover;
    QPointer<KWTPopover> m_askDeleteEventPopover;
};
