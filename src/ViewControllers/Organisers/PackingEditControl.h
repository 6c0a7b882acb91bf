#pragma once
// The packing-list editor: name, note and the items on the list. Items are added through a
// multi-select item picker in a popover the editor owns, and removed from the editor's table; the
// save writes the list's items in the table's order, so IDs of items that are gone leave it.
// Items added to or removed from the list elsewhere (the packing-list screen) while the editor is
// open keep that change: the editor writes only what was changed in it, and giving up after a
// failed save takes back only that.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_ActivityRecords.h"
#include "ViewControllers/Organisers/ZRPackingItemPicker.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"
#include "Views/DXTableViewDelegate.h"

#include <QList>
#include <QSet>

class HoverTableView;
class KWTPopover;
class QAction;
class QPushButton;

class PackingEditControl : public ZRRecordEditor, public DXTableViewDelegate
{
    Q_OBJECT

public:
    explicit PackingEditControl(ZRData &store, QWidget *parent = nullptr);

    ZRM_PackingListPtr packingRecord; // none for a new list until Save makes it
    void setPackingRecord(const ZRM_PackingListPtr &list) { packingRecord = list; }

    // The items of the table, in its order.
    QList<QV_InventoryItemPtr> itemsArray;

    HoverTableView *itemsTableView = nullptr;
    QPushButton *addItemsBtn = nullptr;
    QPushButton *removeItemBtn = nullptr;
    QAction *removeItemMenuCommand = nullptr;
    KWTPopover *selectionPopover() const { return m_picker.popover(); }

    // Shows the item picker beside `sender`; a second call while it is shown closes it.
    void addItemsClick(QWidget *sender);
    // Removes the items of the selected rows (every entry of each).
    void removetemsClick();

    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;

protected:
    bool hasRecord() const override { return packingRecord != nullptr; }
    QString recordName() const override { return packingRecord->name; }
    QString recordDesc() const override { return packingRecord->note; }
    bool nameTaken(const QString &name) const override;
    void writeRecord(const QString &name, const QString &desc, const QString &address) override;
    void willFill() override;

private:
    static const Kind &packingKind();
    void itemsChosen(const QList<GenericSelectionRecordPtr> &chosen);
    void selectionChanged();

    ZRPackingItemPicker m_picker;
    // The IDs on the list when the table was filled, or in the table when a save last wrote it.
    QSet<QString> m_filledIDs;
};
