#pragma once
// The right-hand side of the Items screen: the detail panel above the tab view. The screen tells
// it which items its item table has selected; it fills the panel, reloads the tabs and reports
// the states the selection gives the screen's command buttons and loan menu items (by object
// name, to be put on the screen's controls with zrApplyControlStates).

#include "Model/ZRItemDetailTexts.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"

#include <QPointer>
#include <QWidget>

class ZRData;
class ZRItemDetailPanel;

class ZRItemDetailsView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRItemDetailsView(ZRData &store, QWidget *parent = nullptr);

    QPointer<ZRItemDetailPanel> detailPanel;
    QPointer<ZRItemTabsView> tabs;

    // The item table's selection changed: exactly one item fills the panel and shows its records;
    // none or several clear both (several still offer adding to a packing list).
    void setSelectedItems(const QList<QV_InventoryItemPtr> &items);
    QV_InventoryItemPtr selectedInventoryItem() const { return m_selected; }

    // The item editor saved `item` (none when the notification carried no item): it stays the
    // shown item and its records are reloaded.
    void reloadAssetCategory(const QV_InventoryItemPtr &item);
    // The data set changed: the journal, loan and event tabs reload (the documents keep theirs).
    void reloadData();

Q_SIGNALS:
    void controlStatesChanged(const ZRControlStates &states);
    void editItemRequested();
    void showAssetLogsRequested();

private:
    void publish(const ZRControlStates &states);

    QV_InventoryItemPtr m_selected;
};
