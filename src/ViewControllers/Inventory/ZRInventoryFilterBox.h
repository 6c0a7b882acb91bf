#pragma once
// The filter box of the Items screen: the shared box under the screen's own (unprefixed) keys,
// with the item search field and the filter button that opens the item filter popover. Every
// choice posts "ItemFilterChangeEvent"; its handler stores the five filters and asks the screen
// to reload (reloadRequested), and the screen narrows its rows by the box's IDs and search text.
//
// The choices of the filter popover are applied to the box (its location, category, collection
// and a single tag; the packing-list choice stays), so they filter the list like the box's own.

#include "ViewControllers/Inventory/ItemFilter.h"
#include "ViewControllers/Inventory/ZRItemFilterBox.h"

class QBoxLayout;
class QPushButton;


class ZRInventoryFilterBox : public ZRItemFilterBox
{
    Q_OBJECT
    Q_PROPERTY(int itemsTableTop READ itemsTableTop WRITE setItemsTableTop NOTIFY itemsTableTopChanged)

public:
    // The item table's distance from the top of its area with the box closed and open.
    static constexpr int kTableTopClosed = 66;
    static constexpr int kTableTopOpen = 142;

    explicit ZRInventoryFilterBox(ZRData &store, QWidget *parent = nullptr);

    QPushButton *filterButton = nullptr;

    // Puts the search field, the filter button and the on/off and clear buttons into the
    // screen's header bar; the box itself goes between the header and the item table.
    void addBarControlsTo(QBoxLayout *bar);
    QPointer<KWTPopover> filterPopover;

    int itemsTableTop() const { return m_itemsTableTop; }
    void setItemsTableTop(int top);

    void showFilterBox(bool open, bool animate) override;

    // Observer of "ItemFilterChangeEvent": stores the five filters and asks for a reload.
    void filterChangeHandler();
    // Opens the item filter popover, or closes the one shown.
    void filterBtnHandler();

Q_SIGNALS:
    void reloadRequested();
    void itemsTableTopChanged(int top);

protected:
    void filtersChanged() override;
    void filtersCleared() override;
    void searchChanged() override;

private:
    void layOut();
    void applyPopoverChoice(ItemFilter *popover, ItemFilter::Choice choice);
    void springTableTop(int to, const QString &key);

    int m_itemsTableTop = kTableTopClosed;
};
