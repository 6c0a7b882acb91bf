#pragma once
// The Tags screen: the tags of the data set with their colour images, and the items carrying the
// selected tag, narrowed by the embedded item filter (settings prefix "TagsSearch"). Tags are
// added and edited in TagEditControl; deleting one removes its ID from every item's `tags`.
//
// The tag list is a sorted copy: the data set's own `tags` keep their order, so a save running
// in the background never sees the list change under it.

#include "Model/ZRM_OrganiserRecords.h"
#include "Model/ZRTagItems.h"
#include "ViewControllers/Inventory/ItemFilterVC.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"

class TagsViewController : public ZROrganiserListVC<ZRM_Tags>, public ItemFilterDelegate
{
    Q_OBJECT

public:
    explicit TagsViewController(ZRData &store, QWidget *parent = nullptr);

    static inline const QString ConfigPrefix = QStringLiteral("TagsSearch");

    ItemFilterVC *filterVC = nullptr;
    QWidget *filterContainerView = nullptr; // holds the filter; 29 high closed, 105 open

    // The filter conditions, as last read from the settings and the filter's search field.
    const zrtags::ItemConditions &itemConditions() const { return m_conditions; }
    bool filtersOn() const { return m_conditions.filtersOn(); }
    // Reads the five filter settings under the prefix.
    void loadFilters();

    // ItemFilterDelegate
    void itemFilterFilterChanged(ItemFilterVC *filter) override;
    void itemFilterIncrementalSearchChanged(ItemFilterVC *filter) override;
    void itemFilterVisibilityChanged(ItemFilterVC *filter) override;

protected:
    QList<ZROrganiserRecord> orderedRecords() override;
    QList<QV_InventoryItemPtr> itemsOfRecord(const ZROrganiserRecord &record) const override;
    void fillMasterCell(QWidget *cell, const ZROrganiserRecord &record) override;
    void willReload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutFilter();
    // Takes the IDs the filter box kept when it rebuilt its choices from the settings, and shows
    // what they let through.
    void takeRebuiltFilters();
    // Takes the box's IDs; false when they narrow as before.
    bool takeFilterChoices();

    zrtags::ItemConditions m_conditions;
    QRect m_itemsArea; // the item list's place before the filter takes its top
};
