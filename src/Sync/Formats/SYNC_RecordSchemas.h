#pragma once
// The key tables of the exchange records, and how their own value kinds go to and from JSON.

#include "Model/ZRJsonMapping.h"
#include "Sync/Formats/SYNC_Records.h"

namespace zrjson {

template<>
struct Codec<SYNC_Number>
{
    static void write(Writer &w, const SYNC_Number &v) { Codec<ZRNumber>::write(w, v); }
    static void read(SYNC_Number &v, const rapidjson::Value &j);
};

template<>
struct Codec<SYNC_ImageData>
{
    static void write(Writer &w, const SYNC_ImageData &v);
    static void read(SYNC_ImageData &v, const rapidjson::Value &j);
};

template<> const Schema<SYNC_Tags> &schemaOf<SYNC_Tags>();
template<> const Schema<SYNC_NamedRecord> &schemaOf<SYNC_NamedRecord>();
template<> const Schema<SYNC_InventoryDocument> &schemaOf<SYNC_InventoryDocument>();
template<> const Schema<SYNC_InventoryItem> &schemaOf<SYNC_InventoryItem>();
template<> const Schema<SYNC_Model> &schemaOf<SYNC_Model>();
template<> const Schema<BACKSYNC_InventoryPhoto> &schemaOf<BACKSYNC_InventoryPhoto>();
template<> const Schema<BACKSYNC_InventoryItem> &schemaOf<BACKSYNC_InventoryItem>();

} // namespace zrjson
