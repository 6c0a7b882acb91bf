#include "ViewControllers/Inventory/ZRItemDetailsView.h"

#include "ViewControllers/Inventory/ZRControlStatesApply.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"

#include <QVBoxLayout>

ZRItemDetailsView::ZRItemDetailsView(ZRData &store, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("itemDetails"));
    detailPanel = new ZRItemDetailPanel(store, this);
    tabs = new ZRItemTabsView(store, this);
    connect(detailPanel, &ZRItemDetailPanel::editButtonClicked, this, &ZRItemDetailsView::editItemRequested);
    connect(detailPanel, &ZRItemDetailPanel::showAssetLogsClicked, this, &ZRItemDetailsView::showAssetLogsRequested);
    connect(tabs, &ZRItemTabsView::controlStatesChanged, this, &ZRItemDetailsView::controlStatesChanged);

    // The panel takes the height its fields need, its texts wrapped at the width it has; the tabs
    // take the rest, and never less than their least height (ZRItemTabsView::minimumSizeHint): a
    // long description or note makes the details scroll rather than squeeze the tabs away.
    detailPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(detailPanel);
    layout->addWidget(tabs, 1);
}

void ZRItemDetailsView::publish(const ZRControlStates &states)
{
    zrApplyControlStates(this, states);
    emit controlStatesChanged(states);
}

void ZRItemDetailsView::setSelectedItems(const QList<QV_InventoryItemPtr> &items)
{
    m_selected = items.size() == 1 ? items.first() : nullptr;
    publish(zritemselection::forItemRows(int(items.size())));
    detailPanel->setSelectedInventoryItem(m_selected);
    // The tabs follow with their own states as their tables reload.
    tabs->setSelectedInventoryItem(m_selected);
}

void ZRItemDetailsView::reloadAssetCategory(const QV_InventoryItemPtr &item)
{
    m_selected = item;
    detailPanel->setSelectedInventoryItem(item);
    tabs->setSelectedInventoryItem(item);
    ZRControlStates loanMenu;
    for (const QString &name : zritemselection::loanMenuItems)
        loanMenu.enabled.insert(name, false);
    publish(loanMenu);
}

void ZRItemDetailsView::reloadData()
{
    tabs->reloadEvents();
    tabs->reloadLoans();
    tabs->reloadJournal();
}
