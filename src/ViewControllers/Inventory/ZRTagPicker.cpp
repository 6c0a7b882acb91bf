#include "ViewControllers/Inventory/ZRTagPicker.h"

QList<GenericSelectionRecordPtr> zrTagPickerRecords(const ZRRecordList<ZRM_Tags> &tags,
                                                    const std::function<bool(const ZRM_Tags &)> &isChosen,
                                                    const std::function<QImage(const ZRM_Tags &)> &image)
{
    return zrSelectionRows(tags, &ZRM_Tags::name, &ZRM_Tags::desc, [&](const ZRM_TagsPtr &tag, GenericSelectionRecord &row) {
        row.obj = QVariant::fromValue(tag);
        row.isSelected = isChosen(*tag);
        row.image = image(*tag);
    });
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
