/*
 * Makes the pie in two stages. The data stage takes the newest snapshot from the store, narrows it
 * by the item filter and picks the items' colours; the drawing stage turns that into slices and
 * label texts for the host view. A change of the data raises an out-of-date flag, which is worked
 * off when the pie is visible, shown or read, while a change of filter, colours or labels reruns
 * just the stages it touches. Lookups in the store's records take its lock. Turning the pie
 * changes the host's start angle and no data.
 */
#include "ViewControllers/Charts/BigPieChartViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/PieChartItemFilterVC.h"
#include "ViewControllers/Charts/PieChartMenuViewController.h"
#include "ViewControllers/Charts/TalvexGraphHost.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSegmentedControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QColor fromRgba(const ZRRgba &color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

// The slider's first value matches the pie's first start angle, 45 degrees.
constexpr int kSliderStart = 45;
constexpr int kFlatButtonPadding = 8; // each side of the Filter button's text

} // namespace

// setUpView has to run before the lines that touch the check box and the segmented control,
// because it creates them. No snapshot is read here: m_outOfDate starts true, so the first showing
// or reading does the whole making.
BigPieChartViewController::BigPieChartViewController(ZRData &store, QWidget *parent)
    : BigPieChartView(parent), m_store(store)
{
    setObjectName(QStringLiteral("BigPieChartViewController"));
    setBackgroundColor(Qt::white);
    m_filter = zrpie::readFilter(QSettings());
    setUpView();

    m_greenScheme = zrpie::readGreenScheme(QSettings());
    // The box is the reverse of the stored flag: green scheme on means Multicolor unticked. It is
    // connected by clicked, which setChecked does not emit, so this start value is not written
    // back to the settings.
    multiColorCheck->setChecked(!m_greenScheme);
    registerObservers();
    loadPieChartSettings();
    // The slices are made at the first showing: the dashboard makes its pie before the data set
    // is read, and behind another screen after an unlock.
    viewHasResized();
    setFilterButtonStatus(filterButton, m_filter.isOn());
}

BigPieChartViewController::~BigPieChartViewController()
{
    // One call ends all five registrations, since each was made with this as the observer.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    // The members are QPointers, so a popover that is already gone reads as null and is skipped.
    for (KWTPopover *popover : {menuPopover.data(), filterPopover.data(), pointAnnotationPopover.data()})
        if (popover)
            popover->willShowBlock = nullptr;
}

void BigPieChartViewController::registerObservers()
{
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) { zrDataReFetchedHandler(); });
    center.addObserver(ZRNotification::PieChartItemFilterChangeEvent, this,
                       [this](const QVariant &) { filterChangeHandler(); });
    center.addObserver(ZRNotification::BigPieChartViewResized, this, [this](const QVariant &) { viewHasResized(); });
    // Type, position and host of a mouse report travel in the info map, so this registration uses
    // the variant that hands the map on.
    center.addObserverWithUserInfo(ZRNotification::TalvexMouseHit, this,
                                   [this](const QVariant &, const QVariantMap &info) { mouseHit(info); });
    center.addObserver(ZRNotification::PieRotation_A, this,
                       [this](const QVariant &degrees) { pieChartRotated_A(degrees); });
}

void BigPieChartViewController::setUpView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The chart sits on a rotation view, so a rotate gesture over it turns the pie.
    rotationArea = new ZRColoredRotationView_A(this);
    rotationArea->setObjectName(QStringLiteral("rotationArea"));
    rotationArea->setBackgroundColor(Qt::white);
    auto *areaLayout = new QVBoxLayout(rotationArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    hostViewA = new TalvexGraphHost(rotationArea);
    hostViewA->setObjectName(QStringLiteral("hostViewA"));
    // A press on a slice arms the drag and a click on one opens its details; the movement in
    // between arrives through the TalvexMouseHit notification in mouseHit.
    hostViewA->onSliceMouseDown = [this](int index) { sliceTouchDown(index); };
    hostViewA->onSliceClicked = [this](int index) { sliceWasSelected(index); };
    hostViewA->onContextMenu = [this](const QPoint &pos) {
        ZRPrintViewController::showChartMenu(hostViewA, pos, [this] { printChartA(); }, [this] { copyChartToClipboardA(); });
    };
    areaLayout->addWidget(hostViewA);
    layout->addWidget(rotationArea, 1);

    // Five controls share half the dashboard's chart row: a tighter bar than the value chart's.
    const zrchartstyle::ButtonBar buttons = zrchartstyle::buttonBar(this, QStringLiteral("pieButtonBar"), 8, 8, 6);
    QWidget *bar = buttons.bar;

    rotationSliderCtl = new QSlider(Qt::Horizontal, bar);
    rotationSliderCtl->setObjectName(QStringLiteral("rotationSliderCtl"));
    rotationSliderCtl->setRange(0, 360);
    // Set before valueChanged is connected, so building the screen does not call rotationChanged.
    rotationSliderCtl->setValue(kSliderStart);
    rotationSliderCtl->setToolTip(zrText("Rotate the chart"));
    zraccess::nameAfterToolTip(rotationSliderCtl);
    connect(rotationSliderCtl, &QSlider::valueChanged, this, [this] { rotationChanged(); });

    // The order of the titles matters: the index of the chosen segment is stored as the label
    // type, and loadPieChartSettings selects a segment by the number of the label kind. A title
    // moved here alone would stand for another kind of label.
    amountDisplayMOdeCtl = new ZRSegmentedControl(QStringLiteral("amountDisplayMOdeCtl"),
                                                  {zrText("Name"), zrText("Amount"), zrText("Percent")}, bar);
    connect(amountDisplayMOdeCtl, &ZRSegmentedControl::activated, this, [this] { categoryDisplayModeChanged(); });

    multiColorCheck = new QCheckBox(zrText("Multicolor"), bar);
    multiColorCheck->setObjectName(QStringLiteral("multiColorCheck"));
    connect(multiColorCheck, &QCheckBox::clicked, this, [this] { multiColorChanged(); });

    filterButton = new QPushButton(zrText("Filter"), bar);
    filterButton->setObjectName(QStringLiteral("filterButton"));
    filterButton->setFlat(true);
    // Flat, it needs only its text (bold while a filter is on), not a framed button's least width.
    QFont boldFace = filterButton->font();
    boldFace.setPixelSize(12);
    boldFace.setBold(true);
    // Measured once, in the bold 12 pixel face that setFilterButtonStatus uses while a filter is
    // on, so the change to bold neither cuts the text nor shifts the bar. A text 34 wide gives 34
    // + 2 * 8 = 50.
    filterButton->setFixedWidth(QFontMetrics(boldFace).horizontalAdvance(filterButton->text()) + 2 * kFlatButtonPadding);
    filterButton->setToolTip(zrText("Show only the items of a location, category, collection or tag"));
    connect(filterButton, &QPushButton::clicked, this, [this] { filterButtonAction(); });

    menuButton = zrchartstyle::imageButton(bar, QStringLiteral("menuButton"),
                                           {QStringLiteral("MenuN"), QStringLiteral("MenuH"), QStringLiteral("MenuN")},
                                           zrText("Show chart menu"), 24);
    menuButton->setAction([this] { chartMenuHandler(); });
    zrchartstyle::addButtonGroup(buttons, {rotationSliderCtl});
    zrchartstyle::addButtonGroup(buttons, {amountDisplayMOdeCtl});
    zrchartstyle::addButtonGroup(buttons, {multiColorCheck, filterButton, menuButton}, Qt::AlignRight);
    layout->addWidget(bar);
}

void BigPieChartViewController::setFilterButtonStatus(QAbstractButton *button, bool filterIsOn)
{
    if (!button)
        return;
    QFont font = button->font();
    // Has to stay the size setUpView measured the button's fixed width with.
    font.setPixelSize(12);
    font.setBold(filterIsOn);
    button->setFont(font);
    QPalette palette = button->palette();
    const QColor color = filterIsOn ? QColor::fromRgbF(0.93f, 0.69f, 0.35f) : QColor::fromRgbF(0.3f, 0.3f, 0.3f);
    // Both roles get the colour, so the title has it whichever of the two the style paints with.
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    button->setPalette(palette);
}

// --- Data, filter and settings --------------------------------------------------------------------

void BigPieChartViewController::readNewestSnapshot()
{
    // The first entry is taken as the newest, which relies on the array being kept newest first.
    // With no data set or no snapshot in it the pointer becomes null, and rebuildFromStore then
    // skips the filtering.
    QMutexLocker locker(&m_store.storeLock());
    const bool any = m_store.appData && !m_store.appData->zrLogArray.isEmpty();
    m_originalLogItem = any ? m_store.appData->zrLogArray.first() : nullptr;
}

// A category, collection, location or tag deleted since the filter was chosen no longer narrows
// the pie: the filter popover shows "All" for it, and the pie shows what the popover says. Not
// while the data set is loading or could not be read, when its records say nothing.
void BigPieChartViewController::dropFilterOfGoneRecords()
{
    if (!m_filter.isOn() || m_store.notLoadedReason())
        return;
    // The work is done on a copy, so the comparison further down can tell whether anything was
    // dropped. With the records still there, neither the settings nor the button are touched.
    zrpie::ItemFilter kept = m_filter;
    {
        QMutexLocker locker(&m_store.storeLock());
        if (!m_store.appData)
            return;
        // The four conditions are checked one by one: with the location gone and the tag still
        // there, the location is cleared and the pie stays narrowed by the tag. An empty ID sets
        // no condition and is not looked up.
        if (!kept.locationID.isEmpty() && !m_store.getLocationFromID(kept.locationID))
            kept.locationID.clear();
        if (!kept.roomID.isEmpty() && !m_store.getRoomFromID(kept.roomID))
            kept.roomID.clear();
        if (!kept.collectionID.isEmpty() && !m_store.getCollectionFromID(kept.collectionID))
            kept.collectionID.clear();
        if (!kept.tagID.isEmpty() && !m_store.getTagFromID(kept.tagID))
            kept.tagID.clear();
    }
    if (kept == m_filter)
        return;
    // Changes the filter, its stored copy and the button, but not the slices: making those again
    // is left to the caller.
    m_filter = kept;
    QSettings settings;
    zrpie::writeFilter(settings, m_filter);
    settings.sync();
    setFilterButtonStatus(filterButton, m_filter.isOn());
}

// Starts from the unfiltered snapshot and not from the last result, so a wider filter brings items
// back. The colours depend on the filter and are made along with it; the drawn slices change with
// the next reloadAndFilterData.
void BigPieChartViewController::ApplyFilter()
{
    {
        QMutexLocker locker(&m_store.storeLock());
        m_currentLogItem = zrpie::applyFilter(m_store.appData.get(), m_originalLogItem, m_filter);
    }
    setColorDictionary();
}

void BigPieChartViewController::setColorDictionary()
{
    QMutexLocker locker(&m_store.storeLock());
    m_colorDictionary = zrpie::colorDictionary(m_store.appData.get(), m_filter, m_greenScheme);
}

void BigPieChartViewController::loadPieChartSettings()
{
    m_labelSettings = zrpie::readLabelSettings(QSettings());
    amountDisplayMOdeCtl->setSelectedSegment(int(m_labelSettings.kind));
}

// Colours and label settings come before the slices, since reloadAndFilterData copies both into
// what it hands to the host. The filtered snapshot stays, as neither setting changes which items
// are in it.
void BigPieChartViewController::pieChartSettingsChange()
{
    setColorDictionary();
    loadPieChartSettings();
    reloadAndFilterData();
}

ZRM_ZRLogPtr BigPieChartViewController::originalLogItem()
{
    ensureUpToDate();
    return m_originalLogItem;
}

ZRM_ZRLogPtr BigPieChartViewController::currentLogItem()
{
    ensureUpToDate();
    return m_currentLogItem;
}

const QHash<QString, QString> &BigPieChartViewController::colorDictionaryA()
{
    ensureUpToDate();
    // A reference to the member itself: its contents change with the next rebuild, so a caller
    // that compares before and after needs a copy.
    return m_colorDictionary;
}

int BigPieChartViewController::numberOfRecords()
{
    ensureUpToDate();
    // Counts the filtered snapshot, not the original one.
    return zrpie::recordCount(m_currentLogItem.get());
}

void BigPieChartViewController::reloadAndFilterData()
{
    QList<TalvexGraphHost::Slice> slices;
    // The items' names as they are now; the label texts are made only for the slices a drawing
    // has room to label.
    QStringList names;
    // The base for the label texts is the assets value of the filtered snapshot, or 0 when there
    // is none.
    const double base = m_currentLogItem ? m_currentLogItem->assets.toDouble() : 0;
    {
        QMutexLocker locker(&m_store.storeLock());
        for (const ZRM_CategoryLogPtr &record : zrpie::sliceValues(m_currentLogItem.get())) {
            TalvexGraphHost::Slice slice;
            slice.itemID = record->categoryID;
            slice.value = record->value.toDouble();
            slice.fill = fromRgba(zrpie::sliceFill(m_colorDictionary, record->categoryID));
            slices << slice;
            names << m_store.getInventoryItemNameFromID(record->categoryID);
        }
    }
    // The label function owns copies of the settings, the base, the slices and the names, so the
    // host can call it at a later drawing without the store or its lock. In return, a changed
    // label setting shows only after this method has run again. The flag tells a missing snapshot
    // from one that gives no slices.
    hostViewA->setSlices(slices, m_currentLogItem != nullptr,
                         [settings = m_labelSettings, base, slices, names](int index) {
                             const double value = slices.at(index).value;
                             const QString text = zrpie::labelText(settings, value, base, names.at(index));
                             // Cut at the chart's edge, a label keeps its amount whole, or a
                             // name alone its first letter.
                             const QString amount = zrpie::amountPart(settings.kind, value, base);
                             if (text == amount)
                                 return TalvexGraphHost::Label(text);
                             return TalvexGraphHost::Label(text, amount.isEmpty() ? 1 : amount.size());
                         });
}

void BigPieChartViewController::viewHasResized()
{
    // The ring follows the host's height as it paints; a resize only asks for a redraw.
    hostViewA->update();
}

void BigPieChartViewController::zrDataReFetchedHandler()
{
    // The filter is checked first, so a rebuild below already uses what is left of it. The flag
    // goes up before the visibility test: a hidden pie keeps it until it is shown or read, and ten
    // saves in between cost one rebuild.
    dropFilterOfGoneRecords();
    m_outOfDate = true;
    // Every save of the data set posts this: a pie behind another screen waits for its showing.
    if (isVisible())
        ensureUpToDate();
}

void BigPieChartViewController::ensureUpToDate()
{
    if (m_outOfDate)
        rebuildFromStore();
}

void BigPieChartViewController::showEvent(QShowEvent *event)
{
    BigPieChartView::showEvent(event);
    // A showing with no change since the last one costs just the test of the flag.
    ensureUpToDate();
}

void BigPieChartViewController::rebuildFromStore()
{
    // Lowered before the work, so that an accessor called from within the rebuild could not start
    // a second one.
    m_outOfDate = false;
    readNewestSnapshot();
    // The colours are made once: at 100,000 items each making takes a good part of a second.
    if (m_originalLogItem) {
        ApplyFilter(); // with the colours
    } else {
        // The old filtered snapshot has to go too, or reloadAndFilterData would go on drawing it.
        m_currentLogItem = nullptr;
        setColorDictionary();
    }
    reloadAndFilterData();
}

void BigPieChartViewController::filterChangeHandler()
{
    // The choices are read from the popover's own content, so a pie that hears the event without
    // having a filter popover keeps the filter it has.
    if (!filterPopover)
        return;
    auto *content = qobject_cast<PieChartItemFilterVC *>(filterPopover->contentViewController());
    if (!content)
        return;
    // A null row becomes an empty ID, which sets no condition. Choosing just a location gives one
    // ID and three empty ones.
    m_filter.tagID = content->selectedTagRow ? content->selectedTagRow->ID : QString();
    m_filter.roomID = content->selectedRoomRow ? content->selectedRoomRow->ID : QString();
    m_filter.collectionID = content->selectedCollectionRow ? content->selectedCollectionRow->ID : QString();
    m_filter.locationID = content->selectedLocationRow ? content->selectedLocationRow->ID : QString();
    // A popover left open while one of its records was deleted may still offer it.
    dropFilterOfGoneRecords();
    {
        QSettings settings;
        // Written here in any case, because dropFilterOfGoneRecords stores the filter just when it
        // had to drop something.
        zrpie::writeFilter(settings, m_filter);
        settings.sync();
    }
    setFilterButtonStatus(filterButton, m_filter.isOn());
    // Works on the snapshot already held and leaves m_outOfDate alone, so a pie that missed a
    // change of the data still rebuilds at its next showing.
    ApplyFilter();
    reloadAndFilterData();
}

// --- Own controls ---------------------------------------------------------------------------------

void BigPieChartViewController::categoryDisplayModeChanged()
{
    QSettings settings;
    // Stored first and then read back by loadPieChartSettings, so the stored value,
    // m_labelSettings and the control end up the same.
    settings.setValue(zrpie::keys::labelType, double(amountDisplayMOdeCtl->selectedSegment()));
    settings.sync();
    loadPieChartSettings();
    reloadAndFilterData();
}

void BigPieChartViewController::multiColorChanged()
{
    m_greenScheme = !multiColorCheck->isChecked();
    QSettings settings;
    settings.setValue(zrpie::keys::colorScheme, m_greenScheme);
    settings.sync();
    pieChartSettingsChange();
}

void BigPieChartViewController::rotationChanged()
{
    // The slider sets the rotation outright, whatever turned the pie before.
    hostViewA->setStartAngle(zrpie::degreesToRadians(rotationSliderCtl->value()));
}

void BigPieChartViewController::chartMenuHandler()
{
    // A true answer means the click was used up on the popover already there, so the button works
    // as a switch.
    if (KWTPopover::toggleOff(menuPopover))
        return;
    auto *content = new PieChartMenuViewController;
    // Names on or off show at once.
    connect(content, &PieChartMenuViewController::nameInLabelChanged, this, [this] {
        // The handler takes no value from the signal but reads the settings again, so the menu has
        // to store the change before it emits.
        loadPieChartSettings();
        reloadAndFilterData();
    });
    zrchartstyle::showButtonPopover(menuPopover, content, this, menuButton, KWTPopoverEdgeBelow);
}

void BigPieChartViewController::filterButtonAction()
{
    if (KWTPopover::toggleOff(filterPopover))
        return;
    zrchartstyle::showButtonPopover(filterPopover, new PieChartItemFilterVC(m_store), this, filterButton,
                                    KWTPopoverEdgeAbove);
}

void BigPieChartViewController::printChartA()
{
    // A hidden pie may still hold the slices of older data, so they are made again before the host
    // is printed.
    ensureUpToDate();
    ZRPrintViewController::GenericPrint(m_store, hostViewA, 40, 200, 10, 10, false);
}

bool BigPieChartViewController::copyChartToClipboardA()
{
    ensureUpToDate();
    return ZRPrintViewController::GenericChartToClipboard(hostViewA);
}

// --- Interaction ----------------------------------------------------------------------------------

void BigPieChartViewController::mouseHit(const QVariantMap &userInfo)
{
    // Another pie's report (the dashboard's and the section's pies both listen).
    const QVariant host = userInfo.value(QStringLiteral("host"));
    // A report that names no host is accepted.
    if (host.isValid() && host.value<QObject *>() != hostViewA)
        return;
    const QString type = userInfo.value(QStringLiteral("type")).toString();
    // Reported in single precision.
    const QPointF at(float(userInfo.value(QStringLiteral("x")).toDouble()),
                     float(userInfo.value(QStringLiteral("y")).toDouble()));
    if (type == QLatin1String("mouseMoved")) {
        m_lastMousePosition = at;
    } else if (type == QLatin1String("mouseDown")) {
        m_lastMousePosition = at;
        // The position and the centre are both in the host's coordinates. The angle at the press
        // is what the first step of a drag is measured from.
        m_lastAngle = zrpie::pointerAngle(at, hostViewA->centre());
    } else if (type == QLatin1String("mouseDragged")) {
        m_lastMousePosition = at;
        const double angle = zrpie::pointerAngle(at, hostViewA->centre());
        // The pie turns by the change of the pointer's angle since the last report, not to that
        // angle, so it does not jump when gripped. With a start angle of 1.00 and the pointer
        // going from 0.50 to 0.62, the new start angle is 1.12.
        if (m_dragging)
            hostViewA->setStartAngle(hostViewA->startAngle() + angle - m_lastAngle);
        m_lastAngle = angle;
    } else if (type == QLatin1String("mouseUp")) {
        // The one place where a drag ends; later moves still update the remembered position but no
        // longer turn the pie.
        m_dragging = false;
    }
}

void BigPieChartViewController::pieChartRotated_A(const QVariant &degrees)
{
    // The value is a step added to the present rotation, unlike the slider's absolute one: a step
    // of 90 degrees adds about 1.57 radians. Something that is not a number is ignored.
    bool ok = false;
    const double step = degrees.toDouble(&ok);
    if (!ok)
        return;
    hostViewA->setStartAngle(hostViewA->startAngle() + zrpie::degreesToRadians(step));
}

void BigPieChartViewController::sliceTouchDown(int)
{
    // Turns nothing yet: mouseHit does that with the next mouseDragged report. The index is not
    // needed, since the ring turns as a whole.
    m_dragging = true;
}

void BigPieChartViewController::sliceWasSelected(int index)
{
    m_dragging = true;
    // Closed before the index is tested, so an index without a slice still clears the old details.
    closeChartInfoView();
    const QList<TalvexGraphHost::Slice> &slices = hostViewA->slices();
    if (index < 0 || index >= slices.size())
        return;
    const TalvexGraphHost::Slice &slice = slices.at(index);
    QString name;
    {
        // The name is looked up at the click, while the amount comes from the slice as it was
        // drawn.
        QMutexLocker locker(&m_store.storeLock());
        name = zrpie::detailName(m_store.getInventoryItemNameFromID(slice.itemID));
    }
    const double base = m_currentLogItem ? m_currentLogItem->assets.toDouble() : 0;
    const QString amount = zrpie::detailAmount(slice.value, base);
    const QColor color = QColor::fromRgbF(0.28f, 0.73f, 0.24f);

    // Where the mouse went down (or was last dragged), the popover above it.
    const QPoint at = hostViewA->mapTo(this, QPoint(int(m_lastMousePosition.x()), int(m_lastMousePosition.y())));
    NSPLotPointAnnotationController::showAnnotation(
        pointAnnotationPopover, this, at, false, [amount, name, color](NSPLotPointAnnotationController &content) {
            content.setValuesWithAmount(amount, QString(), name, color);
        });
}

void BigPieChartViewController::closeChartInfoView()
{
    NSPLotPointAnnotationController::closeAnnotation(pointAnnotationPopover);
}
