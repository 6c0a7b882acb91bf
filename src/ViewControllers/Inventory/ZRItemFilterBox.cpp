#include "ViewControllers/Inventory/ZRItemFilterBox.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRTagItems.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/ZRTagPicker.h"
#include "Views/DXHoverButton.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRElidingPopup.h"
#include "Views/ZRImages.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRPickerOutcomes.h"
#include "Views/ZRPickerPopover.h"
#include "Views/ZRRecordPopup.h"
#include "Views/ZRTagImages.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr int kFadeMs = 400; // the engine's default duration of a basic animation

// The largest text size a filter pop-up's least width is measured in: that of the usual desktop
// font (9 points on a screen of 96 dots an inch).
constexpr int kLeastWidthTextPixels = 12;

// A filter pop-up asks for room for its "All" entry and its current choice, so both show whole
// where there is room. Its least width covers the "All" entry alone: a record's name may be of
// any length, and a long one must not hold the Items screen, and so the window, wider than the
// screen. Nor does a large desktop font make it ask for more least room than the usual size of
// text needs (the Items screen would be held wider than a small screen). Given less than it asks,
// its text ends in an ellipsis and the tooltip names the choice whole. One that may shrink (in a
// box placed narrower than that) asks for no least width of its own.
class FilterPopup : public ZRElidingPopup
{
public:
    using ZRElidingPopup::ZRElidingPopup;

    bool mayShrink = false;

    void fitToText()
    {
        ensurePolished(); // measured in the style and font it is shown with
        m_fittedWidth = widthForTexts(fontMetrics(), {itemText(0), currentText()});
        QFont least = font();
        if (QFontInfo(least).pixelSize() > kLeastWidthTextPixels)
            least.setPixelSize(kLeastWidthTextPixels);
        const int allEntry = widthForTexts(QFontMetrics(least), {itemText(0)});
        setMinimumWidth(mayShrink ? 0 : std::min(m_fittedWidth, allEntry));
        updateGeometry();
        // The box lays out nothing while it is closed: its own least size is told to its host here.
        if (QWidget *box = parentWidget())
            box->updateGeometry();
        updateTip();
    }

    QSize sizeHint() const override
    {
        QSize hint = QComboBox::sizeHint();
        hint.setWidth(std::max(hint.width(), m_fittedWidth));
        return hint;
    }

private:
    // The pop-up's width for the widest of `texts` in text of `metrics`.
    int widthForTexts(const QFontMetrics &metrics, std::initializer_list<QString> texts) const
    {
        QStyleOptionComboBox option;
        option.initFrom(this);
        int width = 0;
        for (const QString &text : texts) {
            const QSize content(metrics.horizontalAdvance(text), metrics.height());
            width = std::max(width, style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this).width());
        }
        return width;
    }

    int m_fittedWidth = 0;
};

// Empties the pop-up, adds its "All" entry and one entry per record (in stored order), and
// selects the record whose ID is `storedID`. Returns that record, or none (the "All" entry).
template<class R>
std::shared_ptr<R> fillPopup(QComboBox *popup, const QString &allTitle, const ZRRecordList<R> &records,
                             const QString &storedID, bool *active)
{
    std::shared_ptr<R> chosen = zrrecordpopup::fill(popup, allTitle, records, storedID);
    if (chosen)
        *active = true;
    static_cast<FilterPopup *>(popup)->fitToText(); // the box makes each of its pop-ups one
    return chosen;
}

template<class R>
QString idOf(const std::shared_ptr<R> &record)
{
    return record ? record->ID : QString();
}

void writeSetting(QSettings &settings, const QString &key, const QString &value)
{
    if (value.isNull())
        settings.remove(key);
    else
        settings.setValue(key, value);
}

} // namespace

// --- Springs and images --------------------------------------------------------------------------

ZRSpring ZRSpring::withSpeed(double speed, double bounciness)
{
    const double clampedSpeed = std::clamp(speed, 1.0, 100.0);
    const int duration = int(std::lround(std::clamp(12000.0 / clampedSpeed, 150.0, 700.0)));
    if (bounciness <= 0)
        return {duration, QEasingCurve(QEasingCurve::OutCubic)};
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(1.70158 * std::min(bounciness, 20.0) / 10.0);
    return {duration, curve};
}

QImage zrFilterImage(const QString &name)
{
    const QImage drawn = ZRImages::image(name);
    if (!drawn.isNull())
        return drawn;
    // Tag colours come from the tag colour table, so the pictures match the tokens.
    QString colour;
    bool button = false;
    bool selected = false;
    if (name.endsWith(QLatin1String("Tag"))) {
        colour = name.chopped(3);
    } else if (name.endsWith(QLatin1String("BtnS")) || name.endsWith(QLatin1String("BtnN"))) {
        colour = name.chopped(4);
        button = true;
        selected = name.endsWith(QLatin1Char('S'));
    } else {
        return QImage();
    }
    colour = colour.toUpper();
    QColor fill = TKNTokenField::tagColor(colour);
    QColor line = TKNTokenField::tagColor(colour + QStringLiteral("_LINE"));
    if (!fill.isValid())
        fill = Qt::white;
    if (!line.isValid())
        line = QColor(0xb0, 0xb0, 0xb0);

    QImage image(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, 2));
    painter.setBrush(fill);
    if (button) {
        painter.drawEllipse(QRectF(4, 4, 24, 24));
        if (selected) {
            painter.setBrush(line);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QRectF(12, 12, 8, 8));
        }
    } else {
        QPainterPath tag;
        tag.moveTo(4, 9);
        tag.lineTo(4, 23);
        tag.lineTo(20, 23);
        tag.lineTo(28, 16);
        tag.lineTo(20, 9);
        tag.closeSubpath();
        painter.drawPath(tag);
        painter.setBrush(line);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(18, 14, 4, 4));
    }
    return image;
}

QString ZRItemFilterBox::tagPickerImageName(const QString &hexColorString)
{
    return zrtags::pickerImageName(hexColorString);
}

QStringList ZRItemFilterBox::splitTagIDs(const QString &joined)
{
    return joined.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// --- The box -------------------------------------------------------------------------------------

ZRItemFilterBox::ZRItemFilterBox(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    buildControls();
    zrObservePickerOutcomes(this, &ZRItemFilterBox::genericSelect_Selected, &ZRItemFilterBox::genericSelect_Closed);
}

ZRItemFilterBox::~ZRItemFilterBox()
{
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    for (const auto &animation : std::as_const(m_animations))
        if (animation)
            animation->stop();
    if (KWTSelectionPopover)
        delete KWTSelectionPopover.data();
}

void ZRItemFilterBox::buildControls()
{
    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    zraccess::setPlaceholder(searchField, zrText("Search"));
    searchField->setClearButtonEnabled(true);
    // Wide enough for its placeholder beside the clear button, with the frame and text margins.
    searchField->setMinimumWidth(searchField->fontMetrics().horizontalAdvance(searchField->placeholderText()) + 48);
    connect(searchField, &QLineEdit::textChanged, this, &ZRItemFilterBox::searchAction);

    filterOnOffbtn = new DXHoverButton(this);
    filterOnOffbtn->setObjectName(QStringLiteral("filterOnOffbtn"));
    filterOnOffbtn->setToolTip(zrText("Show or hide the filters"));
    zraccess::nameAfterToolTip(filterOnOffbtn);
    filterOnOffbtn->setFlat(true);
    filterOnOffbtn->setIconSize(QSize(20, 20));
    filterOnOffbtn->setFixedSize(28, 26);
    filterOnOffbtn->setLineWidth(1);
    filterOnOffbtn->setLineColor(QColor(0xf5, 0xa6, 0x23));
    connect(filterOnOffbtn, &QPushButton::clicked, this, &ZRItemFilterBox::showFilterBoxClick);

    filterClearBtn = new DXHoverButton(zrText("Clear"), this);
    filterClearBtn->setObjectName(QStringLiteral("filterClearBtn"));
    filterClearBtn->setToolTip(zrText("Clear all filters"));
    filterClearBtn->setLineWidth(1);
    filterClearBtn->setLineColor(QColor(0xf5, 0xa6, 0x23));
    // Its room is kept while it is hidden, so the controls beside it (and a popover's arrow on
    // one of them) stay where they are when it appears.
    QSizePolicy clearPolicy = filterClearBtn->sizePolicy();
    clearPolicy.setRetainSizeWhenHidden(true);
    filterClearBtn->setSizePolicy(clearPolicy);
    filterClearBtn->hide();
    connect(filterClearBtn, &QPushButton::clicked, this, &ZRItemFilterBox::filterClearAllAction);

    filterBox = new QFrame(this);
    filterBox->setObjectName(QStringLiteral("filterBox"));
    filterBox->setFrameShape(QFrame::StyledPanel);
    filterBox->setFixedHeight(0);
    // Its width counts while it is closed too, so opening it never widens the window.
    QSizePolicy boxPolicy = filterBox->sizePolicy();
    boxPolicy.setRetainSizeWhenHidden(true);
    filterBox->setSizePolicy(boxPolicy);
    filterBox->hide();
    m_opacity = new QGraphicsOpacityEffect(filterBox);
    m_opacity->setOpacity(0.0);
    filterBox->setGraphicsEffect(m_opacity);

    auto makePopup = [this](const char *name, void (ZRItemFilterBox::*action)()) {
        auto *popup = new FilterPopup(filterBox);
        popup->setObjectName(QLatin1String(name));
        popup->setMinimumContentsLength(8);
        popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(popup, &QComboBox::activated, this, action);
        connect(popup, &QComboBox::currentIndexChanged, popup, &FilterPopup::fitToText);
        return popup;
    };
    locNamesPopup = makePopup("locNamesPopup", &ZRItemFilterBox::locationChangeAction);
    roomNamesPopup = makePopup("roomNamesPopup", &ZRItemFilterBox::roomChangeAction);
    collectionNamesPopup = makePopup("collectionNamesPopup", &ZRItemFilterBox::collectionChangeAction);
    packingNamesPopup = makePopup("packingNamesPopup", &ZRItemFilterBox::packingChangeAction);

    filterTokenField = new TKNTokenField(filterBox);
    filterTokenField->setObjectName(QStringLiteral("filterTokenField"));
    filterTokenField->setEditable(false);
    filterTokenField->setDelegate(this);
    filterTokenField->setToolTip(zrText("Click to select tags"));

    // The box keeps its height whatever the number of chosen tags: the tokens that do not fit
    // its line scroll into sight (the wheel, the scroll bar beside them).
    auto *tokenScroll = new QScrollArea(filterBox);
    tokenScroll->setObjectName(QStringLiteral("filterTokenScroll"));
    tokenScroll->setFrameShape(QFrame::NoFrame);
    tokenScroll->setFocusPolicy(Qt::NoFocus);
    tokenScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tokenScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tokenScroll->setWidgetResizable(true);
    tokenScroll->viewport()->setAutoFillBackground(false);
    QSizePolicy tokenPolicy = filterTokenField->sizePolicy();
    tokenPolicy.setHeightForWidth(true); // the scroll area sizes the field for its width by it
    filterTokenField->setSizePolicy(tokenPolicy);
    tokenScroll->setWidget(filterTokenField);
    // As little room as one line of tokens, not the least height of a scroll bar.
    tokenScroll->setMinimumHeight(filterTokenField->minimumSizeHint().height());
    tokenScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    auto *grid = new QGridLayout(filterBox);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(locNamesPopup, 0, 0);
    grid->addWidget(roomNamesPopup, 0, 1);
    grid->addWidget(collectionNamesPopup, 0, 2);
    grid->addWidget(packingNamesPopup, 0, 3);
    grid->addWidget(tokenScroll, 1, 0, 1, 4);

    setOnOffImage(false);
}

void ZRItemFilterBox::letPopupsShrink()
{
    for (QComboBox *popup : {locNamesPopup, roomNamesPopup, collectionNamesPopup, packingNamesPopup}) {
        auto *filterPopup = static_cast<FilterPopup *>(popup);
        filterPopup->mayShrink = true;
        filterPopup->fitToText();
    }
}

int ZRItemFilterBox::filterHeight() const
{
    return filterBox->maximumHeight();
}

void ZRItemFilterBox::setFilterHeight(int height)
{
    filterBox->setFixedHeight(std::max(0, height));
    // A change made while the window is being shown must still reach the host's layout.
    if (QLayout *own = layout())
        own->invalidate();
    updateGeometry();
}

void ZRItemFilterBox::setOnOffImage(bool open)
{
    const QImage image = zrFilterImage(open ? QStringLiteral("FilterN") : QStringLiteral("FilterS"));
    filterOnOffbtn->setIcon(QIcon(QPixmap::fromImage(image)));
    filterOnOffbtn->setProperty("imageName", open ? QStringLiteral("FilterN") : QStringLiteral("FilterS"));
}

void ZRItemFilterBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        setFilteringMenus();
}

// --- Settings ------------------------------------------------------------------------------------

void ZRItemFilterBox::readStoredFilters()
{
    const QSettings settings;
    auto read = [&](const QString &name) {
        const QVariant value = settings.value(settingsKey(name));
        return value.isValid() ? value.toString() : QString();
    };
    filterLocationID = read(ZRItemFilterKeys::filterLocationID);
    filterRoomID = read(ZRItemFilterKeys::filterRoomID);
    filterCollectionID = read(ZRItemFilterKeys::filterCollectionID);
    filterTagID = read(ZRItemFilterKeys::filterTagID);
    filterPackingID = read(ZRItemFilterKeys::filterPackingID);
}

void ZRItemFilterBox::storeFilters()
{
    QSettings settings;
    writeSetting(settings, settingsKey(ZRItemFilterKeys::filterLocationID), filterLocationID);
    writeSetting(settings, settingsKey(ZRItemFilterKeys::filterRoomID), filterRoomID);
    writeSetting(settings, settingsKey(ZRItemFilterKeys::filterCollectionID), filterCollectionID);
    writeSetting(settings, settingsKey(ZRItemFilterKeys::filterTagID), filterTagID);
    writeSetting(settings, settingsKey(ZRItemFilterKeys::filterPackingID), filterPackingID);
    settings.sync();
}

// --- Rebuilding ----------------------------------------------------------------------------------

void ZRItemFilterBox::setTokens(const ZRRecordList<ZRM_Tags> &tags)
{
    tokenFieldArray.clear();
    tokenObjectArray = ZRRecordList<ZRM_Tags>::emptyList();
    for (const auto &tag : tags) {
        tokenObjectArray.append(tag);
        tokenFieldArray.append(tag->name);
    }
    if (tokenFieldArray.isEmpty())
        tokenFieldArray.append(zrText("Click To Select Tags"));
    filterTokenField->setCategoryTags(tokenObjectArray);
    filterTokenField->setObjectValue(tokenFieldArray);
    filterTokenField->update();
}

void ZRItemFilterBox::setFilteringMenus()
{
    if (rebuildFilteringMenus())
        showFilterBox(true, false);
    Q_EMIT filtersRebuilt();
}

void ZRItemFilterBox::refreshFilteringMenus()
{
    rebuildFilteringMenus();
    Q_EMIT filtersRebuilt();
}

bool ZRItemFilterBox::choosesGoneRecord() const
{
    const auto gone = [](const QString &ID, const auto &record) { return !ID.isEmpty() && !record; };
    const QStringList tagIDs = splitTagIDs(filterTagID);
    return gone(filterLocationID, m_store.getLocationFromID(filterLocationID))
        || gone(filterRoomID, m_store.getRoomFromID(filterRoomID))
        || gone(filterCollectionID, m_store.getCollectionFromID(filterCollectionID))
        || gone(filterPackingID, m_store.getPackingListInfo(filterPackingID))
        || std::any_of(tagIDs.cbegin(), tagIDs.cend(), [this](const QString &ID) { return !m_store.getTagFromID(ID); });
}

void ZRItemFilterBox::refreshTagTokens()
{
    ZRRecordList<ZRM_Tags> tags;
    for (const QString &ID : splitTagIDs(filterTagID))
        if (const auto tag = m_store.getTagFromID(ID))
            tags.append(tag);
    setTokens(tags);
}

bool ZRItemFilterBox::rebuildFilteringMenus()
{
    readStoredFilters();
    bool active = false;
    const ZRM_Model empty;
    const ZRM_Model &model = m_store.appData ? *m_store.appData : empty;

    filterPackingnRow = fillPopup(packingNamesPopup, zrText(" - All Packing Lists -"), model.packing, filterPackingID, &active);
    filterLocationRow = fillPopup(locNamesPopup, zrText(" - All Locations -"), model.locationsArray, filterLocationID, &active);
    filterRoomRow = fillPopup(roomNamesPopup, zrText(" - All Categories -"), model.rooms, filterRoomID, &active);
    filterCollectionRow = fillPopup(collectionNamesPopup, zrText(" - All Collections -"), model.collections,
                                    filterCollectionID, &active);

    // Tags: an ID whose tag was deleted is dropped like the other filters' IDs, and from the
    // setting too, so it cannot go on narrowing the list while no token shows it.
    ZRRecordList<ZRM_Tags> tags;
    QStringList known;
    for (const QString &ID : splitTagIDs(filterTagID)) {
        if (const auto tag = m_store.getTagFromID(ID)) {
            tags.append(tag);
            known.append(ID);
        }
    }
    if (!filterTagID.isNull()) {
        const QString kept = known.isEmpty() ? QString() : known.join(QLatin1Char(','));
        if (kept != filterTagID) {
            filterTagID = kept;
            QSettings settings;
            writeSetting(settings, settingsKey(ZRItemFilterKeys::filterTagID), filterTagID);
            settings.sync();
        }
    }
    active = active || !filterTagID.isEmpty();
    setTokens(tags);

    filterPackingID = idOf(filterPackingnRow);
    filterRoomID = idOf(filterRoomRow);
    filterCollectionID = idOf(filterCollectionRow);
    filterLocationID = idOf(filterLocationRow);

    zrkeyboard::setVisible(filterClearBtn, active, filterOnOffbtn);
    return active;
}

void ZRItemFilterBox::setClearButtonVisibility()
{
    filterPackingID = idOf(filterPackingnRow);
    filterRoomID = idOf(filterRoomRow);
    filterCollectionID = idOf(filterCollectionRow);
    filterLocationID = idOf(filterLocationRow);
    const bool any = !filterLocationID.isNull() || !filterRoomID.isNull() || !filterCollectionID.isNull()
        || !filterTagID.isNull() || !filterPackingID.isNull();
    // Clear goes once the filters are cleared: the keyboard that pressed it stays in the filter bar.
    zrkeyboard::setVisible(filterClearBtn, any, filterOnOffbtn);
}

void ZRItemFilterBox::filterClearHandler()
{
    filterLocationID = QString();
    filterRoomID = QString();
    filterCollectionID = QString();
    filterTagID = QString();
    filterPackingID = QString();
    storeFilters();
    setFilteringMenus();
    filtersCleared();
}

// --- Pop-ups and search --------------------------------------------------------------------------

void ZRItemFilterBox::locationChangeAction()
{
    filterLocationRow = zrrecordpopup::recordOf<ZRMAssetLocation>(locNamesPopup);
    filtersChanged();
}

void ZRItemFilterBox::roomChangeAction()
{
    filterRoomRow = zrrecordpopup::recordOf<ZRM_Rooms>(roomNamesPopup);
    filtersChanged();
}

void ZRItemFilterBox::collectionChangeAction()
{
    filterCollectionRow = zrrecordpopup::recordOf<ZRM_Collections>(collectionNamesPopup);
    filtersChanged();
}

void ZRItemFilterBox::packingChangeAction()
{
    filterPackingnRow = zrrecordpopup::recordOf<ZRM_PackingList>(packingNamesPopup);
    filtersChanged();
}

void ZRItemFilterBox::searchAction()
{
    incSearchText = searchField->text();
    searchChanged();
}

// --- Tag picker ----------------------------------------------------------------------------------

void ZRItemFilterBox::dropTagPicker()
{
    KWTPopover::release(KWTSelectionPopover);
}

void ZRItemFilterBox::didClickOnToken(TKNTokenField *)
{
    if (KWTPopover::toggleOff(KWTSelectionPopover))
        return;

    // Whole IDs, never a part of the stored text.
    const QStringList chosenIDs = splitTagIDs(filterTagID);
    QList<GenericSelectionRecordPtr> records;
    if (m_store.appData)
        records = zrTagPickerRecords(
            m_store.appData->tags, [&chosenIDs](const ZRM_Tags &tag) { return chosenIDs.contains(tag.ID); },
            [](const ZRM_Tags &tag) { return zrFilterImage(tagPickerImageName(tag.hexColorString)); });
    KWTSelectionPopover = zrPickerPopover(zrTagPickerSettings(records, zrText("Select tags")), this);
    // At the tokens in sight: with more lines than the box holds, the field reaches below the box
    // (scrolled out of sight), and its middle would stand over the item list.
    const QRect inSight = filterTokenField->visibleRegion().boundingRect();
    KWTSelectionPopover->showRelativeToRect(QRectF(inSight.isEmpty() ? filterTokenField->rect() : inSight),
                                            filterTokenField, KWTPopoverEdgeRight);
}

void ZRItemFilterBox::genericSelect_Selected(const QVariant &object)
{
    GenericSelectionVC *picker = zrOwnPicker(object, KWTSelectionPopover);
    if (!picker)
        return;
    QStringList IDs;
    ZRRecordList<ZRM_Tags> tags;
    for (const GenericSelectionRecordPtr &record : picker->selectedRecords) {
        const auto tag = record ? record->obj.value<ZRM_TagsPtr>() : nullptr;
        if (!tag)
            continue;
        IDs.append(record->ID);
        tags.append(tag);
    }
    filterTagID = IDs.isEmpty() ? QString() : IDs.join(QLatin1Char(','));
    setTokens(tags);
    dropTagPicker();
    filtersChanged();
}

void ZRItemFilterBox::genericSelect_Closed(const QVariant &object)
{
    if (!zrOwnPicker(object, KWTSelectionPopover))
        return;
    dropTagPicker();
}

// --- Opening and closing -------------------------------------------------------------------------

void ZRItemFilterBox::showFilterBoxClick()
{
    isFilterBoxOn = !isFilterBoxOn;
    showFilterBox(isFilterBoxOn, true);
}

void ZRItemFilterBox::showFilterBox(bool open, bool animate)
{
    isFilterBoxOn = open;
    setOnOffImage(open);
    const ZRSpring spring = ZRSpring::withSpeed(30, 5);
    if (open) {
        filterBox->show();
        if (animate) {
            fade(0.0, 1.0);
            springHeight(kOpenHeight, spring, QStringLiteral("filtersBoxAnimate1"), false);
        } else {
            addAnimation(QStringLiteral("fade"), nullptr);
            addAnimation(QStringLiteral("filtersBoxAnimate1"), nullptr);
            addAnimation(QStringLiteral("filtersBoxAnimate2"), nullptr);
            m_opacity->setOpacity(1.0);
            setFilterHeight(kOpenHeight);
        }
    } else if (animate) {
        springHeight(0, spring, QStringLiteral("filtersBoxAnimate2"), true);
        fade(1.0, 0.0);
    } else {
        addAnimation(QStringLiteral("fade"), nullptr);
        addAnimation(QStringLiteral("filtersBoxAnimate1"), nullptr);
        addAnimation(QStringLiteral("filtersBoxAnimate2"), nullptr);
        setFilterHeight(0);
        filterBox->hide();
    }
    visibilityChanged();
}

QAbstractAnimation *ZRItemFilterBox::animationForKey(const QString &key) const
{
    return m_animations.value(key);
}

void ZRItemFilterBox::addAnimation(const QString &key, QAbstractAnimation *animation)
{
    if (QPointer<QAbstractAnimation> running = m_animations.take(key)) {
        running->stop(); // deletes itself when stopped
    }
    if (!animation)
        return;
    m_animations.insert(key, animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZRItemFilterBox::fade(double from, double to)
{
    auto *animation = new QPropertyAnimation(m_opacity, "opacity");
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(kFadeMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    addAnimation(QStringLiteral("fade"), animation);
}

void ZRItemFilterBox::springHeight(int to, const ZRSpring &spring, const QString &key, bool hideWhenDone)
{
    auto *animation = new QPropertyAnimation(this, "filterHeight");
    animation->setStartValue(filterHeight());
    animation->setEndValue(to);
    animation->setDuration(spring.durationMs);
    animation->setEasingCurve(spring.curve);
    if (hideWhenDone) {
        // Only a spring that ran to its end hides the box; one replaced by an opening does not.
        connect(animation, &QPropertyAnimation::finished, filterBox, [this] { filterBox->hide(); });
    }
    // The other direction's spring must not go on fighting this one.
    addAnimation(key == QLatin1String("filtersBoxAnimate1") ? QStringLiteral("filtersBoxAnimate2")
                                                             : QStringLiteral("filtersBoxAnimate1"),
                 nullptr);
    addAnimation(key, animation);
}
