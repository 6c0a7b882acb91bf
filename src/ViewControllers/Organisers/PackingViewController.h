#pragma once
// The Packing List screen: the packing lists of the data set on the organiser frame, with the
// items of the selected list on the right. Items are added to the selected list through the item
// picker and removed from it in place; lists are added and edited in PackingEditControl.
//
// The search keeps the lists whose name contains the text (with search-all: or whose note does).
// The master list is sorted as a copy; the data set takes that order only when no save is
// writing it, so the order of the lists in the data file follows the last sort.

#include "Model/ZRM_ActivityRecords.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"
#include "ViewControllers/Organisers/ZRPackingItemPicker.h"

class QAction;
class QPushButton;

class PackingViewController : public ZROrganiserListVC<ZRM_PackingList>
{
    Q_OBJECT

public:
    explicit PackingViewController(ZRData &store, QWidget *parent = nullptr);

    QPushButton *addItemsBtn = nullptr;
    QPushButton *removeItemsBtn = nullptr;
    QAction *addItemsMenu = nullptr;
    QAction *removeItemsMenu = nullptr;

    KWTPopover *selectionPopover() const { return m_picker.popover(); }

    // Shows the item picker for the selected list beside `sender`; a second call closes it.
    void addItemsToPackingListClick(QWidget *sender);
    // Takes the selected item off the selected list (every entry of its ID).
    void removeItemFromPackingListClick();

protected:
    QList<ZROrganiserRecord> orderedRecords() override;
    bool recordMatches(const ZROrganiserRecord &record, const QString &text, bool searchAll) const override;
    QList<QV_InventoryItemPtr> itemsOfRecord(const ZROrganiserRecord &record) const override;
    void masterSelectionDidChange() override;
    void itemSelectionDidChange(bool hasItem) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void itemsChosen(const QList<GenericSelectionRecordPtr> &chosen);
    void placeItemButtons();

    ZRPackingItemPicker m_picker;
    RecordPtr m_pickerList; // the list the open picker adds to
};
