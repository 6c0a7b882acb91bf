#pragma once
// How the Items screen opens the item editor (EditAssetCategoryViewController).

#include "ViewControllers/Inventory/InventoryViewController.h"

InventoryViewController::ItemEditorHooks zrItemEditorHooks();
