/*
 * Puts a new picker into an editor popover and fills it only when the popover is about to show, so
 * each showing starts again from the same settings.
 */
#include "Views/ZRPickerPopover.h"

#include "Views/ZREditorPopover.h"

void zrSetUpPicker(GenericSelectionVC &picker, const ZRPickerSettings &settings)
{
    picker.setSelectionRecords(settings.records);
    picker.setUnknownImageName(settings.unknownImageName);
    picker.setMultiSelect(settings.multiSelect);
    if (settings.radius)
        picker.setRadius(*settings.radius);
    if (settings.borderWidth)
        picker.setBorderWidth(*settings.borderWidth);
    picker.setViewTitle(settings.title);
    picker.reloadData();
}

KWTPopover *zrPickerPopover(const ZRPickerSettings &settings, QObject *parent)
{
    auto *picker = new GenericSelectionVC;
    if (!settings.objectName.isEmpty())
        picker->setObjectName(settings.objectName);
    KWTPopover *popover = zrEditorPopover(picker, parent);
    // The block keeps its own copy of the settings, as it runs after this function has returned.
    // It asks the popover for its content and does nothing if that is no longer a picker.
    popover->willShowBlock = [settings](KWTPopover *shown) {
        if (auto *content = qobject_cast<GenericSelectionVC *>(shown->contentViewController()))
            zrSetUpPicker(*content, settings);
    };
    return popover;
}
