// The key tables of every stored record: property, JSON key, in declaration order.

#include "Model/ZRRecordSchemas.h"

namespace zrjson {

// The table is built on the first call and shared by later ones; the language makes that first
// initialisation thread-safe. The returned reference stays valid for the rest of the run.
template<>
const Schema<QV_InventoryItem> &schemaOf<QV_InventoryItem>()
{
    using R = QV_InventoryItem;
    // add returns a reference to the temporary table, so std::move is what allows the static to
    // take its contents over instead of copying them. The twelve detail keys land between
    // "material" and "document_list", through members of ZRItemDetails. ID, name and description
    // are listed singly because the property is spelled Name here, while namedRecordKeys takes
    // R::name.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("ID", &R::ID)
        .add("name", &R::Name)
        .add("desc", &R::desc)
        .add("tags", &R::tags)
        .add("sort_order", &R::sortOrder)
        .add("location_id", &R::locationID)
        .add("room_id", &R::roomID)
        .add("collection_id", &R::collectionID)
        .add("serial_number", &R::serialNumber)
        .add("notes", &R::notes)
        .add("quantity", &R::quantity)
        .add("weight", &R::weight)
        .add("material", &R::material)
        .addKeys(itemDetailKeys<R>)
        .add("document_list", &R::documentList)
        .add("primary_doc_id", &R::PrimaryDocumentID)
        .add("heir_id", &R::heirID)
        .add("custom_a", &R::customA)
        .add("custom_b", &R::customB)
        .add("custom_c", &R::customC)
        .add("custom_d", &R::customD)
        .add("track_values", &R::trackValues)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// The ID under "cat" is that of an inventory item: the report's itemValue compares it with
// item.ID.
template<>
const Schema<ZRM_CategoryLog> &schemaOf<ZRM_CategoryLog>()
{
    using R = ZRM_CategoryLog;
    // The keys are the stored form and the member pointers the code's: a property can be renamed
    // freely, but a changed key no longer matches the files already written.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("cat", &R::categoryID)
        .add("year", &R::year)
        .add("month", &R::month)
        .add("value", &R::value)
        .add("exch", &R::exchangeRate)
        .add("fvalue", &R::foreignValue)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// "a_logs" holds the snapshot's ZRM_CategoryLog entries, which have their own table above.
template<>
const Schema<ZRM_ZRLog> &schemaOf<ZRM_ZRLog>()
{
    using R = ZRM_ZRLog;
    // The totals are stored under their own keys beside the entries, and nothing in this table
    // keeps the two in step.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("year", &R::year)
        .add("month", &R::month)
        .add("TS", &R::TS)
        .add("note", &R::note)
        .add("assets", &R::assets)
        .add("liabilities", &R::liabilities)
        .add("zr", &R::zr)
        .add("a_logs", &R::assetLogs)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// Apart from the colour, a tag has just the common ID, name and description. Items refer to it by
// ID in their own "tags" list.
template<>
const Schema<ZRM_Tags> &schemaOf<ZRM_Tags>()
{
    using R = ZRM_Tags;
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(namedRecordKeys<R>)
        .add("hexColorString", &R::hexColorString)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// Categories (rooms) and collections are kept in the user's order and carry the same keys.
template<class R>
Schema<R> orderedGroupSchema()
{
    // Returned by value, moved out of a temporary that ends with this statement; returning a
    // reference would leave it dangling.
    return std::move(Schema<R>()
        .addKeys(namedRecordKeys<R>)
        .add("sort_order", &R::sortOrder)
        .keepUnknownMembers(&R::unknownMembers));
}

// The helper builds a fresh table on each call, so the static here is what makes it a single
// shared one.
template<>
const Schema<ZRM_Rooms> &schemaOf<ZRM_Rooms>()
{
    static const Schema<ZRM_Rooms> schema = orderedGroupSchema<ZRM_Rooms>();
    return schema;
}

// Separate from the rooms' table although the keys are equal, because the member pointers belong
// to another class.
template<>
const Schema<ZRM_Collections> &schemaOf<ZRM_Collections>()
{
    static const Schema<ZRM_Collections> schema = orderedGroupSchema<ZRM_Collections>();
    return schema;
}

// Locations have no "sort_order" key, so they do not go through orderedGroupSchema.
template<>
const Schema<ZRMAssetLocation> &schemaOf<ZRMAssetLocation>()
{
    using R = ZRMAssetLocation;
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(namedRecordKeys<R>)
        .add("address", &R::address)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// This table has no "desc", which namedRecordKeys would add, so the ID and name are listed singly.
template<>
const Schema<ZRM_Contact> &schemaOf<ZRM_Contact>()
{
    using R = ZRM_Contact;
    static const Schema<R> schema = std::move(Schema<R>()
        .add("ID", &R::ID)
        .add("name", &R::name)
        .add("notes", &R::notes)
        .add("address", &R::address)
        .add("email", &R::email)
        .add("phone", &R::phone)
        .add("photo", &R::photo)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// "item_id" ties the document to its item; the report's DocumentIndex uses it to find an item's
// first document.
template<>
const Schema<ZRM_InventoryDocument> &schemaOf<ZRM_InventoryDocument>()
{
    using R = ZRM_InventoryDocument;
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(itemRecordKeys<R>)
        .add("path", &R::path)
        .add("thumbnail", &R::thumbnail)
        .add("date_added", &R::dateAdded)
        .add("type", &R::type)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// Unlike an item's document, this one has neither "item_id" nor "type", hence the shorter opening
// set of keys.
template<>
const Schema<ZRM_CategoryDocument> &schemaOf<ZRM_CategoryDocument>()
{
    using R = ZRM_CategoryDocument;
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(namedRecordKeys<R>)
        .add("path", &R::path)
        .add("thumbnail", &R::thumbnail)
        .add("date_added", &R::dateAdded)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// The keys run ID, item_id, name, desc, date, amount: those added by addKeys come first because it
// is called first.
template<>
const Schema<ZRM_Journal> &schemaOf<ZRM_Journal>()
{
    using R = ZRM_Journal;
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(itemRecordKeys<R>)
        .add("date", &R::date)
        .add("amount", &R::amount)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// nextDate is computed at run time and has no key: it is never written.
template<>
const Schema<ZRM_Event> &schemaOf<ZRM_Event>()
{
    using R = ZRM_Event;
    // "acked" and "create_notif" show that a key need not follow its property's name. A new
    // property needs a line here to be stored, as the absence of nextDate shows.
    static const Schema<R> schema = std::move(Schema<R>()
        .addKeys(itemRecordKeys<R>)
        .add("date", &R::date)
        .add("repeats", &R::repeats)
        .add("acked", &R::acked)
        .add("repeat_period", &R::repeatPeriod)
        .add("num_repeats", &R::numRepeats)
        .add("repeat_def_id", &R::repeatDefID)
        .add("create_notif", &R::createNotification)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// A loan refers to its item and also to the borrower under "loaned_to_id". It has "note" and no
// "desc", so itemRecordKeys does not fit.
template<>
const Schema<ZRM_Loan> &schemaOf<ZRM_Loan>()
{
    using R = ZRM_Loan;
    // The "returned" flag and the two counts are separate keys; the table derives none of them
    // from the others.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("ID", &R::ID)
        .add("item_id", &R::itemID)
        .add("loaned_to_id", &R::loanedToID)
        .add("name", &R::name)
        .add("note", &R::note)
        .add("loan_date", &R::loanDate)
        .add("return_date_set", &R::returnDateSet)
        .add("return_date", &R::returnDate)
        .add("returned", &R::returned)
        .add("num_loaned", &R::numItemsLoaned)
        .add("num_returned", &R::numItemsReturned)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// The text key is "note" here, in packing lists, loans and snapshots, but "notes" in items and
// contacts.
template<>
const Schema<ZRM_Trip> &schemaOf<ZRM_Trip>()
{
    using R = ZRM_Trip;
    static const Schema<R> schema = std::move(Schema<R>()
        .add("ID", &R::ID)
        .add("name", &R::name)
        .add("note", &R::note)
        .add("packing_list", &R::packingList)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// Packing lists are records of their own, listed by the model under "packing"; a trip has its
// "packing_list" key besides.
template<>
const Schema<ZRM_PackingList> &schemaOf<ZRM_PackingList>()
{
    using R = ZRM_PackingList;
    static const Schema<R> schema = std::move(Schema<R>()
        .add("ID", &R::ID)
        .add("name", &R::name)
        .add("note", &R::note)
        .add("item_list", &R::itemList)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

// Note the crossed names: item documents under "documentsarray", legacy ones under "documents".
template<>
const Schema<ZRM_Model> &schemaOf<ZRM_Model>()
{
    using R = ZRM_Model;
    // The root of the data file. "tags" holds the tag records here but IDs inside an item, and
    // "custom_a" to "custom_d" occur at both levels without clashing, since each table belongs to
    // its own JSON object. Code that walks R::documents, such as the report's DocumentIndex,
    // therefore sees what was stored under "documentsarray".
    static const Schema<R> schema = std::move(Schema<R>()
        .add("version", &R::version)
        .add("a_cat", &R::assetscat)
        .add("zr_logs", &R::zrLogArray)
        .add("tags", &R::tags)
        .add("rooms", &R::rooms)
        .add("collections", &R::collections)
        .add("locations", &R::locationsArray)
        .add("documents", &R::documentsArray)
        .add("journal", &R::journal)
        .add("events", &R::events)
        .add("documentsarray", &R::documents)
        .add("contacts", &R::contacts)
        .add("loans", &R::loans)
        .add("trips", &R::trips)
        .add("packing", &R::packing)
        .add("custom_a", &R::customA)
        .add("custom_b", &R::customB)
        .add("custom_c", &R::customC)
        .add("custom_d", &R::customD)
        .add("weight_unit", &R::weightUnit)
        .keepUnknownMembers(&R::unknownMembers));
    return schema;
}

} // namespace zrjson
