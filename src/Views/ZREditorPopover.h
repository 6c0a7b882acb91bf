#pragma once
// The popover editors and pickers show in: it takes the keyboard, is white, and only the program
// closes it, not Escape. It owns `content`.

#include "Views/KWTPopover.h"

inline KWTPopover *zrEditorPopover(QWidget *content, QObject *parent)
{
    auto *popover = new KWTPopover(content, parent);
    popover->setCanBecomeKey(true);
    popover->setFillColor(Qt::white);
    popover->setBehavior(KWTPopoverBehaviorApplicationDefined);
    return popover;
}
