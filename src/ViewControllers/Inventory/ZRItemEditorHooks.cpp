/*
 * Supplies the callbacks through which the Items screen makes, fills and queries the item editor
 * while holding it as a plain QWidget.
 */
#include "ViewControllers/Inventory/ZRItemEditorHooks.h"

#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"

namespace {

EditAssetCategoryViewController *editorOf(QWidget *widget)
{
    // Null for a null pointer or another kind of widget; the callbacks then do nothing, or return
    // an empty ID.
    return qobject_cast<EditAssetCategoryViewController *>(widget);
}

} // namespace

InventoryViewController::ItemEditorHooks zrItemEditorHooks()
{
    InventoryViewController::ItemEditorHooks hooks;
    hooks.make = [](ZRData &store) { return new EditAssetCategoryViewController(store); };
    hooks.setAssetRecord = [](QWidget *widget, const QV_InventoryItemPtr &item) {
        if (auto *editor = editorOf(widget))
            editor->setAssetRecord(item);
    };
    hooks.setValues = [](QWidget *widget) {
        if (auto *editor = editorOf(widget))
            editor->setValues();
    };
    hooks.editedItemInventoryItemID = [](QWidget *widget) {
        auto *editor = editorOf(widget);
        return editor ? editor->editedItemInventoryItemID : QString();
    };
    return hooks;
}
