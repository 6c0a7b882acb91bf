// The item commands of the Items screen: edit, add, delete after a confirmation, and adding the
// selected items to packing lists; with the save behind the "Saving ..." veil that follows them.

#include "ViewControllers/Inventory/InventoryViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/ZRConfirmAsk.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRListTable.h"
#include "Views/ZRPickerOutcomes.h"
#include "Views/ZRPickerPopover.h"
#include "Views/ZRSaveFeedback.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QLabel>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Opens the item editor for an existing or a new item, deletes an item once the user agrees, and
// adds the selected items to packing lists. The editor is made through hooks, and its popover
// leaves the ID of the edited item in m_editedItemInventoryItemID when it closes. Deleting is
// split in two: the handler keeps the item in deleteInventoryItem and asks, and the notification
// handler deletes it. Deletions and packing list changes go through saveBehindOverlay, and other
// screens are notified only after the save has succeeded.
constexpr quint32 kMaxYEdge = 3;
constexpr quint32 kMaxXEdge = 2;

} // namespace

QRect InventoryViewController::anchorRectForRow(int row) const
{
    return tableViewA->visualRect(tableViewA->model()->index(row, 0));
}

// --- Edit and add -------------------------------------------------------------------------------------

KWTPopover *InventoryViewController::makeItemEditorPopover(const QV_InventoryItemPtr &item)
{
    // Each hook may be unset, so each is tested before its call. A null item asks for an editor
    // for a new item.
    const ItemEditorHooks &hooks = itemEditorHooks();
    QWidget *editor = hooks.make ? hooks.make(m_store) : nullptr;
    if (!editor)
        return nullptr; // no item editor in this build: the command opens nothing
    auto *popover = zrEditorPopover(editor, this);
    QPointer<QWidget> content(editor);
    QPointer<InventoryViewController> self(this);
    // Runs as the popover is about to show, by which time the record has been set further down;
    // the form can therefore take its values from it.
    popover->willShowBlock = [content](KWTPopover *) {
        if (content && itemEditorHooks().setValues)
            itemEditorHooks().setValues(content);
    };
    // Closing can happen while the screen or the editor is being destroyed, hence both weak
    // pointers. If the editor or its hook is gone, the remembered ID becomes empty instead of
    // keeping an old one.
    popover->didCloseBlock = [self, content](KWTPopover *) {
        if (self)
            self->m_editedItemInventoryItemID = content && itemEditorHooks().editedItemInventoryItemID
                                                    ? itemEditorHooks().editedItemInventoryItemID(content)
                                                    : QString();
    };
    if (hooks.setAssetRecord)
        hooks.setAssetRecord(editor, item);
    // Editing and adding share this field, so a press of either command closes a popover opened by
    // the other.
    m_editCategoryPopover = popover;
    return popover;
}

void InventoryViewController::inventoryItemEditHandler(QWidget *sender, bool isDoubleClick, bool fromView)
{
    int row = -1;
    const QV_InventoryItemPtr item = getSelectedInventoryItem(&row);
    if (!item)
        return;
    if (KWTPopover::toggleOff(m_editCategoryPopover))
        return;
    KWTPopover *popover = makeItemEditorPopover(item);
    if (!popover)
        return;
    // Only a single click from the view anchors at its sender; a null anchor means the row.
    // editButtonHandler passes false and true and so opens at editButton, while a double click
    // passes editButtonA as sender but still opens at its row.
    zrlisttable::showAtAnchorOrRow(popover, !isDoubleClick && fromView ? sender : nullptr, tableViewA, row);
}

void InventoryViewController::inventoryItemDoubleClickHandler(QObject *sender)
{
    if (sender != tableViewA)
        return;
    inventoryItemEditHandler(editButtonA, true, false);
}

void InventoryViewController::categoryEditClickHandler(QWidget *sender)
{
    inventoryItemEditHandler(sender, false, false);
}

void InventoryViewController::editButtonHandler()
{
    inventoryItemEditHandler(editButton, false, true);
}

void InventoryViewController::addNewInventoryItemHandler(QWidget *sender)
{
    if (KWTPopover::toggleOff(m_editCategoryPopover))
        return;
    KWTPopover *popover = makeItemEditorPopover(nullptr);
    if (!popover)
        return;
    popover->willCloseBlock = [](KWTPopover *) {};
    QWidget *anchor = sender ? sender : addButtonA;
    popover->showRelativeToRect(QRectF(anchor->rect()), anchor, kMaxYEdge);
}

// --- Delete -------------------------------------------------------------------------------------------

void InventoryViewController::deleteInventoryItemHandler(QObject *sender)
{
    // Cleared before the checks, so that leaving early cannot keep an item from an earlier
    // question pending.
    deleteInventoryItem = nullptr;
    int row = -1;
    const QV_InventoryItemPtr item = getSelectedInventoryItem(&row);
    if (!item)
        return;
    if (!zrAskToDelete(m_askDeletePopover, item->Name))
        return;
    if (auto *button = qobject_cast<ZRImageButton *>(sender))
        m_askDeletePopover->showRelativeToRect(QRectF(button->rect()), button, kMaxYEdge);
    else
        m_askDeletePopover->showRelativeToRect(QRectF(anchorRectForRow(row)), tableViewA->viewport(), kMaxYEdge);
    // Set after showing: a showing still fading out ends when the new one starts, and its close
    // forgets the pending item.
    deleteInventoryItem = item;
}

void InventoryViewController::inventoryItemDeleteNotifHandler()
{
    if (deleteInventoryItem) {
        {
            // The lock covers the deletion alone and is released before the details are cleared
            // and the rows reloaded.
            QMutexLocker events(&m_store.eventsLock());
            m_store.deleteInventoryItem(deleteInventoryItem);
        }
        clearInventoryDetails();
        if (m_store.appData) {
            // A delete that is not saved is taken back with the places the items had.
            std::vector<std::pair<QV_InventoryItemPtr, int>> places;
            // The sort orders have to be noted before numberInListOrder, which may overwrite them;
            // noted later, the undo would restore the new numbers. Null entries are left out here,
            // so the undo can use each item without a test.
            for (const auto &item : m_store.appData->assetscat)
                if (item)
                    places.emplace_back(item, item->sortOrder);
            ZRItemRowSource::numberInListOrder(m_store.appData->assetscat);
            m_store.keepDeleteUndo([places = std::move(places)] {
                for (const auto &[item, sortOrder] : places)
                    item->sortOrder = sortOrder;
            });
        }
        reloadItemRows();
    }
    deleteInventoryItem = nullptr;
    if (m_askDeletePopover)
        m_askDeletePopover->close();

    // The closure runs only after a good save. The remembered ID is emptied before dataReFetched
    // is posted, so its observers no longer find the ID of an item edited earlier.
    saveBehindOverlay(deleteButtonA, [this] {
        m_editedItemInventoryItemID = QString();
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
    });
}

// --- Packing lists ------------------------------------------------------------------------------------

void InventoryViewController::categoryAddToPackingListClickHandler()
{
    if (KWTPopover::toggleOff(m_packingSelectionPopover))
        return;
    ZRPickerSettings picker;
    // Without loaded data the picker still opens, with no rows.
    if (m_store.appData)
        picker.records = zrSelectionRows(m_store.appData->packing, &ZRM_PackingList::name, &ZRM_PackingList::note,
                                  [](const ZRM_PackingListPtr &list, GenericSelectionRecord &row) {
                                      // The row carries the packing list itself, and
                                      // genericSelectSelected takes it out again as the same type;
                                      // changing the type in one place only would make every
                                      // chosen row be skipped.
                                      row.obj = QVariant::fromValue(list);
                                  });
    picker.unknownImageName = QStringLiteral("Empty");
    picker.multiSelect = true;
    picker.borderWidth = 0;
    picker.radius = 3;
    picker.title = zrText("Packing Lists");
    picker.objectName = QStringLiteral("packingListPicker");
    m_packingSelectionPopover = zrPickerPopover(picker, this);
    m_packingSelectionPopover->showRelativeToRect(QRectF(addToPackingListButton->rect()), addToPackingListButton,
                                                  kMaxXEdge);
}

void InventoryViewController::genericSelectSelected(const QVariant &object)
{
    GenericSelectionVC *picker = zrOwnPicker(object, m_packingSelectionPopover);
    if (!picker)
        return; // another screen's picker, or the tag picker of the filter box

    QList<int> rows;
    if (tableViewA->selectionModel())
        for (const QModelIndex &index : tableViewA->selectionModel()->selectedRows())
            rows << index.row();
    // Selected rows come in no promised order. Sorted, rows 7, 2 and 4 are added as 2, 4, 7, so
    // the packing list follows the order of the table.
    std::sort(rows.begin(), rows.end());

    if (picker && !rows.isEmpty()) {
        bool added = false;
        for (const GenericSelectionRecordPtr &record : picker->selectedRecords) {
            const auto list = record ? record->obj.value<ZRM_PackingListPtr>() : nullptr;
            if (!list)
                continue;
            // Works on a copy, which is written back once after the loop over the rows.
            ZRTextList itemList = list->itemList;
            itemList.makePresent();
            // Looked up in a set, not along the list: all of a long list may be selected.
            QSet<QString> listed(itemList.begin(), itemList.end());
            for (int row : rows) {
                const QV_InventoryItemPtr item = getInventoryItemInRow(row);
                // IDs already listed are passed over, and each new one joins the set at once. With
                // A and B on the list and B and C selected, only C is appended.
                if (item && !listed.contains(item->ID)) {
                    listed.insert(item->ID);
                    itemList.append(item->ID);
                    added = true;
                }
            }
            list->itemList = itemList;
        }
        // One save serves all the chosen lists, and none is started when each item was already
        // listed.
        if (added) {
            saveBehindOverlay(addToPackingListButton, [this] {
                ZRNotificationCenter::postNotification(ZRNotification::PListRecordSave);
                m_editedItemInventoryItemID = QString();
                ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
                ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
            });
        }
    }
    // Comes last because the picker belongs to this popover and its selectedRecords are read
    // above. The popover goes even if nothing was added.
    if (m_packingSelectionPopover && m_packingSelectionPopover->isShown())
        KWTPopover::release(m_packingSelectionPopover);
}

void InventoryViewController::genericSelectClosed(const QVariant &object)
{
    // Closing the picker without a choice changes no list; a picker of another screen is left
    // alone.
    if (!zrOwnPicker(object, m_packingSelectionPopover))
        return;
    if (m_packingSelectionPopover->isShown())
        KWTPopover::release(m_packingSelectionPopover);
}

// --- Saving -------------------------------------------------------------------------------------------

void InventoryViewController::saveBehindOverlay(QWidget *anchor, std::function<void()> then)
{
    // The button may be gone by the time a save fails; the message then points at the items table
    // instead.
    QPointer<QWidget> anchorGuard(anchor);
    // A failed save claims nothing: the message says what happened, and no screen is told of a
    // change the data file does not hold.
    zrsave::saveThen(this, m_store, [this, anchorGuard](const QString &failure) {
        zrsave::showMessage(m_messagePopover, anchorGuard ? anchorGuard.data() : tableViewA, this, failure);
    }, std::move(then));
}
