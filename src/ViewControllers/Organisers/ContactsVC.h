#pragma once
// The Contacts screen: the contacts of the data set with their photos, and the items on loan,
// not yet returned, to the selected one (an item twice when it is lent twice), on the organiser
// frame. Contacts are added and edited in EditContact. Deleting a contact removes that record
// alone: loans and heirs keep its ID and then find no contact.

#include "Model/ZRM_OrganiserRecords.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"

class ContactsVC : public ZROrganiserListVC<ZRM_Contact>
{
    Q_OBJECT

public:
    explicit ContactsVC(ZRData &store, QWidget *parent = nullptr);

protected:
    // Sorted as a copy: the store's list may be written by a save running meanwhile.
    QList<ZROrganiserRecord> orderedRecords() override;
    // Search-all looks at what a person reads on a contact: notes, e-mail, phones and address.
    QString recordSearchText(const ZROrganiserRecord &record) const override;
    QList<QV_InventoryItemPtr> itemsOfRecord(const ZROrganiserRecord &record) const override;
    void fillMasterCell(QWidget *cell, const ZROrganiserRecord &record) override;
};
