// The key tables of the export records: every property under the key of the same name.

#include "Model/ZRExportRecords.h"

namespace zrjson {

// The schema is a function-local static: it is built once, on the first call, and later calls
// return a reference to the same object.
template<>
const Schema<EInventoryItem> &schemaOf<EInventoryItem>()
{
    using R = EInventoryItem;
    // The chained result of the add calls is moved, not copied, into the static.
    static const Schema<R> schema = std::move(Schema<R>()
        .add("name", &R::name)
        .add("desc", &R::desc)
        .add("location", &R::location)
        .add("room", &R::room)
        .add("collection", &R::collection)
        .add("quantity", &R::quantity)
        .add("weight", &R::weight)
        .add("material", &R::material)
        .add("yearmade", &R::yearmade)
        .add("condition", &R::condition)
        .add("serial", &R::serial)
        .add("purchasedate", &R::purchasedate)
        .add("purchaseprice", &R::purchaseprice)
        .add("make", &R::make)
        .add("model", &R::model)
        .add("deprate", &R::deprate)
        .add("tags", &R::tags));
    return schema;
}

// Built once in the same way. The wrapper has the single key "items", whose list holds the
// EInventoryItem records described above.
template<>
const Schema<ExportInventoryItems> &schemaOf<ExportInventoryItems>()
{
    using R = ExportInventoryItems;
    static const Schema<R> schema = std::move(Schema<R>().add("items", &R::items));
    return schema;
}

} // namespace zrjson
