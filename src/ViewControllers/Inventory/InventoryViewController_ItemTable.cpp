// The item table of the Items screen: its rows and cells, the selection its cells keep, the
// shared table operations of the five tables, drag reordering, the context menu, and the
// reloads after "dataReFetched" and a new item.

#include "ViewControllers/Inventory/InventoryViewController.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRItemTabRows.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRShownText.h"
#include "Model/ZRStoreMatching.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRBeep.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRThumbnailCache.h"

#include <QSettings>

namespace {

// "Make / Model", or whichever of the two is there.
QString makeAndModel(const QV_InventoryItem &item)
{
    if (!item.make.isEmpty() && !item.model.isEmpty())
        return QStringLiteral("%1 / %2").arg(item.make, item.model);
    if (!item.make.isEmpty())
        return item.make;
    if (!item.model.isEmpty())
        return item.model;
    return QString();
}


} // namespace

// --- Table operations of the item table -----------------------------------------------------------

int InventoryViewController::heightOfRow(const ZRViewBasedTableView *table) const
{
    if (!table)
        return 0;
    // The screen is the delegate of its item table alone; the tab tables have the tabs view.
    if (table == tableViewA)
        return 67;
    return 0;
}

std::optional<ZRRowViewKind> InventoryViewController::rowViewForRow(ZRViewBasedTableView *table, int)
{
    if (table == tableViewA)
        return ZRRowViewKind::ZRCategoryRowView;
    return std::nullopt;
}

int InventoryViewController::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    if (table != tableViewA)
        return 0; // the tab tables' rows come with their own records
    m_itemRows.sortInventoryBy = sortInventoryBy;
    m_itemRows.itemsSortOrderAscending = itemsSortOrderAscending;
    return m_itemRows.rebuild();
}

QWidget *InventoryViewController::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table != tableViewA || table->columnIdentifier(column) != ZRCategoryCellView::cellIdentifier)
        return nullptr;
    if (!m_store.appData || m_store.appData->assetscat.isNull())
        return nullptr;
    const QV_InventoryItemPtr item = m_itemRows.itemAt(row);
    if (!item)
        return nullptr;
    QWidget *cell = table->makeViewWithIdentifier(ZRCategoryCellView::cellIdentifier);
    if (!cell)
        return nullptr;
    keepSelectionForCell(item, row);
    fillItemCell(cell, item, row);
    return cell;
}

void InventoryViewController::keepSelectionForCell(const QV_InventoryItemPtr &item, int row)
{
    if (row == 0 && !selectedInventoryItem && m_editedItemInventoryItemID.isNull()) {
        selectedInventoryItem = item;
        setInventoryDetails();
        tableViewA->selectRowAlone(0);
    } else if (!m_editedItemInventoryItemID.isNull()) {
        if (m_editedItemInventoryItemID == item->ID) {
            selectedInventoryItem = item;
            setInventoryDetails();
            tableViewA->selectRowAlone(row);
            rowToAnimateTo = row;
        }
    } else if (selectedInventoryItem == item) {
        setInventoryDetails();
        tableViewA->selectRowAlone(row);
        rowToAnimateTo = row;
    }
}

void InventoryViewController::fillItemCell(QWidget *view, const QV_InventoryItemPtr &item, int)
{
    auto *cell = qobject_cast<ZRCategoryCellView *>(view);
    if (!cell)
        return;
    if (cell->nameField)
        cell->nameField->setText(zrstring::shownInLine(item->Name));
    if (cell->descField) {
        cell->descField->setText(zrstring::shownInLine(makeAndModel(*item)));
        cell->descField->setToolTip(zrPlainToolTip(item->desc));
    }
    if (cell->valueField) {
        if (sortInventoryBy != ZRItemRowSource::SortByPurchaseDate)
            cell->valueField->setText(ZRCurrencyFormatter::currencyFormattedString(item->purchasePrice.toDouble(), false));
        else
            cell->valueField->setText(zrtabtexts::shortDate(item->purchaseTS));
    }

    zritemcell::fillLoanThumbnailAndTags(cell, m_store, *item);
}

void InventoryViewController::showThumbnail(const QString &path)
{
    zritemcell::showLateThumbnail(tableViewA, path, &ZRCategoryCellView::thumbnailView);
}

// --- Keys, context menu -----------------------------------------------------------------------------

void InventoryViewController::deleteSelectionFromTableView(QAbstractItemView *table)
{
    if (table == tableViewA) {
        // Several rows selected are no one item to delete (the delete command is off): the key
        // is refused as with none, not taken for the top row alone.
        if (tableViewA->selectionModel() && tableViewA->selectionModel()->selectedRows().size() > 1) {
            zrBeep();
            return;
        }
        deleteInventoryItemHandler(deleteButtonA);
    }
    // The tab tables' delete commands come with their records' commands.
}

int InventoryViewController::menuItemRow() const
{
    return m_menuItemID.isNull() ? tableViewA->clickedRow() : m_itemRows.rowOfItemID(m_menuItemID);
}

void InventoryViewController::editAssetCategory()
{
    const int row = menuItemRow();
    if (row < 0)
        return;
    tableViewA->selectRowAlone(row);
    inventoryItemEditHandler(editButtonA, false, false);
}

void InventoryViewController::deleteAssetCategory()
{
    const int row = menuItemRow();
    if (row < 0)
        return;
    tableViewA->selectRowAlone(row);
    deleteInventoryItemHandler(deleteButtonA);
}

void InventoryViewController::editInventoryItemMenuHandler()
{
    inventoryItemEditHandler(editButtonA, false, false);
}

// --- Drag reordering --------------------------------------------------------------------------------

void InventoryViewController::acceptDrop(const QList<int> &rows, int dropRow)
{
    if (rows.isEmpty())
        return;
    // Rows are rows of the list shown, narrowed or not: the row source maps them to the items.
    // The list may have been reloaded during the drag (a phone's sync), so the dragged item is
    // moved from where it now stands, and nothing moves when it is no longer shown.
    const int fromRow = m_draggedItemID.isNull() ? rows.first() : m_itemRows.rowOfItemID(m_draggedItemID);
    if (fromRow < 0 || !m_itemRows.moveRow(fromRow, dropRow))
        return;
    reloadItemTable();
    tableViewA->clearSelection();
    disableLoanMenuCommands(true);
    saveBehindOverlay(tableViewA, [] { ZRNotificationCenter::postNotification(ZRNotification::dataReFetched); });
}

// --- Reloads ------------------------------------------------------------------------------------------

void InventoryViewController::zrDataReFetchedHandler()
{
    // Records may have changed inside (a sync, a restore, a save of another screen): the item the
    // reload below selects again reads the lists whole.
    itemDetails->tabs->rows().forgetRecordIndexes();
    // Pictures may have been written anew under their old names: check them as rows come back.
    ZRThumbnailCache::shared().invalidateAll();
    // The records the filter box offers may have gone (a restore, Delete All): a choice of one
    // that went no longer narrows the list. The reload below shows what the box lets through.
    {
        const QSignalBlocker quiet(itemFilterBox);
        itemFilterBox->refreshFilteringMenus();
    }
    applyItemFilters();
    reloadData();
}

void InventoryViewController::takeSavedItem(const QVariant &object)
{
    if (m_editCategoryPopover)
        m_editCategoryPopover->close();
    selectedInventoryItem = nullptr;
    if (object.metaType() == QMetaType::fromType<QV_InventoryItemPtr>()) {
        if (const auto item = object.value<QV_InventoryItemPtr>()) {
            selectedInventoryItem = item;
            m_editedItemInventoryItemID = item->ID;
        }
    }
}

void InventoryViewController::reloadAssetCategory(const QVariant &object)
{
    takeSavedItem(object);
    // A change that took the item out of the list shown (a search or a filter no longer finds
    // it): the row the list selected in its place is what the details and the tabs show.
    const int row = selectedInventoryItem ? m_itemRows.rowOfItemID(selectedInventoryItem->ID) : -1;
    if (row < 0) {
        itemTableSelectionDidChange();
        disableLoanMenuCommands(true);
        return;
    }
    // Saved by another screen's editor, the item may not be the one whose row is selected: its
    // row is, so the row, the details and the tabs show the same item.
    tableViewA->selectRowAlone(row);
    reloadTabTable(documentListTable);
    reloadTabTable(eventsTable);
    reloadTabTable(journalTable);
    reloadTabTable(loanTable);
    disableLoanMenuCommands(true);
}

void InventoryViewController::addedNewInventoryItemNotifHandler(const QVariant &object)
{
    takeSavedItem(object);

    // The new item must show: every filter goes (the search text stays).
    QSettings settings;
    m_itemRows.clearFilters(settings);
    itemFilterBox->setFilteringMenus(); // shows the cleared filters

    int position = 0;
    if (m_store.appData) {
        auto &items = m_store.appData->assetscat;
        ZRItemRowSource::numberUnsortedItems(items);
        ZRItemRowSource::sortItems(items, sortInventoryBy, itemsSortOrderAscending);
        position = int(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i] && zrstore::sameText(items[i]->ID, m_editedItemInventoryItemID)) {
                position = int(i);
                break;
            }
        }
    }

    reloadItemRows();
    // The row of the new item in the rows shown (a search may still narrow them).
    const int shownRow = m_itemRows.rowOfItemID(m_editedItemInventoryItemID);
    const int target = shownRow >= 0 ? shownRow : qMin(position, tableViewA->numberOfRows() - 1);
    if (target >= 0)
        tableViewA->scrollTo(tableViewA->model()->index(target, 0));
    rowToAnimateTo = 0;

    reloadTabTable(documentListTable);
    reloadTabTable(eventsTable);
    reloadTabTable(journalTable);
    reloadTabTable(loanTable);
    disableLoanMenuCommands(true);
}
