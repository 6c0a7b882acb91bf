#include "ViewControllers/Inventory/ZRTagPicker.h"

QList<GenericSelectionRecordPtr> zrTagPickerRecords(const ZRRecordList<ZRM_Tags> &tags,
                                                    const std::function<bool(const ZRM_Tags &)> &isChosen,
                                                    const std::function<QImage(const ZRM_Tags &)> &image)
{
    QList<GenericSelectionRecordPtr> records;
    for (const auto &tag : tags) {
        if (!tag)
            continue;
        auto record = std::make_shared<GenericSelectionRecord>();
        record->ID = tag->ID;
        record->name = tag->name;
        record->subtitle = tag->desc;
        record->obj = QVariant::fromValue(tag);
        record->isSelected = isChosen(*tag);
        record->image = image(*tag);
        records << record;
    }
    return records;
}

void zrSetUpTagPicker(GenericSelectionVC &picker, const QList<GenericSelectionRecordPtr> &records, const QString &title)
{
    picker.setSelectionRecords(records);
    picker.setUnknownImageName(QStringLiteral("Empty"));
    picker.setMultiSelect(true);
    picker.setRadius(0);
    picker.setBorderWidth(0);
    picker.setViewTitle(title);
    picker.reloadData();
}
