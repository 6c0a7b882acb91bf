#pragma once
// A picker never closes its own popover: it posts "GenericSelectSelected" or "GenericSelectClosed"
// with itself as the object, and every screen that shows pickers hears both and acts only on its
// own picker. This has `owner` hear them until it is removed as an observer (or destroyed).

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"

#include <QVariant>

template<class Owner>
void zrObservePickerOutcomes(Owner *owner, void (Owner::*selected)(const QVariant &), void (Owner::*closed)(const QVariant &))
{
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::GenericSelectSelected, owner,
                       [owner, selected](const QVariant &object) { (owner->*selected)(object); });
    center.addObserver(ZRNotification::GenericSelectClosed, owner,
                       [owner, closed](const QVariant &object) { (owner->*closed)(object); });
}

// The picker an outcome came from (`object`) when it is the one `popover` shows; null when it is
// another screen's picker, or when this screen shows none.
inline GenericSelectionVC *zrOwnPicker(const QVariant &object, const KWTPopover *popover)
{
    QObject *sender = object.value<QObject *>();
    if (!sender || !popover || sender != popover->contentViewController())
        return nullptr;
    return qobject_cast<GenericSelectionVC *>(sender);
}
