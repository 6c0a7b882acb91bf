#pragma once
// The Categories screen: the rooms of the data set (shown as categories) and the items of the
// selected one, on the organiser frame. Rooms are added and edited in EditRoomsCtl; deleting one
// leaves its items' roomID as it was, so they no longer show under any category.

#include "Model/ZRM_OrganiserRecords.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"

class RoomsVC : public ZROrganiserListVC<ZRM_Rooms>
{
    Q_OBJECT

public:
    explicit RoomsVC(ZRData &store, QWidget *parent = nullptr);
};
