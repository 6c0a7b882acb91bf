#include "Model/QV_InventoryItem.h"

QV_InventoryItemEx::QV_InventoryItemEx(const QV_InventoryItem &item) : QV_InventoryItem(item)
{
    // The reports show no depreciation, so the wrapper leaves it out.
    isDepreciable = false;
    depreciationRate = ZRNumber();
}
