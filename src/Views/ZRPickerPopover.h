#pragma once
// The one way a screen opens a GenericSelectionVC picker: in an editor popover, made ready in its
// will-show block from a small description, so every picker is set up the same way and in the same
// order (records, placeholder picture, mode, avatar shape, title, then reloadData).

#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"

#include <QList>
#include <QString>

#include <optional>

struct ZRPickerSettings
{
    QList<GenericSelectionRecordPtr> records;
    QString unknownImageName;         // see GenericSelectionVC::unknownImageName
    bool multiSelect = false;
    QString title;
    std::optional<float> radius;      // unset: the picker's own
    std::optional<float> borderWidth; // unset: the picker's own
    QString objectName;               // the picker's, for whoever looks it up
};

// Gives `picker` the settings and reloads it.
void zrSetUpPicker(GenericSelectionVC &picker, const ZRPickerSettings &settings);

// A new picker inside a new editor popover (owned by `parent`), set up from `settings` each time
// the popover is about to show. The caller keeps the popover and shows it.
KWTPopover *zrPickerPopover(const ZRPickerSettings &settings, QObject *parent);
