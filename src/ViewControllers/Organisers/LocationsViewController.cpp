/*
 * Sets up the shared organiser frame for asset locations: the traits give it cells, notifications,
 * texts and widgets, the constructor adds the data members and the editor, and the one override
 * supplies the text to search.
 */
#include "ViewControllers/Organisers/LocationsViewController.h"

#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRMasterDetailBgView.h"

#include <QStringList>

namespace {

ZROrganiserVC::Traits locationTraits()
{
    ZROrganiserVC::Traits traits;
    traits.className = QStringLiteral("LocationsViewController");
    traits.masterCellIdentifier = ZRLocCellView::cellIdentifier;
    traits.rowKind = ZRRowViewKind::ZRLocRowView;
    traits.saveNotification = ZRNotification::LocRecordSave;
    traits.deleteNotification = ZRNotification::LocDelete;
    traits.deleteTip = zrText("Delete selected location/partition");
    traits.addTip = zrText("Add a new location/partition");
    traits.editTip = zrText("Edit selected location/partition");
    // The location question has its texts of its own.
    traits.makeConfirm = [] { return new LocAskDeleteControl; };
    traits.makeBackground = [] { return new ZR_LocBgView; };
    traits.showsValues = true;
    traits.detailLeft = 475;
    return traits;
}

} // namespace

// Each item names its location in locationID, so that field is the link handed to the base; the
// packing screen passes nullptr there and overrides itemsOfRecord, as its lists hold the item IDs.
LocationsViewController::LocationsViewController(ZRData &store, QWidget *parent)
    : ZROrganiserListVC(store, locationTraits(), {&ZRM_Model::locationsArray, &QV_InventoryItem::locationID, &ZRData::deleteLocationRecord}, parent)
{
    useEditor<LocEditControl>(&LocEditControl::setLocationRecord);
    setCanSort(true);
    setCanReorder(false);
}

QString LocationsViewController::recordSearchText(const ZROrganiserRecord &record) const
{
    const RecordPtr location = recordOf(record);
    // The line break keeps the fields apart: "Shed" and "Oak Road" join as two lines, so "ShedOak"
    // does not occur in the result.
    return QStringList({location->desc, location->address}).join(QLatin1Char('\n'));
}
