/*
 * Arranges the search field, buttons and filter box inherited from ZRItemFilterBox, and forwards
 * that class's change hooks to a delegate, which may be absent. The stored filters are read once,
 * on the first show; later shows only refresh the menus.
 */
#include "ViewControllers/Inventory/ItemFilterVC.h"

#include "Model/ZRData.h"
#include "Views/DXHoverButton.h"
#include "Views/ZRKeyboardHome.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

ItemFilterVC::ItemFilterVC(ZRData &store, QWidget *parent) : ZRItemFilterBox(store, parent)
{
    setObjectName(QStringLiteral("ItemFilterVC"));
    layOut();
}

void ItemFilterVC::layOut()
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    bar->addWidget(searchField, 1);
    bar->addWidget(filterOnOffbtn);
    bar->addWidget(filterClearBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar sits in a widget of its own so that its height stays fixed while the box below opens
    // and closes.
    auto *barHost = new QWidget(this);
    barHost->setFixedHeight(kClosedAreaHeight);
    barHost->setLayout(bar);
    layout->addWidget(barHost);
    layout->addWidget(filterBox);
    layout->addStretch(1);
}

void ItemFilterVC::viewDidLoad()
{
    if (m_loaded)
        return;
    // Set before the work below, so a call that comes back here during it returns at once.
    m_loaded = true;
    readStoredFilters();
    // An unset filter is a null ID; one that is set is enough to open the box and show the clear
    // button.
    const bool anySet = !filterLocationID.isNull() || !filterRoomID.isNull() || !filterCollectionID.isNull()
        || !filterTagID.isNull() || !filterPackingID.isNull();
    zrkeyboard::setVisible(filterClearBtn, anySet, filterOnOffbtn);
    showFilterBox(anySet, false);
}

void ItemFilterVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and need no refresh.
    if (event->spontaneous())
        return;
    viewDidLoad();
    setFilteringMenus();
}

void ItemFilterVC::filtersChanged()
{
    // The button and the settings are brought up to date first, so the host can rely on both when
    // it is told.
    setClearButtonVisibility();
    storeFilters();
    if (ItemFilterDelegate *host = delegate())
        host->itemFilterFilterChanged(this);
}

void ItemFilterVC::filtersCleared()
{
    if (ItemFilterDelegate *host = delegate())
        host->itemFilterFilterChanged(this);
}

void ItemFilterVC::searchChanged()
{
    if (ItemFilterDelegate *host = delegate())
        host->itemFilterIncrementalSearchChanged(this);
}

void ItemFilterVC::visibilityChanged()
{
    if (ItemFilterDelegate *host = delegate())
        host->itemFilterVisibilityChanged(this);
}
