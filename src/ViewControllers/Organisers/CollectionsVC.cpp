/*
 * Sets up the organiser frame for collections: a traits object supplies the texts, cell kinds,
 * notifications and factories, and the constructor ties the frame to the collections in the store.
 * The behaviour itself comes from the list base class, as nothing is overridden here.
 */
#include "ViewControllers/Organisers/CollectionsVC.h"

#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRMasterDetailBgView.h"

namespace {

ZROrganiserVC::Traits collectionTraits()
{
    ZROrganiserVC::Traits traits;
    traits.className = QStringLiteral("CollectionsVC");
    traits.masterCellIdentifier = ZRCollectionCellView::cellIdentifier;
    traits.rowKind = ZRRowViewKind::ZRCollectionRowView;
    traits.saveNotification = ZRNotification::CollectionsSave;
    traits.deleteNotification = ZRNotification::CollectionsDelete;
    traits.deleteTip = zrText("Delete selected collection");
    traits.addTip = zrText("Add a new collection");
    traits.editTip = zrText("Edit selected collection");
    // A factory rather than a widget: each call makes a new popover, and none is built while the
    // traits are filled.
    traits.makeConfirm = [] { return new KWTAskDeleteItemVC; };
    traits.confirmTitle = QStringLiteral("Confirm deleting selected collection");
    traits.confirmDescription = QStringLiteral("Please confirm that you want to delete the selected collection. "
                                               "Deleting this record will remove it from all assigned items!");
    traits.makeBackground = [] { return new CollectionsBgView; };
    traits.showsValues = true;
    traits.detailLeft = 545;
    return traits;
}

} // namespace

// The three member pointers bind the frame to this record type: the model's list, the item field
// that holds a collection's ID, and the store's delete function.
CollectionsVC::CollectionsVC(ZRData &store, QWidget *parent)
    : ZROrganiserListVC(store, collectionTraits(), {&ZRM_Model::collections, &QV_InventoryItem::collectionID, &ZRData::deleteCollection}, parent)
{
    useEditor<EditCollection>(&EditCollection::setObjectRecord);
}
