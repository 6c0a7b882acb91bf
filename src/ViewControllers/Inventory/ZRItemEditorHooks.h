#pragma once
// How the Items screen opens the item editor (EditAssetCategoryViewController).

#include "InventoryViewController.h"

InventoryViewController::ItemEditorHooks zrItemEditorHooks();
