/*
 * Offers the items not yet shown in a popover and hands the chosen ones to a callback. toggle
 * builds the candidate list and opens the popover, and the picker's outcomes come back through the
 * two observers registered in the constructor. Both observers first check that the outcome belongs
 * to the popover held in m_popover.
 */
#include "ViewControllers/Organisers/ZRPackingItemPicker.h"

#include "Model/ZRData.h"
#include "Model/ZRText.h"
#include "Views/KWTPopover.h"
#include "Views/KWTPopoverGeometry.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRPickerOutcomes.h"
#include "Views/ZRPickerPopover.h"

ZRPackingItemPicker::ZRPackingItemPicker(const ZRData &store, QObject *parent) : QObject(parent), m_store(store)
{
    zrObservePickerOutcomes(this, &ZRPackingItemPicker::pickerSelected, &ZRPackingItemPicker::pickerClosed);
}

ZRPackingItemPicker::~ZRPackingItemPicker()
{
    KWTPopover::release(m_popover);
}

KWTPopover *ZRPackingItemPicker::popover() const
{
    return m_popover;
}

bool ZRPackingItemPicker::toggle(QWidget *anchor, const QSet<QString> &shownIDs)
{
    if (KWTPopover::toggleOff(m_popover))
        return false;
    QList<QV_InventoryItemPtr> candidates;
    // Without a data set the picker still opens, with no rows.
    if (m_store.appData)
        for (const QV_InventoryItemPtr &item : std::as_const(m_store.appData->assetscat))
            if (item && !shownIDs.contains(item->ID))
                candidates << item;
    ZRPickerSettings picker;
    picker.records = zritemcell::pickerRows(m_store, candidates);
    picker.unknownImageName = QStringLiteral("Empty");
    picker.multiSelect = true;
    picker.radius = 3;
    picker.title = zrText("Select items");
    picker.objectName = QStringLiteral("packingItemPicker");
    m_popover = zrPickerPopover(picker, this);
    m_popover->showRelativeToRect(QRectF(anchor->rect()), anchor, KWTPopoverEdgeRight);
    return true;
}

void ZRPackingItemPicker::close()
{
    KWTPopover::release(m_popover);
}

void ZRPackingItemPicker::pickerSelected(const QVariant &object)
{
    // Null means the outcome came from a picker other than the one in m_popover, and it is
    // ignored.
    GenericSelectionVC *picker = zrOwnPicker(object, m_popover);
    if (!picker)
        return;
    // Copied before close, because releasing the popover can take the picker and its selection
    // with it.
    const QList<GenericSelectionRecordPtr> records = picker->selectedRecords;
    close();
    if (chosen)
        chosen(records);
}

void ZRPackingItemPicker::pickerClosed(const QVariant &object)
{
    if (zrOwnPicker(object, m_popover))
        close();
}
