// Lookups by ID and name, inserts of new records, and the editors' duplicate-name tests.

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRStoreMatching.h"

using zrstore::firstWhere;
using zrstore::sameText;

namespace {

// A new record with a fresh ID at the end of its list; the first insert of a kind makes the list.
template<class R>
std::shared_ptr<R> appendNew(ZRM_Model *model, ZRRecordList<R> ZRM_Model::*list)
{
    auto record = std::make_shared<R>();
    record->ID = ZRData::GetUUID();
    // Without a model the record joins no list but is still returned, so callers can fill its
    // fields without a null test.
    if (model)
        (model->*list).append(record);
    return record;
}

// A new record with its name and description, for the kinds that keep both under those names.
template<class R>
std::shared_ptr<R> appendNamed(ZRM_Model *model, ZRRecordList<R> ZRM_Model::*list, const QString &name,
                               const QString &desc)
{
    auto record = appendNew(model, list);
    record->name = name;
    record->desc = desc;
    return record;
}

// An item's document and a legacy document take the same file fields when they are made.
template<class Document>
std::shared_ptr<Document> appendNewDocument(ZRM_Model *model, ZRRecordList<Document> ZRM_Model::*list,
                                            const QString &name, const QString &desc, const QString &path,
                                            const QString &thumbnail, const QDateTime &dateAdded)
{
    auto document = appendNamed(model, list, name, desc);
    document->path = path;
    document->thumbnail = thumbnail;
    document->dateAdded = dateAdded;
    return document;
}

// Whether the first match for `name` in `field` exists. A null model has no names and answers
// false. The field is a parameter because the kinds don't agree on it: an item keeps its name in
// `Name`, the others in `name`.
template<class R, class Field>
bool anyNamed(const ZRM_Model *model, ZRRecordList<R> ZRM_Model::*list, Field R::*field, const QString &name)
{
    return model && firstWhere(model->*list, field, name) != nullptr;
}

// Whether a record of the list has `text` in `field` and belongs to the item `itemID`.
template<class R>
bool anyOfItem(const ZRM_Model *model, ZRRecordList<R> ZRM_Model::*list, QString R::*field, const QString &text,
               const QString &itemID)
{
    if (!model)
        return false;
    // Both texts must match on the same record. With "Repair" stored for item A only, a test for
    // "Repair" and item B is false.
    for (const auto &record : model->*list)
        if (record && sameText(record.get()->*field, text) && sameText(record->itemID, itemID))
            return true;
    return false;
}

} // namespace

// --- Lookups -------------------------------------------------------------------------------------

void ZRData::indexItems(const ZRRecordList<QV_InventoryItem> &items) const
{
    // These four values mark the state of the list the positions are taken from, and
    // getInventoryFromID compares them before it trusts a position. The caller must hold
    // m_itemIndexMutex, since nothing is locked here.
    m_itemIndex.model = appData.get();
    m_itemIndex.items = items.constData();
    m_itemIndex.size = items.size();
    m_itemIndex.stamp = items.changeStamp();
    m_itemIndex.positions.clear();
    m_itemIndex.positions.reserve(items.size());
    // Null records and items without an ID get no entry. For the IDs A, B, A the index holds A at
    // 0 and B at 1, and the second A is passed over.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i] && !items[i]->ID.isNull())
            if (!m_itemIndex.positions.contains(items[i]->ID)) // the first of an ID, as a scan finds
                m_itemIndex.positions.insert(items[i]->ID, i);
}

// Finds an item by its position in an index instead of going through the list. The index is made
// on the first call and again when the list no longer matches the values noted by indexItems. The
// result is null for a null ID, an unknown ID or no model.
QV_InventoryItemPtr ZRData::getInventoryFromID(const QString &ID) const
{
    if (!appData || ID.isNull())
        return nullptr;
    const ZRRecordList<QV_InventoryItem> &items = appData->assetscat;
    // One lock spans the freshness test, the rebuild and the lookup, because this const method
    // changes an index that other callers share. Released between them, another thread could clear
    // the positions while this one reads them.
    QMutexLocker locker(&m_itemIndexMutex);
    // One difference is enough to index anew. An item added by insertNewAssetCategory makes the
    // size differ, so the next lookup finds it.
    if (m_itemIndex.model != appData.get() || m_itemIndex.items != items.constData()
        || m_itemIndex.size != items.size() || m_itemIndex.stamp != items.changeStamp())
        indexItems(items);
    // The first pass may meet an old position, the second uses a fresh one. If the index has A at
    // 3 but a sort moved it to 0, the item at 3 fails the ID test, the list is indexed, and the
    // second pass returns the item at 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto found = m_itemIndex.positions.constFind(ID);
        // No item was put in since the index was made: an ID it lacks is in no item.
        if (found == m_itemIndex.positions.cend())
            return nullptr;
        const qsizetype position = found.value();
        // Items moved or removed through the plain list type (a sort, a drag) leave positions
        // behind: index anew once.
        if (position < items.size() && items[position] && items[position]->ID == ID)
            return items[position];
        // This clears the positions that `found` points into, so the next pass has to look the ID
        // up again.
        indexItems(items);
    }
    return nullptr;
}

// A null string stands for an unknown item, and an item that has no name may look the same to the
// caller.
QString ZRData::getInventoryItemNameFromID(const QString &ID) const
{
    const auto item = getInventoryFromID(ID);
    return item ? item->Name : QString();
}

// No index is kept for rooms or the other kinds below: each call goes to the list through
// firstWhere. Without a model the answer is null.
ZRM_RoomsPtr ZRData::getRoomFromID(const QString &ID) const
{
    return appData ? firstWhere(appData->rooms, &ZRM_Rooms::ID, ID) : nullptr;
}

ZRM_CollectionsPtr ZRData::getCollectionFromID(const QString &ID) const
{
    return appData ? firstWhere(appData->collections, &ZRM_Collections::ID, ID) : nullptr;
}

ZRMAssetLocationPtr ZRData::getLocationFromID(const QString &ID) const
{
    return appData ? firstWhere(appData->locationsArray, &ZRMAssetLocation::ID, ID) : nullptr;
}

ZRM_TagsPtr ZRData::getTagFromID(const QString &ID) const
{
    return appData ? firstWhere(appData->tags, &ZRM_Tags::ID, ID) : nullptr;
}

// Heirs are looked up among the contacts, so `ID` is the ID of a contact record.
ZRM_ContactPtr ZRData::getHeirFromID(const QString &ID) const
{
    return appData ? firstWhere(appData->contacts, &ZRM_Contact::ID, ID) : nullptr;
}

ZRM_PackingListPtr ZRData::getPackingListInfo(const QString &ID) const
{
    return appData ? firstWhere(appData->packing, &ZRM_PackingList::ID, ID) : nullptr;
}

// Looks only in `documents`, the list insertNewInventoryDocument fills. Records made by
// insertNewDocument are in `documentsArray` and are not found here.
ZRM_InventoryDocumentPtr ZRData::getDocumentfromID(const QString &ID) const
{
    return appData ? firstWhere(appData->documents, &ZRM_InventoryDocument::ID, ID) : nullptr;
}

// The name is looked up among the items, and when several share it the first one's ID is returned.
// The item index is no help here, as its keys are IDs.
QString ZRData::getAssetCategoryIdFromCategoryName(const QString &name) const
{
    const auto item = appData ? firstWhere(appData->assetscat, &QV_InventoryItem::Name, name) : nullptr;
    return item ? item->ID : QString();
}

// The document with the ID `mainDocID` wins, and it is matched by that ID alone. If the list has
// no such document, the first one that belongs to `itemID` is taken, and if there is none of those
// either the result is null.
ZRM_InventoryDocumentPtr ZRData::getAnyOrMainDocumentForItemID(const QString &itemID, const QString &mainDocID) const
{
    if (!appData)
        return nullptr;
    if (auto main = firstWhere(appData->documents, &ZRM_InventoryDocument::ID, mainDocID))
        return main;
    return firstWhere(appData->documents, &ZRM_InventoryDocument::itemID, itemID);
}

// Gives the contact's ID, not a name, from the first open loan of the item. A null string means
// that no open loan was found, but an open loan whose `loanedToID` is still unset gives an empty
// answer too.
QString ZRData::loanedTo(const QString &itemID) const
{
    if (!appData)
        return QString();
    // A returned loan is history: the item is back, so it must not show as loaned. Read through a
    // const list: each item row asks, and a write access would draw the list a new change stamp.
    for (const auto &loan : std::as_const(appData->loans))
        if (loan && !loan->returned && sameText(loan->itemID, itemID))
            return loan->loanedToID;
    return QString();
}

ZRRecordList<ZRM_Loan> ZRData::getAllLoanedItems(bool overdueOnly) const
{
    ZRRecordList<ZRM_Loan> result;
    // The result keeps apart two kinds of empty. It stays null when the store has no loans list,
    // and is present but empty when there is a list and no loan in it qualifies.
    if (!appData || appData->loans.isNull())
        return result;
    result.makePresent();
    // Read once, so that all loans are measured against the same moment.
    const QDateTime now = ZRClock::now();
    for (const auto &loan : std::as_const(appData->loans)) {
        if (!loan || loan->returned)
            continue;
        // A loan without a set and valid return date is never overdue. The due moment itself
        // counts: a loan due at 10:00 is overdue at 10:00, one due at 10:01 is not.
        if (overdueOnly && !(loan->returnDateSet && loan->returnDate.isValid() && loan->returnDate <= now))
            continue;
        result.append(loan);
    }
    return result;
}

// Not const, because it writes `nextDate` into the stored events. The returned list holds the same
// records as the store, not copies.
QList<ZRM_EventPtr> ZRData::eventsWithNextDates()
{
    QList<ZRM_EventPtr> events;
    // This pointer keeps the model alive through the loop even if appData is given another one
    // meanwhile.
    const ZRM_ModelPtr model = appData;
    if (!model)
        return events;
    // Held for the whole loop, so two callers can't write the events' next dates at the same time.
    QMutexLocker locker(&m_eventsLock);
    for (const ZRM_EventPtr &event : std::as_const(model->events)) {
        if (!event)
            continue;
        event->nextDate = event->GetNextEventInstance();
        events.append(event);
    }
    return events;
}

// Items come in the order of the packing list's IDs. An ID without an item is left out, and an ID
// listed twice gives its item twice.
QList<QV_InventoryItemPtr> ZRData::itemsInPackingList(const QString &packingListID) const
{
    QList<QV_InventoryItemPtr> items;
    if (!appData || packingListID.isNull())
        return items;
    // The loop doesn't stop at the first match, so lists that share the ID all add their items.
    for (const auto &list : appData->packing) {
        if (!list || !sameText(list->ID, packingListID))
            continue;
        for (const QString &itemID : list->itemList)
            if (auto item = getInventoryFromID(itemID))
                items.append(item);
    }
    return items;
}

// Names follow the order of the stored tags, not of `tagIDs`. With Red (1) and Blue (2) stored,
// the IDs 2, 1 give "(Red,Blue)". Unknown IDs add nothing, and no match at all gives "()".
QString ZRData::getTagNames(const QList<QString> &tagIDs) const
{
    QStringList names;
    if (appData) {
        for (const auto &tag : appData->tags) {
            if (!tag)
                continue;
            for (const QString &ID : tagIDs)
                if (sameText(tag->ID, ID))
                    names.append(tag->name);
        }
    }
    return QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

// --- Inserts -------------------------------------------------------------------------------------

QV_InventoryItemPtr ZRData::insertNewAssetCategory(const QString &name, const QString &desc)
{
    // appendNamed doesn't fit here, as an item's name field is `Name`.
    auto item = appendNew(appData.get(), &ZRM_Model::assetscat);
    item->Name = name;
    item->desc = desc;
    return item;
}

// The returned pointer is the record the list holds, so later changes through it change the store.
ZRM_RoomsPtr ZRData::insertNewRoom(const QString &name, const QString &desc)
{
    return appendNamed(appData.get(), &ZRM_Model::rooms, name, desc);
}

ZRM_CollectionsPtr ZRData::insertNewCollection(const QString &name, const QString &desc)
{
    return appendNamed(appData.get(), &ZRM_Model::collections, name, desc);
}

ZRM_ContactPtr ZRData::insertNewContact(const QString &name, const QString &desc)
{
    auto contact = appendNew(appData.get(), &ZRM_Model::contacts);
    // A contact keeps the description in `notes`, which is why it is filled by hand and not by
    // appendNamed.
    contact->name = name;
    contact->notes = desc;
    return contact;
}

ZRMAssetLocationPtr ZRData::insertNewLocation(const QString &name, const QString &desc, const QString &address)
{
    auto location = appendNamed(appData.get(), &ZRM_Model::locationsArray, name, desc);
    location->address = address;
    return location;
}

ZRM_TagsPtr ZRData::insertNewTag(const QString &name, const QString &desc, const QString &colorName)
{
    auto tag = appendNamed(appData.get(), &ZRM_Model::tags, name, desc);
    // The text is stored as passed, with no test that it is a colour.
    tag->hexColorString = colorName;
    return tag;
}

ZRM_PackingListPtr ZRData::insertNewPackingList(const QString &name, const QString &desc)
{
    auto list = appendNew(appData.get(), &ZRM_Model::packing);
    list->name = name;
    list->note = desc;
    // A new packing list starts with a present, empty ID list rather than a null one.
    list->itemList = ZRTextList::emptyList();
    return list;
}

// `nextDate` is not set here; eventsWithNextDates works it out from the event when it is called.
ZRM_EventPtr ZRData::insertNewEvent(const QString &name, const QString &desc, const QDateTime &date,
                                    const QString &inventoryID)
{
    auto event = appendNamed(appData.get(), &ZRM_Model::events, name, desc);
    event->date = date;
    event->itemID = inventoryID;
    return event;
}

ZRM_JournalPtr ZRData::insertNewJournal(const QString &name, const QString &desc, const QDateTime &date,
                                        const QString &inventoryID, const ZRNumber &amount)
{
    auto journal = appendNamed(appData.get(), &ZRM_Model::journal, name, desc);
    journal->date = date;
    journal->itemID = inventoryID;
    journal->amount = amount;
    return journal;
}

// A loan takes neither name nor amount, so both arguments are ignored. Borrower and return date
// are not set either and have to be filled in on the returned record.
ZRM_LoanPtr ZRData::insertNewLoan(const QString & /*name*/, const QString &desc, const QDateTime &date,
                                  const QString &inventoryID, const ZRNumber & /*amount*/)
{
    auto loan = appendNew(appData.get(), &ZRM_Model::loans);
    loan->note = desc;
    loan->loanDate = date;
    loan->itemID = inventoryID;
    return loan;
}

// The item is not set here. Until `itemID` is filled in, getAnyOrMainDocumentForItemID can reach
// the document only by its own ID.
ZRM_InventoryDocumentPtr ZRData::insertNewInventoryDocument(const QString &name, const QString &desc,
                                                            const QString &path, const QString &thumbnail,
                                                            const QDateTime &dateAdded)
{
    return appendNewDocument(appData.get(), &ZRM_Model::documents, name, desc, path, thumbnail, dateAdded);
}

ZRM_CategoryDocumentPtr ZRData::insertNewDocument(const QString &name, const QString &desc, const QString &path,
                                                  const QString &thumbnail, const QDateTime &dateAdded)
{
    return appendNewDocument(appData.get(), &ZRM_Model::documentsArray, name, desc, path, thumbnail, dateAdded);
}

// --- Duplicate-name tests ------------------------------------------------------------------------

bool ZRData::haveTagWithName(const QString &name) const
{
    // The test takes no ID to leave out, so a stored tag that is being edited matches its own
    // name. The same holds for the tests below.
    return anyNamed(appData.get(), &ZRM_Model::tags, &ZRM_Tags::name, name);
}

bool ZRData::havePackingListWithName(const QString &name) const
{
    return anyNamed(appData.get(), &ZRM_Model::packing, &ZRM_PackingList::name, name);
}

bool ZRData::haveLocationWithName(const QString &name) const
{
    return anyNamed(appData.get(), &ZRM_Model::locationsArray, &ZRMAssetLocation::name, name);
}

bool ZRData::haveRoomWithName(const QString &name) const
{
    return anyNamed(appData.get(), &ZRM_Model::rooms, &ZRM_Rooms::name, name);
}

bool ZRData::haveContactWithName(const QString &name) const
{
    return anyNamed(appData.get(), &ZRM_Model::contacts, &ZRM_Contact::name, name);
}

bool ZRData::haveCollectionWithName(const QString &name) const
{
    return anyNamed(appData.get(), &ZRM_Model::collections, &ZRM_Collections::name, name);
}

bool ZRData::haveAssetCategoryWithName(const QString &name) const
{
    return anyNamed(appData.get(), &ZRM_Model::assetscat, &QV_InventoryItem::Name, name);
}

// Names are compared within one item, so two items may each have a journal entry of the same name.
bool ZRData::haveJournalWithName(const QString &name, const QString &inventoryID) const
{
    return anyOfItem(appData.get(), &ZRM_Model::journal, &ZRM_Journal::name, name, inventoryID);
}

// Returned loans count too, unlike in loanedTo: a loan the contact has already brought back still
// gives true.
bool ZRData::haveLoanWithUser(const QString &contactID, const QString &inventoryID) const
{
    return anyOfItem(appData.get(), &ZRM_Model::loans, &ZRM_Loan::loanedToID, contactID, inventoryID);
}
