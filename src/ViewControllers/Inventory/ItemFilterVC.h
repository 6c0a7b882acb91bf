#pragma once
// The item filter a screen embeds above its own list of items (the tags screen does, with the
// prefix "TagsSearch"): a search field, the on/off and clear buttons, and the filter box. It keeps
// its filters under its host's prefix and tells the host of every change; the host reads the IDs
// and the search text and narrows its own list.
//
// Embedding, in this order: make it, set `delegate`, set `ConfigPrefix`, add its view to the
// host's container. Its settings are read when it is first shown, after the prefix is set.

#include "ViewControllers/Inventory/ZRItemFilterBox.h"
#include "Views/ZRDelegateRef.h"

class ItemFilterVC;

// Every method is optional.
class ItemFilterDelegate
{
public:
    virtual ~ItemFilterDelegate() = default;
    // The search field changed; incSearchText holds its text.
    virtual void itemFilterIncrementalSearchChanged(ItemFilterVC *) {}
    // A pop-up or tag choice, or Clear: the IDs and the settings are up to date.
    virtual void itemFilterFilterChanged(ItemFilterVC *) {}
    // The box was opened or closed (isFilterBoxOn); its animation has just started.
    virtual void itemFilterVisibilityChanged(ItemFilterVC *) {}
};

class ItemFilterVC : public ZRItemFilterBox
{
    Q_OBJECT

public:
    // The height of the host's area: the bar alone, and the bar with the open box.
    static constexpr int kClosedAreaHeight = 29;
    static constexpr int kOpenAreaHeight = 105;

    explicit ItemFilterVC(ZRData &store, QWidget *parent = nullptr);

    void setDelegate(ItemFilterDelegate *delegate) { m_delegate.set(delegate); }
    ItemFilterDelegate *delegate() const { return m_delegate.get(); }

    // Reads the settings once the prefix is set and opens or closes the box to match; runs by
    // itself the first time the view is shown.
    void viewDidLoad();
    bool isViewLoaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent *event) override;
    void filtersChanged() override;
    void filtersCleared() override;
    void searchChanged() override;
    void visibilityChanged() override;

private:
    void layOut();

    ZRDelegateRef<ItemFilterDelegate> m_delegate;
    bool m_loaded = false;
};
