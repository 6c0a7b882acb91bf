#pragma once
// Puts control states (ZRItemDetailTexts.h) on the widgets and menu actions under `root` that
// carry the named object names. Names without a control are skipped.

#include "Model/ZRItemDetailTexts.h"

class QWidget;

void zrApplyControlStates(QWidget *root, const ZRControlStates &states);
