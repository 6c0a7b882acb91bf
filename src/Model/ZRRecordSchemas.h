#pragma once
// Declares the key table of every stored record class; ZRRecordSchemas.cpp defines them.

#include "Model/ZRJsonMapping.h"
#include "Model/ZRM_Model.h"

namespace zrjson {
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
