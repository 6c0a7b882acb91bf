#pragma once
// A picker never closes its own popover: it posts "GenericSelectSelected" or "GenericSelectClosed"
// with itself as the object, and every screen that shows pickers hears both and acts only on its
// own picker. This has `owner` hear them until it is removed as an observer (or destroyed).

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"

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
