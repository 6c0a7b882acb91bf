#pragma once
// The tags as rows of the multiple-choice picker, and the picker made ready to show them; the
// item editor and the item filter box both let the user pick tags this way.
#include "Model/ZRM_OrganiserRecords.h"
#include "Views/GenericSelectionVC.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

QList<GenericSelectionRecordPtr> zrTagPickerRecords(const ZRRecordList<ZRM_Tags> &tags,
                                                    const std::function<bool(const ZRM_Tags &)> &isChosen,
                                                    const std::function<QImage(const ZRM_Tags &)> &image);

// Multiple choice, square avatars without a border, the "Empty" picture for a tag without one.
void zrSetUpTagPicker(GenericSelectionVC &picker, const QList<GenericSelectionRecordPtr> &records,
                      const QString &title);
