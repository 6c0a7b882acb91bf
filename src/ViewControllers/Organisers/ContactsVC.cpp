/*
 * Fits the organiser frame to contacts. The traits and the constructor bind texts, cells, list,
 * deletion and editor, while the overrides replace what differs for people: the sorted rows, the
 * searched text, the items shown and the photo in each row. The items come from the open loans,
 * not from a field of the item itself.
 */
#include "ViewControllers/Organisers/ContactsVC.h"

#include "Imaging/ZRContactPhoto.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRText.h"
#include "ViewControllers/Organisers/EditContact.h"
#include "Views/DXAvatarImageView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImages.h"
#include "Views/ZRMasterDetailBgView.h"

namespace {

// Unlike the collections, showsValues is not set here and keeps its default.
ZROrganiserVC::Traits contactTraits()
{
    ZROrganiserVC::Traits traits;
    traits.className = QStringLiteral("ContactsVC");
    traits.masterCellIdentifier = ZRContactCellView::cellIdentifier;
    traits.rowKind = ZRRowViewKind::ZRContactRowView;
    traits.saveNotification = ZRNotification::ContactsSave;
    traits.deleteNotification = ZRNotification::ContactsDelete;
    traits.deleteTip = zrText("Delete selected contact");
    traits.addTip = zrText("Add a new contact");
    traits.editTip = zrText("Edit selected contact");
    traits.makeConfirm = [] { return new KWTAskDeleteItemVC; };
    traits.confirmTitle = QStringLiteral("Confirm deleting selected contact");
    // The contact record alone goes: its loans and the items it inherits keep pointing at it.
    traits.confirmDescription = QStringLiteral(
        "Please confirm that you want to delete the selected contact. Its loans and the items it is heir to "
        "are kept and will no longer name a contact.");
    traits.makeBackground = [] { return new ContactsBgView; };
    traits.detailLeft = 545;
    return traits;
}

} // namespace

// The item field bound here is the heir, yet the item list does not follow it: itemsOfRecord below
// goes through the loans instead.
ContactsVC::ContactsVC(ZRData &store, QWidget *parent)
    : ZROrganiserListVC(store, contactTraits(), {&ZRM_Model::contacts, &QV_InventoryItem::heirID, &ZRData::deleteContact}, parent)
{
    useEditor<EditContact>(&EditContact::setObjectRecord);
}

// Null entries are left out, so sorting and the row code can read each contact. Without a list in
// the store the result is empty.
QList<ZROrganiserRecord> ContactsVC::orderedRecords()
{
    QList<RecordPtr> contacts;
    if (const List *list = storeList())
        for (const RecordPtr &contact : *list)
            if (contact)
                contacts.append(contact);
    zrorganiser::sortByName(contacts, sortOrderAscending());
    return QList<ZROrganiserRecord>(contacts.cbegin(), contacts.cend());
}

QString ContactsVC::recordSearchText(const ZROrganiserRecord &record) const
{
    const RecordPtr contact = recordOf(record);
    // The line break keeps the fields apart, so the end of one and the start of the next do not
    // run together into a false match.
    return QStringList({contact->notes, contact->email, contact->phone, contact->address}).join(QLatin1Char('\n'));
}

// Walks all loans and keeps those not returned whose borrower is this contact. With three loans to
// one person, one returned and two open for the same item, the result holds that item twice. A
// loan whose item is no longer found adds no row.
QList<QV_InventoryItemPtr> ContactsVC::itemsOfRecord(const ZROrganiserRecord &record) const
{
    QList<QV_InventoryItemPtr> items;
    const RecordPtr contact = recordOf(record);
    // A contact without an ID gets an empty list before its ID is compared with any loan.
    if (!store().appData || !contact || contact->ID.isNull())
        return items;
    // One row per open loan: an item lent twice to the same person shows twice.
    for (const auto &loan : store().appData->loans)
        if (loan && !loan->returned && zrstore::sameText(loan->loanedToID, contact->ID))
            if (const QV_InventoryItemPtr item = store().getInventoryFromID(loan->itemID))
                items.append(item);
    zrorganiser::sortByName(items, itemListSortOrderAscending(), &QV_InventoryItem::Name);
    return items;
}

// The base class fills the common parts first; the photo is added only when the cell is a contact
// cell that has a photo field.
void ContactsVC::fillMasterCell(QWidget *cell, const ZROrganiserRecord &record)
{
    ZROrganiserListVC<ZRM_Contact>::fillMasterCell(cell, record);
    auto *contactCell = qobject_cast<ZRContactCellView *>(cell);
    if (!contactCell || !contactCell->photoField)
        return;
    DXAvatarImageView *photo = contactCell->photoField;
    // The row's photo only shows the contact's picture, as the loan rows' photos do: a picture
    // dropped on it would light it up and be taken without changing the contact. The photo is
    // changed in the contact editor.
    photo->setAllowDrag(false);
    photo->setAllowDrop(false);
    // The old picture is cleared before the new one is set, so a cell filled again for another
    // contact does not keep the earlier photo.
    photo->setImage(QImage());
    const QImage picture = zrcontactphoto::decode(recordOf(record)->photo);
    photo->setAVImage(QImage(), true);
    // A photo that is missing or cannot be decoded comes out as a null image, and the placeholder
    // is shown instead.
    if (!picture.isNull())
        photo->setAVImage(picture, false);
    else
        photo->setAVImage(ZRImages::image(QStringLiteral("UnknownContact")), true);
    photo->setBorderWidth(2.0f);
    // The same half-transparent orange frame as around the photo in the contact editor; change
    // both together to keep them alike.
    photo->setBorderColor(QColor::fromRgbF(1.0f, 149.0f / 255.0f, 0.0f, 0.5f));
}
