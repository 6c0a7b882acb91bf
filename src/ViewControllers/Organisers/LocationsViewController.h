#pragma once
// The Asset Locations screen: the locations of the data set with the value of each, and the items
// at the selected one, on the organiser frame. It sorts by name itself (locations have no order
// of their own). Locations are added and edited in LocEditControl; deleting one clears the
// location of its items.

#include "Model/ZRM_OrganiserRecords.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"

class LocationsViewController : public ZROrganiserListVC<ZRMAssetLocation>
{
    Q_OBJECT

public:
    explicit LocationsViewController(ZRData &store, QWidget *parent = nullptr);

protected:
    // "All fields" looks at the description and the address.
    QString recordSearchText(const ZROrganiserRecord &record) const override;
};
