// The phone's item message: any bytes decode to an item or are refused with a reason; an item
// that decodes writes back to a message that decodes to the same item, and as a stored item it
// can be written to the data file.

#include "FuzzSupport.h"

#include "Model/ImportModel.h"
#include "Model/QV_InventoryItem.h"
#include "Model/ZRData.h"
#include "Model/ZRJsonMapping.h"
#include "Model/ZRRecordSchemas.h"
#include "Sync/Formats/SYNC_Records.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kavlo::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kavlo::fuzz;
    static ZRData store(privateHome() + QStringLiteral("/phone"));

    QString reason;
    const auto item = ImportModel::openBackSyncFromData(bytes(data, size), &reason);
    if (!item) {
        if (reason.isEmpty())
            fail("a refused item message without a reason");
        return 0;
    }

    const QByteArray written = item->toJSON();
    const auto again = ImportModel::openBackSyncFromData(written, &reason);
    if (!again)
        fail("an item written back does not decode:", reason);
    // What the message held beyond a double's range is noted on the item, not written back.
    BACKSYNC_InventoryItem expected = *item;
    expected.unheldNumbers.clear();
    if (!(*again == expected))
        fail("an item written back decodes to another item:", QString::fromUtf8(written));

    const QV_InventoryItemPtr stored = store.newItemFromIOS(*item);
    try {
        (void)zrjson::toJson(*stored);
    } catch (const zrjson::WriteError &e) {
        fail("a received item cannot be stored:", QString::fromUtf8(e.what()));
    }
    return 0;
}
