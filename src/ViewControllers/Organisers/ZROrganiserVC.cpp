/*
 * Runs a two-column screen: a searchable list of records on the left, the items linked to the
 * selected one on the right, and a connector between them. The tables ask back through the
 * delegate methods, which answer from m_masterRows and m_linkedItems, so a row number means
 * something only against those lists. A reload rebuilds the master rows, restores the selection
 * and then fetches the items. Editors and the delete confirmation report back through
 * notifications, and m_deleteItemObject carries the record from the question to the answer.
 * Subclasses supply records, items and editors through virtual methods and the traits.
 */
#include "ViewControllers/Organisers/ZROrganiserVC.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRCategoryLogsController.h"
#include "ViewControllers/Inventory/ZRConfirmAsk.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRListTable.h"
#include "Views/ZRMasterDetailBgView.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRThumbnailCache.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSettings>
#include <QToolButton>

#include <algorithm>

namespace {

// The master list's rows are this high, and the list starts where the connector's row bar
// (95 points below the top of the screen) meets the middle of its first row.
constexpr int kMasterRowHeight = 50;
// 95 - 50 / 2 = 70. layoutViews starts both lists at this height, so their first rows begin level.
constexpr int kMasterTop = 95 - kMasterRowHeight / 2;
constexpr int kMasterLeft = 20;
// With a detail list the master column is therefore 405 - 20 = 385 wide, whatever the width of the
// screen.
constexpr int kMasterRight = 405; // the connector's row bar starts here
constexpr int kItemRowHeight = 67;
constexpr int kMargin = 20;

} // namespace

QString ZROrganiserVC::thumbnailPathFor(const ZRData &store, const QV_InventoryItem &item)
{
    return zritemcell::thumbnailPath(store, item);
}

// The order matters: the traits are moved in first because buildViews reads them, the views exist
// before restoreSettings sets their buttons, and the observers come last because their handlers
// use the tables.
ZROrganiserVC::ZROrganiserVC(ZRData &store, Traits traits, QWidget *parent)
    : QWidget(parent), m_store(store), m_traits(std::move(traits))
{
    setObjectName(m_traits.className);
    buildViews();
    restoreSettings();

    ZRNotificationCenter &center = ZRNotificationCenter::defaultCenter();
    // Also arrives after this screen's own successful deletions and reorderings, which post it
    // once the save is through.
    center.addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) { reloadData(); });
    center.addObserver(m_traits.saveNotification, this, [this](const QVariant &) { objectSaved(); });
    center.addObserver(m_traits.deleteNotification, this, [this](const QVariant &) { objectDeleteNotifHandler(); });
    // Sent when an item has been saved; it closes the item editor opened from the detail list.
    center.addObserver(ZRNotification::AssetCategorySave, this, [this](const QVariant &) { inventoryItemSaved(); });
    // A loan saved, returned or deleted on another screen: the item rows' loan corner (and a
    // contact's list of the items lent to it) follow.
    center.addObserver(ZRNotification::LoansUpdated, this, [this](const QVariant &) { refetchItems(); });
    center.addObserver(ZRNotification::LoanDeleted, this, [this](const QVariant &) { refetchItems(); });
    // An item made on the Items screen may belong to a record: to the items of the one shown, and
    // to the value of its own where the list shows values. Nothing else announces it.
    center.addObserver(ZRNotification::NewInventoryRecordSave, this, [this](const QVariant &) { reloadData(); });
    // A photo added, edited, deleted or made primary on the Items screen may be the picture of an
    // item row.
    center.addObserver(ZRNotification::DocRecordSave, this, [this](const QVariant &) { refetchItems(); });
    center.addObserver(ZRNotification::ItemPictureChanged, this, [this](const QVariant &) { refetchItems(); });
    // A picture may finish loading after its row was filled, so it is matched to the item list by
    // its path.
    connect(&ZRThumbnailCache::shared(), &ZRThumbnailCache::thumbnailLoaded, this, [this](const QString &path) {
        zritemcell::showLateThumbnail(itemsTableView, path, &ZRCategoryCellView::thumbnailView);
    });
    // The rows come with the first showing: the subclass is not made yet here.
}

// Loads on the first showing only. If a notification has already caused a reload, m_loaded is set
// and showing the screen does not repeat the work.
void ZROrganiserVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        reloadData();
}

ZROrganiserVC::~ZROrganiserVC()
{
    // Done first, so a notification posted while the popovers are being taken down no longer calls
    // into this screen.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    // The confirmation is a child and would go only after this screen's members: a close that
    // finishes then (its fade, or the window hiding as it goes) must not reach the pending record.
    m_askDeletePopover->willShowBlock = nullptr;
    m_askDeletePopover->willCloseBlock = nullptr;
    m_askDeletePopover->didCloseBlock = nullptr;
    delete m_askDeletePopover;
    m_askDeletePopover = nullptr;
    KWTPopover::release(m_editObjectPopover);
    KWTPopover::release(m_editItemPopover);
    KWTPopover::release(m_categoryLogPopover);
}

KWTPopover *ZROrganiserVC::editObjectPopover() const
{
    return m_editObjectPopover;
}

KWTPopover *ZROrganiserVC::editItemPopover() const
{
    return m_editItemPopover;
}

KWTPopover *ZROrganiserVC::messagePopover() const
{
    return m_messagePopover;
}

KWTPopover *ZROrganiserVC::categoryLogPopover() const
{
    return m_categoryLogPopover;
}

// The class name keeps the screens' settings apart: "RoomsVC" and "_vcSortOrderKey" give
// "RoomsVC_vcSortOrderKey". Changing a screen's className would lose its stored switches.
QString ZROrganiserVC::settingsKey(const char *suffix) const
{
    return m_traits.className + QLatin1String(suffix);
}

// --- Building -----------------------------------------------------------------------------------

void ZROrganiserVC::buildViews()
{
    // The factory makes the view without a parent; setParent then hands it to this screen, which
    // owns it from there on. The two columns are its children, so they are drawn over it.
    m_background = m_traits.makeBackground ? m_traits.makeBackground() : new RoomsBgView;
    m_background->setParent(this);
    m_background->setObjectName(QStringLiteral("background"));

    // The master column: search, list, button bar.
    m_masterColumn = new QWidget(m_background);
    m_masterColumn->setObjectName(QStringLiteral("masterColumn"));
    searchField = new QLineEdit(m_masterColumn);
    searchField->setObjectName(QStringLiteral("searchField"));
    zraccess::setPlaceholder(searchField, zrText("Search"));
    searchField->setClearButtonEnabled(true);
    searchAllCheckbox = new QCheckBox(zrText("All fields"), m_masterColumn);
    searchAllCheckbox->setObjectName(QStringLiteral("searchAllCheckbox"));
    searchAllCheckbox->setToolTip(zrText("Search the descriptions as well"));
    sortOrderButton = zrcommandbar::makeSortOrderToggle(m_masterColumn, "sortOrderButton");

    mainTableView = new ZRItemTableView(m_masterColumn);
    mainTableView->setObjectName(QStringLiteral("mainTableView"));
    mainTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    mainTableView->setColumnIdentifiers({m_traits.masterCellIdentifier});
    mainTableView->setRowHeight(kMasterRowHeight);
    mainTableView->horizontalHeader()->setStretchLastSection(true);
    mainTableView->horizontalHeader()->hide();
    mainTableView->setRowDragEnabled(false);
    // Both tables use this object as their delegate, which is why the row and cell methods begin
    // by comparing the table pointer.
    mainTableView->setDelegate(this);

    tableButtonsView = new ZRNoiseGradientView(m_masterColumn);
    tableButtonsView->setObjectName(QStringLiteral("tableButtonsView"));
    zrcommandbar::style(tableButtonsView);
    auto makeButton = [this](const char *name, const QString &stem, const QString &inactive, const QString &tip) {
        return zrcommandbar::makeButton(tableButtonsView, QLatin1String(name), stem, inactive, tip);
    };
    // Made in the order they stand, left to right, which Tab follows.
    editButtonL = makeButton("editButtonL", QStringLiteral("Edit"), QStringLiteral("EditI"), m_traits.editTip);
    addButtonL = makeButton("addButtonL", QStringLiteral("Add"), QStringLiteral("AddI"), m_traits.addTip);
    deleteButtonL = makeButton("deleteButtonL", QStringLiteral("Delete"), QStringLiteral("DeleteI"), m_traits.deleteTip);
    // Nothing is selected yet; masterSelectionChanged switches both on with the first selected
    // record.
    deleteButtonL->setEnabled(false);
    editButtonL->setEnabled(false);
    // The buttons pass themselves as sender and the menus pass the table. The handlers use that to
    // choose the place: a popover opens at the button, or else beside the selected row.
    deleteButtonL->setAction([this] { deleteButtonHandler(deleteButtonL); });
    addButtonL->setAction([this] { addNewObjectHandler(addButtonL); });
    editButtonL->setAction([this] { objectEditHandler(editButtonL); });

    // The detail column: title, sort toggle, item list.
    m_detailColumn = new QWidget(m_background);
    m_detailColumn->setObjectName(QStringLiteral("detailColumn"));
    itemsTitleLabel = new QLabel(zrText("Items"), m_detailColumn);
    itemsTitleLabel->setObjectName(QStringLiteral("itemsTitleLabel"));
    QFont titleFont = itemsTitleLabel->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    itemsTitleLabel->setFont(titleFont);
    itemsTitleLabel->setStyleSheet(QStringLiteral("color: #3a3a3a;"));
    itemsSortOrderButton = zrcommandbar::makeSortOrderToggle(m_detailColumn, "itemsSortOrderButton");
    itemsTableView = new HoverTableView(m_detailColumn);
    itemsTableView->setObjectName(QStringLiteral("itemsTableView"));
    itemsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    itemsTableView->setColumnIdentifiers({ZRCategoryCellView::cellIdentifier});
    itemsTableView->setRowHeight(kItemRowHeight);
    itemsTableView->horizontalHeader()->setStretchLastSection(true);
    itemsTableView->horizontalHeader()->hide();
    itemsTableView->setDelegate(this);

    // Context menus: the master's act on the record, the detail's on the item.
    mainTableContextMenu = new QMenu(this);
    mainTableContextMenu->setObjectName(QStringLiteral("mainTableContextMenu"));
    editObjectMenu = mainTableContextMenu->addAction(zrText("Edit ..."));
    editObjectMenu->setObjectName(QStringLiteral("editObjectMenu"));
    deleteObjectMenu = mainTableContextMenu->addAction(zrText("Delete"));
    deleteObjectMenu->setObjectName(QStringLiteral("deleteObjectMenu"));
    connect(editObjectMenu, &QAction::triggered, this, [this] { objectEditHandler(mainTableView); });
    connect(deleteObjectMenu, &QAction::triggered, this, [this] { deleteButtonHandler(mainTableView); });
    // Checked each time the menu opens, so the entries follow the selection of that moment.
    connect(mainTableContextMenu, &QMenu::aboutToShow, this,
            [this] { masterMenuWillOpen(selectedRecord() != nullptr); });
    mainTableView->setMenu(mainTableContextMenu);

    itemsContextMenu = new QMenu(this);
    itemsContextMenu->setObjectName(QStringLiteral("itemsContextMenu"));
    jumpItemMenu = itemsContextMenu->addAction(zrText("Go to item"));
    jumpItemMenu->setObjectName(QStringLiteral("jumpItemMenu"));
    editItemMenu = itemsContextMenu->addAction(zrText("Edit item ..."));
    editItemMenu->setObjectName(QStringLiteral("editItemMenu"));
    valueHistoryMenu = itemsContextMenu->addAction(zrText("Value history ..."));
    valueHistoryMenu->setObjectName(QStringLiteral("valueHistoryMenu"));
    // Hidden, not left out, where the screen has no value history: disableItemSelectionCommands
    // sets this action without a null check.
    valueHistoryMenu->setVisible(m_traits.offersValueHistory);
    connect(jumpItemMenu, &QAction::triggered, this, [this] { inventoryItemDoubleClickHandler(); });
    connect(editItemMenu, &QAction::triggered, this, [this] { inventoryItemEditHandler(itemsTableView); });
    // A right click selects the row under it, so the selected row is the one clicked.
    connect(valueHistoryMenu, &QAction::triggered, this, [this] { showAssetLogs(itemsTableView->selectedRow()); });
    itemsTableView->setMenu(itemsContextMenu);

    // The hover actions select their row in whichever list shows them, and act on the selected
    // record: "Edit ..." opens its editor, "Delete" asks to delete it.
    masterRowActions = new ZRRowActionButtons(
        mainTableView, [this](int) { objectEditHandler(mainTableView); }, [this](int) { deleteButtonHandler(mainTableView); });
    // The item list is no image button, so the editor or question started from here opens beside
    // the selected row of the master list.
    itemRowActions = new ZRRowActionButtons(
        itemsTableView, [this](int) { objectEditHandler(itemsTableView); }, [this](int) { deleteButtonHandler(itemsTableView); });

    connect(searchField, &QLineEdit::textChanged, this, &ZROrganiserVC::seachAction);
    connect(searchAllCheckbox, &QCheckBox::toggled, this, &ZROrganiserVC::searchAllCheckboxHandler);
    connect(sortOrderButton, &QToolButton::clicked, this, [this] { sortOrderChangeHandler(); });
    connect(itemsSortOrderButton, &QToolButton::clicked, this, [this] { itemsSortOrderChangeHandler(); });
    // The reload methods block this selection model's signals and call the follow-up themselves,
    // so this connection serves selection changes made outside them.
    connect(mainTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { masterSelectionChanged(); });
    connect(itemsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { itemSelectionChanged(); });
    connect(mainTableView, &QAbstractItemView::doubleClicked, this, [this] { objectEditHandler(mainTableView); });
    connect(itemsTableView, &QAbstractItemView::doubleClicked, this, [this] { inventoryItemDoubleClickHandler(); });
    // Scrolling moves the selected row without changing the selection, so the connector has to be
    // measured again.
    connect(mainTableView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { doTheMasterDetailArrowLine(); });
    connect(mainTableView, &ZRItemTableView::rowsDropped, this, &ZROrganiserVC::rowsDropped);

    // The confirmation is made once and kept.
    m_confirm = m_traits.makeConfirm ? m_traits.makeConfirm() : new KWTAskDeleteItemVC;
    // An unset (null) text leaves the confirmation the wording it came with.
    if (!m_traits.confirmTitle.isNull())
        m_confirm->formTitle = m_traits.confirmTitle;
    if (!m_traits.confirmDescription.isNull())
        m_confirm->formDescription = m_traits.confirmDescription;
    // A confirmation whose traits name a notification keeps it. Any other gets the one the
    // constructor observes, which is how OK reaches objectDeleteNotifHandler.
    if (m_confirm->traits().notificationName == nullptr)
        m_confirm->notificationName = m_traits.deleteNotification;
    m_askDeletePopover = new KWTPopover(m_confirm, this);
    m_askDeletePopover->setCanBecomeKey(true);
    m_askDeletePopover->setFillColor(QColor());
    // Closed without OK: the pending record is forgotten, so no later OK elsewhere deletes it.
    m_askDeletePopover->didCloseBlock = [this](KWTPopover *) { m_deleteItemObject.reset(); };

    // This runs inside the base constructor, so the itemSelectionDidChange it calls is this
    // class's version. A subclass has to set the first state of its own item buttons itself.
    disableItemSelectionCommands(true);
    m_detailColumn->setVisible(m_traits.hasDetailList);
    layoutViews();
}

// A key that is not stored yet is written with the member's initial value, so after the first
// start all three switches are in the settings.
void ZROrganiserVC::restoreSettings()
{
    QSettings settings;
    auto restore = [&settings](const QString &key, bool &member) {
        if (settings.contains(key))
            member = settings.value(key).toBool();
        else
            settings.setValue(key, member);
    };
    restore(settingsKey("_vcSortOrderKey"), m_sortOrderAscending);
    restore(settingsKey("_vcItemsSortOrderKey"), m_itemListSortOrderAscending);
    restore(settingsKey("_vcSearchAllKey"), m_searchAllIsON);
    settings.sync();
    // The sort toggles act on clicks only, so setting them draws their arrows and tool tips and
    // starts nothing.
    sortOrderButton->setChecked(m_sortOrderAscending);
    itemsSortOrderButton->setChecked(m_itemListSortOrderAscending);
    // Unlike the sort buttons, the check box is connected to toggled, which setChecked emits.
    // Unblocked, it would start a reload here, while the subclass that supplies the records is not
    // yet constructed.
    const QSignalBlocker blocker(searchAllCheckbox);
    searchAllCheckbox->setChecked(m_searchAllIsON);
}

void ZROrganiserVC::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ZROrganiserVC::layoutViews()
{
    if (!m_background)
        return;
    m_background->setGeometry(rect());
    const int h = height();
    // Without a detail list the master column takes the screen less both margins, 800 - 20 - 20 =
    // 760 on a screen 800 wide, and never less than 300.
    const int masterWidth = m_traits.hasDetailList ? kMasterRight - kMasterLeft : qMax(300, width() - kMasterLeft - kMargin);
    m_masterColumn->setGeometry(kMasterLeft, 0, masterWidth, h);
    // The check box takes the width its text needs (more with a large desktop font), the search
    // field the rest.
    const int checkWidth = std::max(92, searchAllCheckbox->sizeHint().width());
    // With a column of 385 and a check box of 92, the field is 385 - 38 - 92 = 255 wide, the box
    // runs from 263 to 355 and the sort button starts at 359. A wider box takes its extra width
    // from the field alone.
    searchField->setGeometry(0, 32, masterWidth - 38 - checkWidth, 26);
    searchAllCheckbox->setGeometry(masterWidth - 30 - checkWidth, 32, checkWidth, 26);
    sortOrderButton->move(masterWidth - 26, 33);
    // Kept at or below the list's top, so a very low window gives a list of height 0, not a
    // negative one.
    const int tableBottom = qMax(kMasterTop, h - zrcommandbar::kHeight - kMargin);
    mainTableView->setGeometry(0, kMasterTop, masterWidth, tableBottom - kMasterTop);
    tableButtonsView->setGeometry(0, tableBottom, masterWidth, zrcommandbar::kHeight);
    // Delete, Add and Edit stand at fixed distances from the bar's right end.
    const int w = tableButtonsView->width();
    deleteButtonL->setGeometry(w - 40, 9, 23, 23);
    addButtonL->setGeometry(w - 85, 9, 23, 23);
    editButtonL->setGeometry(w - 130, 9, 23, 23);

    const int detailLeft = m_traits.detailLeft;
    // On a screen 1000 wide with detailLeft 545 this is 1000 - 545 - 20 = 435. Below a width of
    // 765 the column stays at 200 and reaches past the right margin.
    const int detailWidth = qMax(200, width() - detailLeft - kMargin);
    m_detailColumn->setGeometry(detailLeft, 0, detailWidth, h);
    itemsTitleLabel->setGeometry(4, 32, detailWidth - 40, 26);
    itemsSortOrderButton->move(detailWidth - 26, 33);
    itemsTableView->setGeometry(0, kMasterTop, detailWidth, qMax(0, h - kMasterTop - kMargin));
    // The list's height may have changed, and with it the range the connector is kept in.
    doTheMasterDetailArrowLine();
}

// --- Switches -----------------------------------------------------------------------------------

void ZROrganiserVC::setCanSort(bool canSort)
{
    m_canSort = canSort;
    sortOrderButton->setVisible(canSort);
    // Subclasses also set this switch in their constructors. Nothing is loaded at that time, and
    // the first showing picks the value up.
    if (m_loaded)
        reloadData();
}

void ZROrganiserVC::setCanReorder(bool canReorder)
{
    m_canReorder = canReorder;
    if (m_loaded)
        reloadData();
}

// Dragging needs the list in its stored order and complete. A sort would override the dropped
// position, and under a search the row numbers would not match the positions in the full list.
bool ZROrganiserVC::reorderingActive() const
{
    return m_canReorder && !m_canSort && m_incSearchText.isEmpty();
}

// --- Rows -------------------------------------------------------------------------------------

void ZROrganiserVC::reloadData()
{
    m_loaded = true;
    // The subclass's chance to bring its own state up to date before any list is rebuilt. The tags
    // screen drops filter choices of deleted records here, so the fetch below already works
    // without them.
    willReload();
    reloadMaster();
    // reloadMaster fetches items only when the selection changed or is empty. This call refreshes
    // them for a record that stayed selected, whose items may have changed all the same.
    refetchItems();
    disableItemSelectionCommands(true);
}

void ZROrganiserVC::reloadMaster()
{
    // Read before the reload, because the selected row is looked up in m_masterRows and the reload
    // replaces that list.
    const ZROrganiserRecord keep = selectedRecord();
    {
        // Losing the selection during the reload must not run masterSelectionChanged halfway
        // through; selectRecord runs it once, when the rows are complete.
        const QSignalBlocker blocker(mainTableView->selectionModel());
        mainTableView->reloadData();
    }
    // Follows every reload, since typing in the search field or changing a switch can turn
    // reordering on or off.
    mainTableView->setRowDragEnabled(reorderingActive());
    selectRecord(keep);
}

void ZROrganiserVC::selectRecord(const ZROrganiserRecord &record)
{
    // A record that was deleted, or that the search no longer lets through, is not found and gives
    // -1, which clears the selection.
    const int row = record ? int(m_masterRows.indexOf(record)) : -1;
    {
        const QSignalBlocker blocker(mainTableView->selectionModel());
        if (row >= 0)
            mainTableView->selectRowAlone(row);
        else
            mainTableView->clearSelection();
    }
    // Called by hand, as the signal was blocked above. It runs even if the same row is selected
    // again, because the record may now stand at another height and the connector must follow.
    masterSelectionChanged();
}

// Asking for the master's row count also rebuilds m_masterRows: fetch in order, then filter by the
// search text. The cells and the selection are later read from that cached list, so they agree
// with the count given here. The item count has no such effect; refetchItems fills that list
// beforehand.
int ZROrganiserVC::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    if (table == mainTableView) {
        const QList<ZROrganiserRecord> records = orderedRecords();
        if (m_incSearchText.isEmpty()) {
            m_masterRows = records;
        } else {
            m_masterRows.clear();
            for (const ZROrganiserRecord &record : records)
                if (recordMatches(record, m_incSearchText, m_searchAllIsON))
                    m_masterRows.append(record);
        }
        return int(m_masterRows.size());
    }
    if (table == itemsTableView)
        return int(m_linkedItems.size());
    return 0;
}

// Both tables get the row view of the traits.
std::optional<ZRRowViewKind> ZROrganiserVC::rowViewForRow(ZRViewBasedTableView *, int)
{
    return m_traits.rowKind;
}

QWidget *ZROrganiserVC::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table == mainTableView) {
        if (row < 0 || row >= m_masterRows.size())
            return nullptr;
        QWidget *cell = table->makeViewWithIdentifier(table->columnIdentifier(column));
        if (cell)
            fillMasterCell(cell, m_masterRows.at(row));
        return cell;
    }
    if (table == itemsTableView) {
        // refetchItems exchanges the list before the table reloads, so for a moment the table may
        // know more rows than there are items. Such a row gets no cell.
        if (row < 0 || row >= m_linkedItems.size())
            return nullptr;
        QWidget *cell = table->makeViewWithIdentifier(ZRCategoryCellView::cellIdentifier);
        if (cell)
            fillItemCell(cell, m_linkedItems.at(row));
        return cell;
    }
    return nullptr;
}

// The labels are found by object name and a missing one is skipped, so a subclass may use a
// different cell and fill in only what this leaves out, as the tags screen does with its colour
// image.
void ZROrganiserVC::fillMasterCell(QWidget *cell, const ZROrganiserRecord &record)
{
    // Every master cell names its two texts alike.
    if (auto *name = cell->findChild<ZRCellLabel *>(QStringLiteral("nameField")))
        name->setText(recordName(record));
    if (auto *desc = cell->findChild<ZRCellLabel *>(QStringLiteral("descField"))) {
        desc->setText(recordDesc(record));
        desc->setToolTip(zrPlainToolTip(recordDesc(record)));
    }
}

// A cell without a valueField is left as it is.
void ZROrganiserVC::showValue(QWidget *cell, double value)
{
    if (auto *field = cell->findChild<ZRCellLabel *>(QStringLiteral("valueField")))
        field->setText(ZRCurrencyFormatter::currencyFormattedString(value, false));
}

void ZROrganiserVC::fillItemCell(QWidget *view, const QV_InventoryItemPtr &item)
{
    auto *cell = qobject_cast<ZRCategoryCellView *>(view);
    if (!cell || !item)
        return;
    if (cell->nameField)
        cell->nameField->setText(item->Name);
    if (cell->descField) {
        cell->descField->setText(item->desc);
        cell->descField->setToolTip(zrPlainToolTip(item->desc));
    }
    // The value is left blank in this list; the loan corner, thumbnail and tags are filled by the
    // shared helper below.
    if (cell->valueField)
        cell->valueField->clear();
    zritemcell::fillLoanThumbnailAndTags(cell, m_store, *item);
}

void ZROrganiserVC::refetchItems()
{
    // Remembered so that masterSelectionChanged can tell whether the items on show already belong
    // to the selected record.
    m_shownRecord = selectedRecord();
    // The list is exchanged before the table reloads, because the table's count and cells are read
    // from it. With no record selected it becomes empty.
    m_linkedItems = m_shownRecord ? itemsOfRecord(m_shownRecord) : QList<QV_InventoryItemPtr>();
    {
        const QSignalBlocker blocker(itemsTableView->selectionModel());
        itemsTableView->reloadData();
    }
    // The reload let go of the item row quietly: the item commands go off with it.
    disableItemSelectionCommands(true);
}

// Writes to row only when a record is found, so callers set it to -1 beforehand and can rely on
// that otherwise. The upper bound matters when the cached list has become shorter than the table's
// last selection.
ZROrganiserRecord ZROrganiserVC::selectedRecord(int *row) const
{
    const int selected = mainTableView->selectedRow();
    if (selected < 0 || selected >= m_masterRows.size())
        return nullptr;
    if (row)
        *row = selected;
    return m_masterRows.at(selected);
}

// Follows the same rule as selectedRecord: null with row untouched when there is no valid
// selection.
QV_InventoryItemPtr ZROrganiserVC::selectedInventoryItem(int *row) const
{
    const int selected = itemsTableView->selectedRow();
    if (selected < 0 || selected >= m_linkedItems.size())
        return nullptr;
    if (row)
        *row = selected;
    return m_linkedItems.at(selected);
}

// --- Selection and the connector ------------------------------------------------------------------

void ZROrganiserVC::masterSelectionChanged()
{
    const bool selected = selectedRecord() != nullptr;
    // Delete goes off once its record is gone: the keyboard that pressed it stays with the list.
    zrkeyboard::setEnabled(deleteButtonL, selected, mainTableView);
    zrkeyboard::setEnabled(editButtonL, selected, mainTableView);
    // Reloading the master ends here with the same record still selected, and its items need no
    // second fetch. With nothing selected the fetch runs each time and empties the list.
    if (selectedRecord() != m_shownRecord || !selected)
        refetchItems();
    if (selected) {
        doTheMasterDetailArrowLine();
    } else {
        // Only this branch takes the connector away; doTheMasterDetailArrowLine returns without
        // touching it when no record is selected.
        m_background->setRecordSelected(false);
        m_background->update();
    }
    disableItemSelectionCommands(true);
    // Called last, when the buttons, items and connector already match the selection, so a
    // subclass can read them in its override.
    masterSelectionDidChange();
}

void ZROrganiserVC::itemSelectionChanged()
{
    disableItemSelectionCommands(selectedInventoryItem() == nullptr);
}

// The hook receives the opposite of the argument: true when an item is selected.
void ZROrganiserVC::disableItemSelectionCommands(bool disable)
{
    jumpItemMenu->setEnabled(!disable);
    editItemMenu->setEnabled(!disable);
    valueHistoryMenu->setEnabled(!disable);
    itemSelectionDidChange(!disable);
}

void ZROrganiserVC::doTheMasterDetailArrowLine()
{
    int row = -1;
    if (!m_traits.hasDetailList || !selectedRecord(&row))
        return;
    // The row's top within the list's visible area, kept inside it so the connector pins at the
    // top or bottom edge while the row is scrolled out of sight.
    const QRect rowRect = mainTableView->visualRect(mainTableView->model()->index(row, 0));
    const int visible = mainTableView->viewport()->height();
    // With a list 400 high and rows of 50 the position stays between 0 and 350: a row scrolled to
    // -120 gives 0, one at 600 gives 350. The inner qMax keeps the upper limit from going below 0
    // in a very low list.
    const float position = float(qBound(0, rowRect.top(), qMax(0, visible - kMasterRowHeight)));
    m_background->setRecordSelected(true);
    m_background->setRecordPosition(position);
    m_background->update();
}

// --- Search and sort ------------------------------------------------------------------------------

void ZROrganiserVC::seachAction(const QString &text)
{
    // Set before the reload, which filters by it and also reads it to decide whether rows may be
    // dragged. It runs on each change of the text, including the clear button.
    m_incSearchText = text;
    reloadData();
}

void ZROrganiserVC::searchAllCheckboxHandler(bool on)
{
    m_searchAllIsON = on;
    storeSetting("_vcSearchAllKey", on);
    reloadData();
}

void ZROrganiserVC::sortOrderChangeHandler()
{
    // The member decides and the button follows it. setChecked emits no clicked signal, so this
    // handler does not start itself again.
    m_sortOrderAscending = !m_sortOrderAscending;
    sortOrderButton->setChecked(m_sortOrderAscending);
    storeSetting("_vcSortOrderKey", m_sortOrderAscending);
    reloadData();
}

void ZROrganiserVC::itemsSortOrderChangeHandler()
{
    m_itemListSortOrderAscending = !m_itemListSortOrderAscending;
    itemsSortOrderButton->setChecked(m_itemListSortOrderAscending);
    storeSetting("_vcItemsSortOrderKey", m_itemListSortOrderAscending);
    // The order of the items does not affect the master list, so its rows and selection are left
    // alone.
    refetchItems();
}

void ZROrganiserVC::storeSetting(const char *suffix, bool value) const
{
    QSettings settings;
    settings.setValue(settingsKey(suffix), value);
    // Written out at once, not at some later time chosen by QSettings.
    settings.sync();
}

// --- Reordering -----------------------------------------------------------------------------------

bool ZROrganiserVC::moveRecord(int, int)
{
    // Refuses the move, and rowsDropped then neither reloads nor saves. A screen that allows
    // reordering has to override this.
    return false;
}

void ZROrganiserVC::rowsDropped(const QList<int> &rows, int dropRow)
{
    // Checked again at the drop, because sort or search may have changed since dragging was
    // enabled. Only a single row can be moved.
    if (!reorderingActive() || rows.size() != 1)
        return;
    // The record is taken before the move, as its row number no longer applies afterwards.
    const ZROrganiserRecord moved = rows.first() < m_masterRows.size() ? m_masterRows.at(rows.first()) : nullptr;
    if (!moved || !moveRecord(rows.first(), dropRow))
        return;
    reloadMaster();
    // reloadMaster brings back the earlier selection, which need not be the dragged record; this
    // selects the one that was moved.
    selectRecord(moved);
    // The other lists hear of the new order only after a successful save. On a failure the message
    // appears at the list.
    saveAndReport(mainTableView, [] { ZRNotificationCenter::postNotification(ZRNotification::dataReFetched); });
}

// --- Edit and add ---------------------------------------------------------------------------------

void ZROrganiserVC::addNewObjectHandler(QWidget *sender)
{
    // A null record stands for a new one. It has no row to open beside, hence -1 and the Add
    // button as the fallback anchor.
    openRecordEditor(nullptr, sender ? sender : addButtonL, -1);
}

void ZROrganiserVC::objectEditHandler(QWidget *sender)
{
    int row = -1;
    // Without a selection nothing opens. A sender that is not an image button gives a null anchor,
    // so the popover is placed at the record's row.
    if (const ZROrganiserRecord record = selectedRecord(&row))
        openRecordEditor(record, qobject_cast<ZRImageButton *>(sender) ? sender : nullptr, row);
}

void ZROrganiserVC::openRecordEditor(const ZROrganiserRecord &record, QWidget *anchor, int row)
{
    // Asking again while an editor is open closes it and makes no second one. This holds for Add
    // and Edit alike, since they share the popover.
    if (KWTPopover::toggleOff(m_editObjectPopover))
        return;
    QWidget *editor = makeRecordEditor(record);
    if (!editor)
        return;
    // Null for a new record. objectDeleteNotifHandler compares it, through recordOfEditor, to see
    // whether the editor belongs to the deleted record.
    m_editedRecord = record;
    m_editObjectPopover = zrEditorPopover(editor, this);
    zrlisttable::showAtAnchorOrRow(m_editObjectPopover, anchor, mainTableView, row);
}

ZROrganiserRecord ZROrganiserVC::recordOfEditor(QWidget *) const
{
    return m_editedRecord;
}

void ZROrganiserVC::objectSaved()
{
    reloadMaster();
    disableItemSelectionCommands(true);
    // The notification does not say which editor sent it, so an open editor goes only if
    // editorHasSaved confirms its own save; otherwise it stays with what was typed.
    if (!m_editObjectPopover || editorHasSaved(m_editObjectPopover->contentViewController()))
        KWTPopover::release(m_editObjectPopover);
}

// --- Delete ---------------------------------------------------------------------------------------

void ZROrganiserVC::deleteButtonHandler(QWidget *sender)
{
    int row = -1;
    const ZROrganiserRecord record = selectedRecord(&row);
    if (!record)
        return;
    if (!zrAskToDelete(m_askDeletePopover, recordName(record)))
        return;
    // Set only when the question is really going to be shown. Closing the popover clears it again
    // through didCloseBlock.
    m_deleteItemObject = record;
    zrlisttable::showAtAnchorOrRow(m_askDeletePopover, qobject_cast<ZRImageButton *>(sender) ? sender : nullptr, mainTableView, row);
}

// Passing the delete button as sender puts the question at the button, not beside the row.
void ZROrganiserVC::deleteSelectionFromTableView(QAbstractItemView *table)
{
    // The Delete key deletes records of the master list only; items are deleted in the Items screen.
    if (table == mainTableView)
        deleteButtonHandler(deleteButtonL);
}

void ZROrganiserVC::objectDeleteNotifHandler()
{
    const ZROrganiserRecord record = m_deleteItemObject;
    if (!record)
        return; // another screen's confirmation
    // Cleared before the deletion, so a repeated notification finds nothing pending. The local
    // copy keeps the record at hand for the comparison with the open editor below.
    m_deleteItemObject.reset();
    deleteRecord(record);
    // Its editor, still open, would save into a record no list holds and report it done.
    if (m_editObjectPopover && recordOfEditor(m_editObjectPopover->contentViewController()) == record)
        KWTPopover::release(m_editObjectPopover);
    // The deleted record is no longer among the rows, so selectRecord finds nothing, clears the
    // selection and empties the item list.
    reloadMaster();
    disableItemSelectionCommands(true);
    m_askDeletePopover->close();
    // The record has left the data set and the list before the save starts. Other screens are told
    // only on success; a failure shows its message at the delete button.
    saveAndReport(deleteButtonL, [] { ZRNotificationCenter::postNotification(ZRNotification::dataReFetched); });
}

// --- Items of the detail list -----------------------------------------------------------------------

void ZROrganiserVC::inventoryItemEditHandler(QWidget *sender)
{
    int row = -1;
    const QV_InventoryItemPtr item = selectedInventoryItem(&row);
    if (!item)
        return;
    // A second request closes the open item editor, even if another item has been selected in the
    // meantime.
    if (KWTPopover::toggleOff(m_editItemPopover))
        return;
    // The item editor is reached through function hooks, not by its class. Without a make hook the
    // command does nothing.
    const InventoryViewController::ItemEditorHooks &hooks = InventoryViewController::itemEditorHooks();
    QWidget *editor = hooks.make ? hooks.make(m_store) : nullptr;
    if (!editor)
        return;
    m_editItemPopover = zrEditorPopover(editor, this);
    // The block may run when the editor has already been destroyed; the QPointer is null then and
    // the values are not set.
    QPointer<QWidget> content(editor);
    m_editItemPopover->willShowBlock = [content](KWTPopover *) {
        if (content && InventoryViewController::itemEditorHooks().setValues)
            InventoryViewController::itemEditorHooks().setValues(content);
    };
    // Set before the popover is shown, so the record is in place when willShowBlock asks the
    // editor to set its values.
    if (hooks.setAssetRecord)
        hooks.setAssetRecord(editor, item);
    zrlisttable::showAtAnchorOrRow(m_editItemPopover, sender != itemsTableView ? sender : nullptr, itemsTableView, row);
}

void ZROrganiserVC::inventoryItemSaved()
{
    KWTPopover::release(m_editItemPopover);
}

void ZROrganiserVC::inventoryItemDoubleClickHandler()
{
    // Only the ID travels with the notification, so the receiver has to look the item up itself.
    if (const QV_InventoryItemPtr item = selectedInventoryItem())
        ZRNotificationCenter::postNotification(ZRNotification::JumpToItem, item->ID);
}

void ZROrganiserVC::showAssetLogs(int row)
{
    // The menu passes -1 when no item row is selected, which ends here.
    if (!m_traits.offersValueHistory || row < 0 || row >= m_linkedItems.size())
        return;
    itemsTableView->selectRowAlone(row);
    const QV_InventoryItemPtr item = m_linkedItems.at(row);
    // Closes an open history whichever item it showed. The row has been selected by then, so the
    // selection moves even when nothing new opens.
    if (KWTPopover::toggleOff(m_categoryLogPopover))
        return;
    m_categoryLogPopover = ZRCategoryLogsController::newLogsPopover(m_store, item, this);
    zrlisttable::showAtAnchorOrRow(m_categoryLogPopover, nullptr, itemsTableView, row);
}

bool ZROrganiserVC::recordMatches(const ZROrganiserRecord &record, const QString &text, bool searchAll) const
{
    // Works on the two texts the subclass gives for a record. A screen needing another rule
    // overrides this method, as the packing screen does.
    return zrorganiser::matchesSearch(recordName(record), recordSearchText(record), text, searchAll);
}

void ZROrganiserVC::masterMenuWillOpen(bool hasRecord)
{
    editObjectMenu->setEnabled(hasRecord);
    deleteObjectMenu->setEnabled(hasRecord);
}

// --- Saving ---------------------------------------------------------------------------------------

void ZROrganiserVC::saveAndReport(QWidget *anchor, std::function<void()> then)
{
    // The answer may come after the anchor is gone, for instance a button destroyed in the
    // meantime. The message then falls back to the master list.
    QPointer<QWidget> anchorGuard(anchor);
    // Nothing that claims success on a failure: the message says what happened where it started.
    zrsave::saveThen(this, m_store, [this, anchorGuard](const QString &failure) {
        showMessage(anchorGuard ? anchorGuard.data() : mainTableView, failure);
    }, std::move(then));
}

void ZROrganiserVC::showMessage(QWidget *anchor, const QString &text)
{
    zrsave::showMessage(m_messagePopover, anchor, mainTableView, text);
}
