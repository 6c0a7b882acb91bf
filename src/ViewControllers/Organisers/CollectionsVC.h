#pragma once
// The Collections screen: the collections of the data set with the value of each, and the items
// of the selected one, on the organiser frame. Collections are added and edited in
// EditCollection; deleting one leaves its items' collectionID as it was.

#include "Model/ZRM_OrganiserRecords.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"

class CollectionsVC : public ZROrganiserListVC<ZRM_Collections>
{
    Q_OBJECT

public:
    explicit CollectionsVC(ZRData &store, QWidget *parent = nullptr);
};
