#include "ViewControllers/Organisers/PackingViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZROrganiserRows.h"
#include "Model/ZRText.h"
#include "ViewControllers/Organisers/PackingEditControl.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRMasterDetailBgView.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

ZROrganiserVC::Traits packingTraits()
{
    ZROrganiserVC::Traits traits;
    traits.className = QStringLiteral("PackingViewController");
    traits.masterCellIdentifier = PackingCellView::cellIdentifier;
    traits.rowKind = ZRRowViewKind::PackingRowView;
    traits.saveNotification = ZRNotification::PListRecordSave;
    traits.deleteNotification = ZRNotification::PListDelete;
    traits.deleteTip = zrText("Delete selected Packing List");
    traits.addTip = zrText("Add a new Packing List");
    traits.editTip = zrText("Edit selected Packing List");
    traits.makeConfirm = [] { return new PackingAskDeleteControl; };
    traits.makeBackground = [] { return new PackingBgView; };
    traits.detailLeft = 545;
    traits.offersValueHistory = true;
    return traits;
}

// After the items of a list changed and were saved: the screens that narrow their items to a
// packing list (the Tags screen's filter) show the list as it is now.
void announceItemsChanged()
{
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
}

} // namespace

PackingViewController::PackingViewController(ZRData &store, QWidget *parent)
    : ZROrganiserListVC(store, packingTraits(), {&ZRM_Model::packing, nullptr, &ZRData::deletePackingRecord}, parent),
      m_picker(store, nullptr)
{
    useEditor<PackingEditControl>(&PackingEditControl::setPackingRecord);
    setCanSort(true);
    setCanReorder(false);

    QWidget *column = detailColumn();
    addItemsBtn = new QPushButton(zrText("Add Items ..."), column);
    addItemsBtn->setObjectName(QStringLiteral("addItemsBtn"));
    addItemsBtn->setToolTip(zrText("Add items to the selected Packing List"));
    removeItemsBtn = new QPushButton(zrText("Remove"), column);
    removeItemsBtn->setObjectName(QStringLiteral("removeItemsBtn"));
    removeItemsBtn->setToolTip(zrText("Remove the selected item from the Packing List"));
    addItemsMenu = new QAction(zrText("Add Items ..."), this);
    removeItemsMenu = new QAction(zrText("Remove from Packing List"), this);
    itemsContextMenu->addSeparator();
    itemsContextMenu->addAction(addItemsMenu);
    itemsContextMenu->addAction(removeItemsMenu);
    for (QWidget *control : {static_cast<QWidget *>(addItemsBtn), static_cast<QWidget *>(removeItemsBtn)})
        control->setEnabled(false);
    // Tab meets the item commands as they stand, above the items and before their sort order.
    QWidget::setTabOrder(addItemsBtn, removeItemsBtn);
    QWidget::setTabOrder(removeItemsBtn, itemsSortOrderButton);
    QWidget::setTabOrder(itemsSortOrderButton, itemsTableView);
    addItemsMenu->setEnabled(false);
    removeItemsMenu->setEnabled(false);

    connect(addItemsBtn, &QPushButton::clicked, this, [this] { addItemsToPackingListClick(addItemsBtn); });
    connect(addItemsMenu, &QAction::triggered, this, [this] { addItemsToPackingListClick(itemsTableView); });
    connect(removeItemsBtn, &QPushButton::clicked, this, [this] { removeItemFromPackingListClick(); });
    connect(removeItemsMenu, &QAction::triggered, this, [this] { removeItemFromPackingListClick(); });

    m_picker.chosen = [this](const QList<GenericSelectionRecordPtr> &chosen) { itemsChosen(chosen); };
}

void PackingViewController::resizeEvent(QResizeEvent *event)
{
    ZROrganiserListVC<ZRM_PackingList>::resizeEvent(event);
    placeItemButtons();
}

void PackingViewController::placeItemButtons()
{
    const int right = itemsSortOrderButton->x() - 8;
    removeItemsBtn->adjustSize();
    addItemsBtn->adjustSize();
    removeItemsBtn->move(right - removeItemsBtn->width(), 32);
    addItemsBtn->move(removeItemsBtn->x() - 6 - addItemsBtn->width(), 32);
    itemsTitleLabel->resize(qMax(0, addItemsBtn->x() - itemsTitleLabel->x() - 6), itemsTitleLabel->height());
}

// --- Rows -------------------------------------------------------------------------------------

QList<ZROrganiserRecord> PackingViewController::orderedRecords()
{
    QList<ZROrganiserRecord> rows;
    List *list = storeList();
    if (!list)
        return rows;
    // Sorted as a copy: a worker (a report copying the data) may be reading the store's list right now.
    QList<RecordPtr> sorted = *list;
    sorted.removeAll(nullptr);
    zrorganiser::sortByName(sorted, sortOrderAscending());
    // The data file keeps the lists in the order last shown; the store takes it only while no
    // worker holds the store (otherwise at a later reload).
    const bool reordered = sorted.size() != list->size() || !std::equal(sorted.cbegin(), sorted.cend(), list->cbegin());
    if (reordered && store().storeLock().tryLock()) {
        List replacement = List::emptyList();
        replacement.append(sorted);
        *list = replacement;
        store().storeLock().unlock();
    }
    rows.reserve(sorted.size());
    for (const RecordPtr &record : std::as_const(sorted))
        rows.append(record);
    return rows;
}

bool PackingViewController::recordMatches(const ZROrganiserRecord &record, const QString &text, bool searchAll) const
{
    // The name contains the text; search-all also looks in the note.
    const RecordPtr list = recordOf(record);
    return zrorganiser::matchesSearch(list->name, searchAll ? list->note : QString(), text, true);
}

QList<QV_InventoryItemPtr> PackingViewController::itemsOfRecord(const ZROrganiserRecord &record) const
{
    QList<QV_InventoryItemPtr> items;
    for (const QString &itemID : std::as_const(recordOf(record)->itemList))
        if (const QV_InventoryItemPtr item = store().getInventoryFromID(itemID))
            items.append(item);
    zrorganiser::sortByName(items, itemListSortOrderAscending(), &QV_InventoryItem::Name);
    return items;
}

// --- Selection ----------------------------------------------------------------------------------

void PackingViewController::masterSelectionDidChange()
{
    const RecordPtr list = selectedObject();
    // A picker opened for another list would add its choice to the wrong one.
    if (m_picker.popover() && list != m_pickerList) {
        m_picker.close();
        m_pickerList.reset();
    }
    addItemsBtn->setEnabled(list != nullptr);
    addItemsMenu->setEnabled(list != nullptr);
}

void PackingViewController::itemSelectionDidChange(bool hasItem)
{
    // Remove goes off once its item is gone: the keyboard that pressed it stays with the items
    // rather than moving on to the next control (in the window, the sidebar).
    zrkeyboard::setEnabled(removeItemsBtn, hasItem, itemsTableView);
    removeItemsMenu->setEnabled(hasItem);
}

// --- Adding and removing items -------------------------------------------------------------------

void PackingViewController::addItemsToPackingListClick(QWidget *sender)
{
    const RecordPtr list = selectedObject();
    if (!list)
        return;
    QSet<QString> shown;
    for (const QV_InventoryItemPtr &item : linkedItems())
        shown.insert(item->ID);
    if (m_picker.toggle(sender ? sender : itemsTableView, shown))
        m_pickerList = list;
}

void PackingViewController::itemsChosen(const QList<GenericSelectionRecordPtr> &chosen)
{
    const RecordPtr list = m_pickerList;
    m_pickerList.reset();
    if (!list || chosen.isEmpty())
        return;
    // The chosen items first, in the order offered, then those already on the list; IDs of
    // items that are gone leave it.
    ZRTextList ids = ZRTextList::emptyList();
    for (const GenericSelectionRecordPtr &record : chosen)
        if (store().getInventoryFromID(record->ID))
            ids.append(record->ID);
    for (const QString &itemID : std::as_const(list->itemList))
        if (store().getInventoryFromID(itemID))
            ids.append(itemID);
    list->itemList = ids;
    reloadData();
    saveAndReport(addItemsBtn, announceItemsChanged);
}

void PackingViewController::removeItemFromPackingListClick()
{
    const RecordPtr list = selectedObject();
    const QV_InventoryItemPtr item = selectedInventoryItem();
    if (!list || !item)
        return;
    ZRTextList ids = list->itemList;
    ids.removeAll(item->ID);
    list->itemList = ids;
    reloadData();
    saveAndReport(removeItemsBtn, announceItemsChanged);
}
