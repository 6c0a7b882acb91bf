#pragma once
// The tags as rows of the multiple-choice picker, and how that picker shows them; the item editor
// and the item filter box both let the user pick tags this way.
#include "Model/ZRM_OrganiserRecords.h"
#include "Views/GenericSelectionVC.h"
#include "Views/ZRPickerPopover.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

QList<GenericSelectionRecordPtr> zrTagPickerRecords(const ZRRecordList<ZRM_Tags> &tags,
                                                    const std::function<bool(const ZRM_Tags &)> &isChosen,
                                                    const std::function<QImage(const ZRM_Tags &)> &image);

// Multiple choice, square avatars without a border, the "Empty" picture for a tag without one.
ZRPickerSettings zrTagPickerSettings(const QList<GenericSelectionRecordPtr> &records, const QString &title);
