#pragma once
// Declares the key table of every stored record class; ZRRecordSchemas.cpp defines them.

#include "Model/ZRJsonMapping.h"
#include "Model/ZRM_Model.h"

namespace zrjson {

// The keys most records open with: their ID, name and description.
template<class R>
void namedRecordKeys(Schema<R> &schema)
{
    schema.add("ID", &R::ID).add("name", &R::name).add("desc", &R::desc);
}

// The keys a record of an item opens with: its ID, the item's, its name and description.
template<class R>
void itemRecordKeys(Schema<R> &schema)
{
    schema.add("ID", &R::ID).add("item_id", &R::itemID).add("name", &R::name).add("desc", &R::desc);
}

// The keys of an item's details, as the data file and the phone's packet both list them.
template<class R>
void itemDetailKeys(Schema<R> &schema)
{
    using D = ZRItemDetails;
    schema.add("year_built", &D::yearBuilt)
        .add("make", &D::make)
        .add("model", &D::model)
        .add("condition", &D::condition)
        .add("war_issuer", &D::warrantyIssuer)
        .add("war_contract", &D::warrantyContract)
        .add("purchased_from", &D::purchasedFrom)
        .add("purchase_ts", &D::purchaseTS)
        .add("purchase_price", &D::purchasePrice)
        .add("is_depreciable", &D::isDepreciable)
        .add("depr_rate", &D::depreciationRate)
        .add("war_term", &D::warrantyTerm);
}

template<> const Schema<QV_InventoryItem> &schemaOf<QV_InventoryItem>();
template<> const Schema<ZRM_CategoryLog> &schemaOf<ZRM_CategoryLog>();
template<> const Schema<ZRM_ZRLog> &schemaOf<ZRM_ZRLog>();
template<> const Schema<ZRM_Tags> &schemaOf<ZRM_Tags>();
template<> const Schema<ZRM_Rooms> &schemaOf<ZRM_Rooms>();
template<> const Schema<ZRM_Collections> &schemaOf<ZRM_Collections>();
template<> const Schema<ZRMAssetLocation> &schemaOf<ZRMAssetLocation>();
template<> const Schema<ZRM_Contact> &schemaOf<ZRM_Contact>();
template<> const Schema<ZRM_InventoryDocument> &schemaOf<ZRM_InventoryDocument>();
template<> const Schema<ZRM_CategoryDocument> &schemaOf<ZRM_CategoryDocument>();
template<> const Schema<ZRM_Journal> &schemaOf<ZRM_Journal>();
template<> const Schema<ZRM_Event> &schemaOf<ZRM_Event>();
template<> const Schema<ZRM_Loan> &schemaOf<ZRM_Loan>();
template<> const Schema<ZRM_Trip> &schemaOf<ZRM_Trip>();
template<> const Schema<ZRM_PackingList> &schemaOf<ZRM_PackingList>();
template<> const Schema<ZRM_Model> &schemaOf<ZRM_Model>();
} // namespace zrjson
