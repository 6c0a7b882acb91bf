/*
 * Turns the tags into picker rows and wraps such rows in the settings of a multiple-choice picker.
 * The caller decides through two callbacks which tags start ticked and which picture each one
 * shows.
 */
#include "ViewControllers/Inventory/ZRTagPicker.h"

QList<GenericSelectionRecordPtr> zrTagPickerRecords(const ZRRecordList<ZRM_Tags> &tags,
                                                    const std::function<bool(const ZRM_Tags &)> &isChosen,
                                                    const std::function<QImage(const ZRM_Tags &)> &image)
{
    return zrSelectionRows(tags, &ZRM_Tags::name, &ZRM_Tags::desc, [&](const ZRM_TagsPtr &tag, GenericSelectionRecord &row) {
        // The row carries the tag's shared record, so a picked row leads back to its tag without a
        // search by name.
        row.obj = QVariant::fromValue(tag);
        row.isSelected = isChosen(*tag);
        row.image = image(*tag);
    });
}

ZRPickerSettings zrTagPickerSettings(const QList<GenericSelectionRecordPtr> &records, const QString &title)
{
    ZRPickerSettings settings;
    settings.records = records;
    settings.unknownImageName = QStringLiteral("Empty");
    settings.multiSelect = true;
    settings.radius = 0;
    settings.borderWidth = 0;
    settings.title = title;
    return settings;
}
