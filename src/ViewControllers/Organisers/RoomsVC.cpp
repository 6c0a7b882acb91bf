/*
 * Configures the organiser frame for rooms. roomTraits supplies the texts, notification names and
 * factories; the constructor adds the member pointers through which the frame reaches the records,
 * the items' reference to them and the deletion, and registers the editor with its record setter.
 */
#include "ViewControllers/Organisers/RoomsVC.h"

#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/ZRMasterDetailBgView.h"

namespace {

ZROrganiserVC::Traits roomTraits()
{
    ZROrganiserVC::Traits traits;
    traits.className = QStringLiteral("RoomsVC");
    traits.masterCellIdentifier = QStringLiteral("RoomCell");
    traits.rowKind = ZRRowViewKind::ZRRoomRowView;
    traits.saveNotification = ZRNotification::RoomsSave;
    traits.deleteNotification = ZRNotification::RoomsDelete;
    traits.deleteTip = zrText("Delete selected category");
    traits.addTip = zrText("Add a new category");
    traits.editTip = zrText("Edit selected category");
    // The frame puts the two texts below in place of this confirmation's own, because neither is
    // null.
    traits.makeConfirm = [] { return new KWTAskDeleteItemVC; };
    traits.confirmTitle = QStringLiteral("Confirm deleting selected category");
    traits.confirmDescription = QStringLiteral("Please confirm that you want to delete the selected category. "
                                               "Deleting this record will remove it from all assigned items!");
    traits.makeBackground = [] { return new RoomsBgView; };
    traits.detailLeft = 545;
    return traits;
}

} // namespace

RoomsVC::RoomsVC(ZRData &store, QWidget *parent)
    : ZROrganiserListVC(store, roomTraits(), {&ZRM_Model::rooms, &QV_InventoryItem::roomID, &ZRData::deleteRoom}, parent)
{
    // Registered in the constructor, so the editor is known before the first showing loads any
    // rows.
    useEditor<EditRoomsCtl>(&EditRoomsCtl::setObjectRecord);
}
