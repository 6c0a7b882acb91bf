#include "ViewControllers/Organisers/PackingEditControl.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZROrganiserRows.h"
#include "Model/ZRText.h"
#include "Views/GenericSelectionVC.h"
#include "Views/HoverTableView.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRThumbnailCache.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Giving up the editor's change takes back what it wrote: the name and the note as they were.
void restoreNameAndNote(ZRM_PackingList &list, const ZRM_PackingList &kept)
{
    list.name = kept.name;
    list.note = kept.note;
}

// The items `now` on a list with the editor's change from `before` to `written` taken back (what
// it put on goes, what it took off comes back) and a change made elsewhere since (the Packing
// List screen adds and removes items while the editor stays open) kept.
ZRTextList itemsWithChangeTakenBack(const ZRTextList &before, const ZRTextList &written, const ZRTextList &now)
{
    const QSet<QString> wasOn(before.cbegin(), before.cend());
    const QSet<QString> wroteOn(written.cbegin(), written.cend());
    const QSet<QString> isOn(now.cbegin(), now.cend());
    ZRTextList items = ZRTextList::emptyList();
    // Put on elsewhere since: first, where the screen puts the items it adds.
    for (const QString &itemID : now)
        if (!wasOn.contains(itemID) && !wroteOn.contains(itemID))
            items.append(itemID);
    // Those on the list before, in their order, but for those taken off elsewhere since.
    for (const QString &itemID : before)
        if (isOn.contains(itemID) || !wroteOn.contains(itemID))
            items.append(itemID);
    if (items.isEmpty() && before.isNull())
        return ZRTextList();
    return items;
}

} // namespace

const ZRRecordEditor::Kind &PackingEditControl::packingKind()
{
    static const Kind kind{
        "Edit Packing List",
        "Add a new Packing List",
        "A Packing List name cannot be empty!",
        "A Packing List with the same name already exists!",
        ZRNotification::PListRecordSave,
        "tagNameCtl",
        "tagDescCtl",
        nullptr,
    };
    return kind;
}

PackingEditControl::PackingEditControl(ZRData &store, QWidget *parent)
    : ZRRecordEditor(store, packingKind(), parent), m_picker(store, nullptr)
{
    setObjectName(QStringLiteral("PackingEditControl"));
    setFixedWidth(420);
    zraccess::setPlaceholder(descCtl, zrText("Note"));

    itemsTableView = new HoverTableView(this);
    itemsTableView->setObjectName(QStringLiteral("itemsTableView"));
    itemsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    itemsTableView->setColumnIdentifiers({ZRCategoryCellView::cellIdentifier});
    itemsTableView->setRowHeight(56);
    itemsTableView->horizontalHeader()->setStretchLastSection(true);
    itemsTableView->horizontalHeader()->hide();
    itemsTableView->setMinimumHeight(240);
    itemsTableView->setDelegate(this);

    auto *itemButtons = new QHBoxLayout;
    addItemsBtn = new QPushButton(zrText("Add Items ..."), this);
    addItemsBtn->setObjectName(QStringLiteral("addItemsBtn"));
    removeItemBtn = new QPushButton(zrText("Remove"), this);
    removeItemBtn->setObjectName(QStringLiteral("removeItemBtn"));
    removeItemBtn->setEnabled(false);
    itemButtons->addWidget(addItemsBtn);
    itemButtons->addWidget(removeItemBtn);
    itemButtons->addStretch(1);

    auto *menu = new QMenu(this);
    removeItemMenuCommand = menu->addAction(zrText("Remove from Packing List"));
    removeItemMenuCommand->setEnabled(false);
    itemsTableView->setMenu(menu);

    // The table goes between the note and the error label.
    auto *root = static_cast<QVBoxLayout *>(layout());
    const int at = root->indexOf(errorLabel);
    root->insertWidget(at, itemsTableView, 1);
    root->insertLayout(at + 1, itemButtons);
    setMinimumHeight(440);
    // Tab walks the form top down: the footer was made before the items that stand above it.
    QWidget::setTabOrder(descCtl, itemsTableView);
    QWidget::setTabOrder(itemsTableView, addItemsBtn);
    QWidget::setTabOrder(addItemsBtn, removeItemBtn);
    footerLastInTabOrder(removeItemBtn);

    connect(addItemsBtn, &QPushButton::clicked, this, [this] { addItemsClick(addItemsBtn); });
    connect(removeItemBtn, &QPushButton::clicked, this, [this] { removetemsClick(); });
    connect(removeItemMenuCommand, &QAction::triggered, this, [this] { removetemsClick(); });
    connect(itemsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    m_picker.chosen = [this](const QList<GenericSelectionRecordPtr> &chosen) { itemsChosen(chosen); };
    // The rows' pictures are read off the GUI thread, as on the organiser screens.
    connect(&ZRThumbnailCache::shared(), &ZRThumbnailCache::thumbnailLoaded, this, [this](const QString &path) {
        zritemcell::showLateThumbnail(itemsTableView, path, &ZRCategoryCellView::thumbnailView);
    });
}

bool PackingEditControl::nameTaken(const QString &name) const
{
    return m_store.havePackingListWithName(name);
}

void PackingEditControl::writeRecord(const QString &name, const QString &desc, const QString &)
{
    const bool existed = packingRecord != nullptr;
    ZRM_PackingList &list = m_unsaved.recordForSave(
        packingRecord, &ZRM_Model::packing, [&] { return m_store.insertNewPackingList(name, desc); },
        &restoreNameAndNote);
    list.name = name;
    list.note = desc;
    // The table's order; IDs of items that are gone are not in the table and so leave the list.
    // An item of the table taken off the list elsewhere since the table was filled stays off, and
    // one put on it elsewhere since comes after the table's.
    const QSet<QString> onListNow(list.itemList.cbegin(), list.itemList.cend());
    ZRTextList ids = ZRTextList::emptyList();
    for (const QV_InventoryItemPtr &item : std::as_const(itemsArray))
        if (!m_filledIDs.contains(item->ID) || onListNow.contains(item->ID))
            ids.append(item->ID);
    const ZRTextList before = list.itemList;
    for (const QString &itemID : before)
        if (!m_filledIDs.contains(itemID) && !ids.contains(itemID) && m_store.getInventoryFromID(itemID))
            ids.append(itemID);
    list.itemList = ids;
    if (existed)
        m_unsaved.keep([record = packingRecord, before, ids] {
            record->itemList = itemsWithChangeTakenBack(before, ids, record->itemList);
        });
    // The list now follows the table: a save tried again after a failed one starts from here, so
    // an item taken off the table meanwhile is not taken for one put on the list elsewhere.
    m_filledIDs.clear();
    for (const QV_InventoryItemPtr &item : std::as_const(itemsArray))
        m_filledIDs.insert(item->ID);
}

void PackingEditControl::willFill()
{
    itemsArray.clear();
    m_filledIDs = QSet<QString>(packingRecord->itemList.cbegin(), packingRecord->itemList.cend());
    for (const QString &itemID : std::as_const(packingRecord->itemList))
        if (const QV_InventoryItemPtr item = m_store.getInventoryFromID(itemID))
            itemsArray.append(item);
    zrorganiser::sortByName(itemsArray, true, &QV_InventoryItem::Name);
    itemsTableView->reloadData();
    selectionChanged();
}

void PackingEditControl::addItemsClick(QWidget *sender)
{
    QSet<QString> shown;
    for (const QV_InventoryItemPtr &item : std::as_const(itemsArray))
        shown.insert(item->ID);
    m_picker.toggle(sender ? sender : itemsTableView, shown);
}

void PackingEditControl::itemsChosen(const QList<GenericSelectionRecordPtr> &chosen)
{
    if (chosen.isEmpty())
        return;
    for (const GenericSelectionRecordPtr &record : chosen)
        if (const QV_InventoryItemPtr item = m_store.getInventoryFromID(record->ID))
            itemsArray.append(item);
    itemsTableView->reloadData();
    selectionChanged();
}

void PackingEditControl::removetemsClick()
{
    const QModelIndexList rows = itemsTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QList<QV_InventoryItemPtr> gone;
    for (const QModelIndex &index : rows)
        if (index.row() >= 0 && index.row() < itemsArray.size())
            gone << itemsArray.at(index.row());
    for (const QV_InventoryItemPtr &item : std::as_const(gone))
        itemsArray.removeAll(item);
    itemsTableView->clearSelection();
    itemsTableView->reloadData();
    selectionChanged();
}

void PackingEditControl::selectionChanged()
{
    const bool any = itemsTableView->selectionModel() && itemsTableView->selectionModel()->hasSelection();
    // Remove goes off once its items are gone: the keyboard that pressed it stays with the items.
    zrkeyboard::setEnabled(removeItemBtn, any, itemsTableView);
    removeItemMenuCommand->setEnabled(any);
}

int PackingEditControl::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    return table == itemsTableView ? int(itemsArray.size()) : 0;
}

QWidget *PackingEditControl::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table != itemsTableView || table->columnIdentifier(column) != ZRCategoryCellView::cellIdentifier || row < 0
        || row >= itemsArray.size())
        return nullptr;
    auto *cell = qobject_cast<ZRCategoryCellView *>(table->makeViewWithIdentifier(ZRCategoryCellView::cellIdentifier));
    if (!cell)
        return cell;
    const QV_InventoryItemPtr &item = itemsArray.at(row);
    if (cell->nameField)
        cell->nameField->setText(item->Name);
    if (cell->descField)
        cell->descField->clear();
    if (cell->valueField)
        cell->valueField->clear();
    if (cell->loanTagView)
        cell->loanTagView->hide();
    zritemcell::showThumbnail(cell, cell->thumbnailView, zritemcell::thumbnailPath(m_store, *item));
    zritemcell::fillTagTokens(cell, m_store, *item);
    return cell;
}

std::optional<ZRRowViewKind> PackingEditControl::rowViewForRow(ZRViewBasedTableView *, int)
{
    return ZRRowViewKind::ZRCategoryRowView;
}
