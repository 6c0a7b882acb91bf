#pragma once
// Asking about a document or its file (deleting the record, deleting the file) in a confirmation
// popover, as the Items screen's documents tab and the album do.

#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"

#include <QString>

// Readies `popover` to ask about the document named `name`, its OK posting `notification`. While
// it shows, a second ask closes it instead and returns false.
inline bool zrAskAboutDocument(KWTPopover *popover, const QString &notification, const QString &name)
{
    if (popover->closeIfShown())
        return false;
    popover->setBehavior(KWTPopoverBehaviorTransient);
    popover->willShowBlock = [notification, name](KWTPopover *shown) {
        if (auto *ask = qobject_cast<KWTConfirmPopoverVC *>(shown->contentViewController()))
            ask->setPropertiesWithNotificationName(notification, name, {});
    };
    return true;
}
