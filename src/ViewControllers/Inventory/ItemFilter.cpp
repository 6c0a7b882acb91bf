/*
 * Runs a small filter form whose four pop-ups are filled from the store's lists and preset from
 * the settings keys named in a Profile. A choice in a pop-up first updates the matching selected
 * record, then goes through announce(), which calls the choiceMade callback and posts the
 * profile's notification. Clear resets all four selections and announces once. The settings are
 * only read here, so the callback or a listener has to keep the choice if it is to be there next
 * time.
 */
#include "ViewControllers/Inventory/ItemFilter.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRTagItems.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/ZRItemFilterBox.h"
#include "Views/KWTPopover.h"
#include "Views/ZRElidingPopup.h"
#include "Views/ZRRecordPopup.h"
#include "Views/ZRTagImages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// The characters of a record's name a pop-up has room for.
constexpr int kLongestShownName = 40;

} // namespace

// The values follow the order in which Profile declares its fields: location, room, collection,
// tag, notification. All five are strings, so two swapped ones would still compile and the pop-ups
// would read each other's stored IDs.
ItemFilter::Profile ItemFilter::itemsProfile()
{
    // The Items screen's own (unprefixed) keys; the packing-list filter is not offered here.
    return Profile{ZRItemFilterKeys::filterLocationID, ZRItemFilterKeys::filterRoomID,
                   ZRItemFilterKeys::filterCollectionID, ZRItemFilterKeys::filterTagID,
                   ZRNotification::ItemFilterChangeEvent};
}

ItemFilter::ItemFilter(ZRData &store, QWidget *parent) : ItemFilter(store, itemsProfile(), parent)
{
}

// The store is held by reference and must outlive this widget. The widgets are made first, then
// laid out, and the menus are filled last, because filling touches all four pop-ups and may change
// the tag image.
ItemFilter::ItemFilter(ZRData &store, const Profile &profile, QWidget *parent)
    : QWidget(parent), m_store(store), m_profile(profile)
{
    setObjectName(QStringLiteral("ItemFilter"));
    // Makes one pop-up and ties it to its own change action; the action is passed as a member
    // pointer so that the four differ only in name and handler.
    auto makePopup = [this](const char *name, void (ItemFilter::*action)()) {
        auto *popup = new ZRElidingPopup(this);
        popup->setObjectName(QLatin1String(name));
        // Room for 16 characters is the lower bound. The upper bound set below scales with the
        // font: at an average character width of 7 pixels it is 40 * 7 = 280 pixels.
        popup->setMinimumContentsLength(16);
        // As wide as its longest name, up to a limit: a name hundreds of characters long made the
        // popover wider than the screen, with OK, Cancel and the tag's colour beyond its edge.
        // A longer name ends in an ellipsis in the pop-up, and shows whole in its tooltip and list.
        popup->setMaximumWidth(popup->fontMetrics().averageCharWidth() * kLongestShownName);
        // QComboBox emits activated only when the user picks an entry, not when code sets the
        // index, so filling or resetting a pop-up does not run the action. Picking the entry
        // already shown does run it again.
        connect(popup, &QComboBox::activated, this, action);
        return popup;
    };
    locNamesPopup = makePopup("locNamesPopup", &ItemFilter::locationChangeAction);
    roomNamesPopup = makePopup("roomNamesPopup", &ItemFilter::roomChangeAction);
    collectionNamesPopup = makePopup("collectionNamesPopup", &ItemFilter::collectionChangeAction);
    tagNamesPopup = makePopup("tagNamesPopup", &ItemFilter::tagChangeAction);
    tagImage = new QLabel(this);
    tagImage->setObjectName(QStringLiteral("tagImage"));
    tagImage->setFixedSize(20, 20);
    tagImage->setScaledContents(true);
    // White is the starting colour; buildMenus() replaces it only when the stored ID leads to a
    // tag.
    setTagImage(QStringLiteral("whiteBtnN"));

    clearButton = new QPushButton(zrText("Clear"), this);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    connect(clearButton, &QPushButton::clicked, this, &ItemFilter::clearAction);
    okButton = new QPushButton(zrText("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &ItemFilter::okAction);
    cancelButton = new QPushButton(zrText("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QPushButton::clicked, this, &ItemFilter::cancelAction);

    auto *title = new QLabel(zrText("Filter items"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);

    // The pop-up takes the spare width through its stretch of 1, while the image keeps its fixed
    // 20 by 20 pixels.
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(tagNamesPopup, 1);
    tagRow->addWidget(tagImage);
    auto *form = new QFormLayout;
    form->addRow(zrText("Location"), locNamesPopup);
    form->addRow(zrText("Category"), roomNamesPopup);
    form->addRow(zrText("Collection"), collectionNamesPopup);
    form->addRow(zrText("Tag"), tagRow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clearButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Has to come after the pop-ups and tagImage exist, since it uses them without checking for
    // null.
    buildMenus();
}

QString ItemFilter::tagColorImageName(const QString &hexColorString)
{
    return zrtags::filterButtonImageName(hexColorString);
}

// Keeps the name beside the picture because a pixmap cannot tell which image it was made from;
// tagImageName() answers from it. Changing the label's pixmap directly would leave the two out of
// step.
void ItemFilter::setTagImage(const QString &name)
{
    m_tagImageName = name;
    tagImage->setPixmap(QPixmap::fromImage(zrFilterImage(name)));
}

// Fills each pop-up from its list in the store and takes the record that fill() returns for the
// stored ID as the selected one. Nothing is announced, as the form merely shows what was already
// chosen.
void ItemFilter::buildMenus()
{
    const QSettings settings;
    // A key that was never stored gives a null string, which is handed to fill() like any other
    // ID.
    auto read = [&](const QString &name) {
        const QVariant value = settings.value(name);
        return value.isValid() ? value.toString() : QString();
    };
    // Without loaded data the pop-ups are filled from an empty model instead of dereferencing a
    // null pointer. The empty model is a named local because the reference below may bind to it
    // and needs it alive to the end of the method.
    const ZRM_Model empty;
    const ZRM_Model &model = m_store.appData ? *m_store.appData : empty;
    selectedLocationRow = zrrecordpopup::fill(locNamesPopup, zrText(" - All Locations -"), model.locationsArray,
                                    read(m_profile.locationKey));
    selectedRoomRow = zrrecordpopup::fill(roomNamesPopup, zrText(" - All Categories -"), model.rooms,
                                read(m_profile.roomKey));
    selectedCollectionRow = zrrecordpopup::fill(collectionNamesPopup, zrText(" - All Collections -"), model.collections,
                                      read(m_profile.collectionKey));
    // Several comma-joined tag IDs name no single tag: " - All Tags -" then.
    selectedTagRow = zrrecordpopup::fill(tagNamesPopup, zrText(" - All Tags -"), model.tags, read(m_profile.tagKey));
    // With no single stored tag the record is null, and the image set by the constructor stays.
    if (selectedTagRow)
        setTagImage(tagColorImageName(selectedTagRow->hexColorString));
}

// Callers must set the selected record before this, because the callback receives only the form
// and the kind of choice and has to read the record from the form. The callback returns before the
// notification is posted, so what it does directly is done by the time listeners hear of the
// change. It may be unset; the notification goes out regardless.
void ItemFilter::announce(Choice choice)
{
    if (choiceMade)
        choiceMade(this, choice);
    ZRNotificationCenter::defaultCenter().post(m_profile.notification);
}

void ItemFilter::locationChangeAction()
{
    selectedLocationRow = zrrecordpopup::recordOf<ZRMAssetLocation>(locNamesPopup);
    announce(Choice::Location);
}

void ItemFilter::roomChangeAction()
{
    selectedRoomRow = zrrecordpopup::recordOf<ZRM_Rooms>(roomNamesPopup);
    announce(Choice::Room);
}

void ItemFilter::collectionChangeAction()
{
    selectedCollectionRow = zrrecordpopup::recordOf<ZRM_Collections>(collectionNamesPopup);
    announce(Choice::Collection);
}

void ItemFilter::tagChangeAction()
{
    selectedTagRow = zrrecordpopup::recordOf<ZRM_Tags>(tagNamesPopup);
    // " - All Tags -" leaves the colour shown as it was.
    if (selectedTagRow)
        setTagImage(tagColorImageName(selectedTagRow->hexColorString));
    announce(Choice::Tag);
}

// Puts the form back to no filter without closing it. Unlike picking the first entry of the tag
// pop-up, this also turns the tag colour back to white.
void ItemFilter::clearAction()
{
    setTagImage(QStringLiteral("whiteBtnN"));
    selectedLocationRow = nullptr;
    selectedRoomRow = nullptr;
    selectedCollectionRow = nullptr;
    selectedTagRow = nullptr;
    for (QComboBox *popup : {locNamesPopup, roomNamesPopup, collectionNamesPopup, tagNamesPopup}) {
        // Moving the index would emit currentIndexChanged for each pop-up that was not at 0. The
        // blocker silences one pop-up for one pass of the loop, and the single announcement after
        // the loop stands for all four.
        const QSignalBlocker blocker(popup);
        popup->setCurrentIndex(0);
    }
    announce(Choice::Clear);
}

// There is nothing left to apply at this point, since each choice was announced the moment it was
// made.
void ItemFilter::okAction()
{
    KWTPopover::closePopoverShowing(this);
}

void ItemFilter::cancelAction()
{
    KWTPopover::closePopoverShowing(this);
}
