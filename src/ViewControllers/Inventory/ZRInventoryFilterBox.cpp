/*
 * Opens and closes the filter box above the item table, at once or with springs, and turns filter
 * changes into reload requests. A changed filter goes out as an event; the observer set up in the
 * constructor then updates the clear button, stores the filters and asks for the reload, while
 * searching and clearing ask for it directly. Choices made in the popover are copied into the same
 * filter rows and pop-ups that the box uses. The box's height and the table's top are animated
 * separately but have to be started together.
 */
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "Views/DXHoverButton.h"
#include "Views/KWTPopover.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Selects the entry of `record` in the pop-up, or its "All" entry.
template<class R>
void selectRecord(QComboBox *popup, const std::shared_ptr<R> &record)
{
    // Index 0 is the "All" entry, so the search starts at 1. A null record, or one whose ID is not
    // in the pop-up, ends at 0; a record found at entry 3 selects 3. IDs are compared, not
    // pointers, so another object for the same record still matches.
    int index = 0;
    if (record) {
        for (int i = 1; i < popup->count(); ++i) {
            const auto entry = popup->itemData(i).value<std::shared_ptr<R>>();
            if (entry && entry->ID == record->ID) {
                index = i;
                break;
            }
        }
    }
    // Keeps the pop-up's change signal silent, so a selection set from code is not handled as one
    // the user made.
    const QSignalBlocker blocker(popup);
    popup->setCurrentIndex(index);
}

} // namespace

ZRInventoryFilterBox::ZRInventoryFilterBox(ZRData &store, QWidget *parent) : ZRItemFilterBox(store, parent)
{
    setObjectName(QStringLiteral("inventoryFilterBox"));
    ConfigPrefix = QString(QLatin1String("")); // the Items screen's filters live under the bare names
    filterButton = new DXHoverButton(zrText("Filter"), this);
    filterButton->setObjectName(QStringLiteral("filterButton"));
    filterButton->setToolTip(zrText("Filter items"));
    connect(filterButton, &QPushButton::clicked, this, &ZRInventoryFilterBox::filterBtnHandler);
    // Made after the box's controls, it takes its place in the keyboard's order beside the search.
    setTabOrder(searchField, filterButton);
    layOut();

    // The box hears its own posts here as well as those made elsewhere, so both take the same path
    // through filterChangeHandler.
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::ItemFilterChangeEvent, this,
                                                      [this](const QVariant &) { filterChangeHandler(); });
}

void ZRInventoryFilterBox::layOut()
{
    // The box alone: the screen's header holds the search field and the buttons, so the item
    // table's top is the header's height plus the box's.
    auto *layout = new QVBoxLayout(this);
    // Margins or spacing would add to the box's height and put the table's top off.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterBox);
}

void ZRInventoryFilterBox::addBarControlsTo(QBoxLayout *bar)
{
    // Only the search field stretches, taking the width the buttons leave.
    bar->addWidget(searchField, 1);
    bar->addWidget(filterButton);
    bar->addWidget(filterOnOffbtn);
    bar->addWidget(filterClearBtn);
}

void ZRInventoryFilterBox::setItemsTableTop(int top)
{
    // Setting the same top again emits nothing, so listeners lay out only for real moves.
    if (top == m_itemsTableTop)
        return;
    m_itemsTableTop = top;
    Q_EMIT itemsTableTopChanged(top);
}

void ZRInventoryFilterBox::springTableTop(int to, const QString &key)
{
    const ZRSpring spring = ZRSpring::withSpeed(60, 10);
    auto *animation = new QPropertyAnimation(this, "itemsTableTop");
    // Starts from where the table is now, so reversing halfway does not make it jump.
    animation->setStartValue(m_itemsTableTop);
    animation->setEndValue(to);
    animation->setDuration(spring.durationMs);
    animation->setEasingCurve(spring.curve);
    // Opening and closing use different keys, so the opposite one is emptied first: starting
    // itemsTableAnimate1 drops itemsTableAnimate2. Otherwise both could drive the same top.
    addAnimation(key == QLatin1String("itemsTableAnimate1") ? QStringLiteral("itemsTableAnimate2")
                                                             : QStringLiteral("itemsTableAnimate1"),
                 nullptr);
    addAnimation(key, animation);
}

void ZRInventoryFilterBox::showFilterBox(bool open, bool animate)
{
    // Set before any animation starts, because the closing's finished handler below reads it.
    isFilterBoxOn = open;
    setOnOffImage(open);
    const ZRSpring box = ZRSpring::withSpeed(60, 0);
    // Closed, the box stays 0 high and transparent: its controls then take no keyboard, where an
    // arrow key would change a filter nobody sees.
    if (open)
        filterBox->setEnabled(true);
    if (!animate) {
        // Running animations are dropped before the end values are set; their next frame would
        // overwrite those values.
        for (const char *key : {"fade", "filtersBoxAnimate1", "filtersBoxAnimate2", "itemsTableAnimate1",
                                "itemsTableAnimate2"})
            addAnimation(QLatin1String(key), nullptr);
        filterBox->show();
        filterBoxOpacity()->setOpacity(open ? 1.0 : 0.0);
        setItemsTableTop(open ? kTableTopOpen : kTableTopClosed);
        setFilterHeight(open ? kOpenHeight : 0);
        filterBox->setEnabled(open);
    } else if (open) {
        filterBox->show();
        springTableTop(kTableTopOpen, QStringLiteral("itemsTableAnimate1"));
        fade(0.0, 1.0);
        springHeight(kOpenHeight, box, QStringLiteral("filtersBoxAnimate1"), false);
    } else {
        // The box stays, transparent and 0 high.
        springHeight(0, box, QStringLiteral("filtersBoxAnimate2"), false);
        // springHeight has just registered the closing under this key, so it can only be looked up
        // after that call.
        if (QAbstractAnimation *closing = animationForKey(QStringLiteral("filtersBoxAnimate2")))
            connect(closing, &QAbstractAnimation::finished, filterBox, [this] {
                // The box may have been reopened while it was closing; the flag is then true and
                // the controls stay enabled.
                if (!isFilterBoxOn)
                    filterBox->setEnabled(false);
            });
        fade(1.0, 0.0);
        springTableTop(kTableTopClosed, QStringLiteral("itemsTableAnimate2"));
    }
    visibilityChanged();
}

void ZRInventoryFilterBox::filtersChanged()
{
    // Does not ask for the reload itself: filterChangeHandler does that when the event arrives.
    ZRNotificationCenter::defaultCenter().post(ZRNotification::ItemFilterChangeEvent);
}

void ZRInventoryFilterBox::filtersCleared()
{
    Q_EMIT reloadRequested();
}

void ZRInventoryFilterBox::searchChanged()
{
    Q_EMIT reloadRequested();
}

void ZRInventoryFilterBox::filterChangeHandler()
{
    // The filters are stored before the reload is requested, so a slot called directly finds the
    // new ones already stored.
    setClearButtonVisibility();
    storeFilters();
    Q_EMIT reloadRequested();
}

// --- Filter popover ------------------------------------------------------------------------------

void ZRInventoryFilterBox::filterBtnHandler()
{
    // A second click on the button closes the open popover instead of making another.
    if (KWTPopover::toggleOff(filterPopover))
        return;
    auto *content = new ItemFilter(m_store);
    // The callback belongs to the popover's content, so it holds a guarded pointer and does
    // nothing once the box is gone.
    QPointer<ZRInventoryFilterBox> self(this);
    content->choiceMade = [self](ItemFilter *popover, ItemFilter::Choice choice) {
        if (self)
            self->applyPopoverChoice(popover, choice);
    };
    filterPopover = KWTPopover::makeWhite(content, this);
    filterPopover->showRelativeToRect(QRectF(filterButton->rect()), filterButton, KWTPopoverEdgeAbove);
}

void ZRInventoryFilterBox::applyPopoverChoice(ItemFilter *popover, ItemFilter::Choice choice)
{
    // Only the pop-up the user changed: a filter the popover cannot show (several tags, the
    // packing list) stays as the box has it.
    const bool all = choice == ItemFilter::Choice::Clear;
    // Choosing a room, for example, passes only the room block below, while Clear passes all four
    // and takes over whatever rows the popover then holds.
    if (all || choice == ItemFilter::Choice::Location) {
        filterLocationRow = popover->selectedLocationRow;
        selectRecord(locNamesPopup, filterLocationRow);
    }
    if (all || choice == ItemFilter::Choice::Room) {
        filterRoomRow = popover->selectedRoomRow;
        selectRecord(roomNamesPopup, filterRoomRow);
    }
    if (all || choice == ItemFilter::Choice::Collection) {
        filterCollectionRow = popover->selectedCollectionRow;
        selectRecord(collectionNamesPopup, filterCollectionRow);
    }
    if (all || choice == ItemFilter::Choice::Tag) {
        // The popover offers one tag at most, so the list has one entry or none. Without a tag
        // both the ID and the tokens end up empty, which keeps the two in step.
        ZRRecordList<ZRM_Tags> tags;
        if (popover->selectedTagRow)
            tags.append(popover->selectedTagRow);
        filterTagID = popover->selectedTagRow ? popover->selectedTagRow->ID : QString();
        setTokens(tags);
    }
}
