#pragma once
// Readying a confirmation popover to ask about deleting a record, as the lists of the Items
// screen, the dashboard and the album do. Asked again while it shows, it closes instead: the
// second click of the button that opened it.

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

// Readies `popover` to ask about deleting the record named `name`; false, and closed, while it
// shows.
inline bool zrAskToDelete(KWTPopover *popover, const QString &name)
{
    if (popover->closeIfShown())
        return false;
    popover->setBehavior(KWTPopoverBehaviorTransient);
    KWTConfirmPopoverVC::nameRecord(popover, name);
    return true;
}
