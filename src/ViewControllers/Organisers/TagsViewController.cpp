#include "ViewControllers/Organisers/TagsViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Organisers/TagEditControl.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRMasterDetailBgView.h"

#include <QResizeEvent>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>

namespace {

ZROrganiserVC::Traits tagTraits()
{
    ZROrganiserVC::Traits traits;
    traits.className = QStringLiteral("TagsViewController");
    traits.masterCellIdentifier = ZRTagCellView::cellIdentifier;
    traits.rowKind = ZRRowViewKind::ZRTagRowView;
    traits.saveNotification = ZRNotification::TagRecordSave;
    traits.deleteNotification = ZRNotification::TagDelete;
    traits.deleteTip = zrText("Delete selected tag");
    traits.addTip = zrText("Add a new tag");
    traits.editTip = zrText("Edit selected tag");
    traits.makeConfirm = [] { return new TagAskDeleteControl; };
    traits.makeBackground = [] { return new ZR_TagBgView; };
    traits.detailLeft = 545;
    traits.offersValueHistory = true;
    return traits;
}

} // namespace

TagsViewController::TagsViewController(ZRData &store, QWidget *parent)
    : ZROrganiserListVC(store, tagTraits(), {&ZRM_Model::tags, nullptr, &ZRData::deleteTagRecord}, parent)
{
    useEditor<TagEditControl>(&TagEditControl::setTagRecord);
    setCanSort(true);
    setCanReorder(false);

    // The filter reads its settings when it is first shown, so the prefix comes first.
    QWidget *detailColumn = itemsTableView->parentWidget();
    filterContainerView = new QWidget(detailColumn);
    filterContainerView->setObjectName(QStringLiteral("filterContainerView"));
    filterContainerView->setFixedHeight(ItemFilterVC::kClosedAreaHeight);
    filterVC = new ItemFilterVC(store);
    filterVC->setDelegate(this);
    filterVC->ConfigPrefix = ConfigPrefix;
    filterVC->setParent(filterContainerView);
    filterVC->letPopupsShrink(); // the item list's column is narrower than their texts
    loadFilters();
    connect(filterVC, &ZRItemFilterBox::filtersRebuilt, this, &TagsViewController::takeRebuiltFilters);
    // Made after the item list it stands above: Tab meets it between the sort order and the list.
    zrkeyboard::setTabOrder(itemsSortOrderButton, filterContainerView);
}

void TagsViewController::willReload()
{
    ZROrganiserListVC::willReload();
    // The box rebuilds its choices when it is shown. A record chosen in it that went while this
    // screen shows (a tag deleted here, a location gone with a restore) is on no item any more:
    // kept, it would hide every item of every tag behind a choice of a record that is gone, so
    // the box lets it go before the lists are rebuilt, and the reload under way shows the items
    // it lets through.
    if (!filterVC || !filterVC->isViewLoaded())
        return;
    if (!filterVC->choosesGoneRecord()) {
        // A tag chosen there and renamed or recoloured here shows its new name and colour.
        filterVC->refreshTagTokens();
        return;
    }
    {
        // The reload under way shows what the box now lets through: no second one.
        const QSignalBlocker quiet(filterVC);
        filterVC->setFilteringMenus();
    }
    takeFilterChoices();
}

// --- Tags -----------------------------------------------------------------------------------------

QList<ZROrganiserRecord> TagsViewController::orderedRecords()
{
    QList<ZROrganiserRecord> rows;
    if (!store().appData)
        return rows;
    for (const ZRM_TagsPtr &tag : zrtags::sortedTags(store().appData->tags, sortOrderAscending()))
        rows.append(tag);
    return rows;
}

void TagsViewController::fillMasterCell(QWidget *cell, const ZROrganiserRecord &record)
{
    ZROrganiserListVC::fillMasterCell(cell, record);
    auto *tagCell = qobject_cast<ZRTagCellView *>(cell);
    if (!tagCell || !tagCell->tagView)
        return;
    const QString image = zrtags::tagImageName(recordOf(record)->hexColorString);
    if (image.isEmpty())
        tagCell->tagView->clear();
    else
        tagCell->tagView->setImage(zrFilterImage(image));
}

// --- Items ----------------------------------------------------------------------------------------

QList<QV_InventoryItemPtr> TagsViewController::itemsOfRecord(const ZROrganiserRecord &record) const
{
    const QList<QV_InventoryItemPtr> tagged
        = zrtags::itemsWithTag(store().appData.get(), recordOf(record)->ID, itemListSortOrderAscending());
    return zrtags::filtered(store(), tagged, m_conditions);
}

void TagsViewController::loadFilters()
{
    const QSettings settings;
    auto read = [&settings](const QString &name) {
        const QVariant value = settings.value(ConfigPrefix + name);
        return value.isValid() ? value.toString() : QString();
    };
    m_conditions.locationID = read(ZRItemFilterKeys::filterLocationID);
    m_conditions.roomID = read(ZRItemFilterKeys::filterRoomID);
    m_conditions.collectionID = read(ZRItemFilterKeys::filterCollectionID);
    m_conditions.tagIDs = read(ZRItemFilterKeys::filterTagID);
    m_conditions.packingID = read(ZRItemFilterKeys::filterPackingID);
}

void TagsViewController::takeRebuiltFilters()
{
    if (takeFilterChoices())
        reloadData();
}

bool TagsViewController::takeFilterChoices()
{
    // The box offers only the records that exist: a stored choice of a location, category,
    // collection or packing list deleted since shows as "all", and narrows nothing either.
    zrtags::ItemConditions rebuilt = m_conditions;
    rebuilt.locationID = filterVC->filterLocationID;
    rebuilt.roomID = filterVC->filterRoomID;
    rebuilt.collectionID = filterVC->filterCollectionID;
    rebuilt.packingID = filterVC->filterPackingID;
    rebuilt.tagIDs = filterVC->filterTagID;
    if (rebuilt.locationID == m_conditions.locationID && rebuilt.roomID == m_conditions.roomID
        && rebuilt.collectionID == m_conditions.collectionID && rebuilt.packingID == m_conditions.packingID
        && rebuilt.tagIDs == m_conditions.tagIDs)
        return false;
    m_conditions = rebuilt;
    return true;
}

void TagsViewController::itemFilterFilterChanged(ItemFilterVC *)
{
    loadFilters();
    reloadData();
}

void TagsViewController::itemFilterIncrementalSearchChanged(ItemFilterVC *filter)
{
    m_conditions.searchText = filter->incSearchText;
    reloadData();
}

void TagsViewController::itemFilterVisibilityChanged(ItemFilterVC *filter)
{
    filterContainerView->setFixedHeight(filter->isFilterBoxOn ? ItemFilterVC::kOpenAreaHeight
                                                              : ItemFilterVC::kClosedAreaHeight);
    layoutFilter();
}

// --- Layout ---------------------------------------------------------------------------------------

void TagsViewController::resizeEvent(QResizeEvent *event)
{
    ZROrganiserListVC::resizeEvent(event);
    m_itemsArea = itemsTableView->geometry();
    layoutFilter();
}

void TagsViewController::layoutFilter()
{
    if (!filterContainerView || m_itemsArea.isNull())
        return;
    // The filter takes the top of the item list's place, its whole width (the open box's four
    // pop-ups need it), and the list moves down.
    const int filterHeight = filterContainerView->height();
    filterContainerView->setGeometry(m_itemsArea.x(), m_itemsArea.y(), m_itemsArea.width(), filterHeight);
    filterVC->setGeometry(filterContainerView->rect());
    const int listTop = m_itemsArea.y() + filterHeight + 6;
    itemsTableView->setGeometry(m_itemsArea.x(), listTop, m_itemsArea.width(),
                                qMax(0, m_itemsArea.bottom() + 1 - listTop));
    // The connector's arrow points at the list, as far below its top as on the other screens,
    // not at the filter above it.
    background()->setPanelOffset(ZRConnectorStyle::standard().panelOffset + float(listTop - m_itemsArea.y()));
    background()->update();
}
