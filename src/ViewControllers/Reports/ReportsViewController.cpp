/*
 * Builds the Reports screen, a bar of tiles above a column of filters and options beside a
 * preview, and gathers the picks into a ZRReportRequest. A tile's signal reaches reportChanged(),
 * which brings up that kind's tab; the tab's Make Report button calls generateReport() with its
 * own kind. Option controls sit in m_controls under their object names, which the build methods
 * register and requestFor() looks up, so both sides must agree on them. setFilters() refills the
 * popups from the store, under its lock, when the screen is shown or its data is fetched again.
 */
#include "ViewControllers/Reports/ReportsViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRTagItems.h"
#include "Model/ZRText.h"
#include "ViewControllers/Reports/ReportImageView.h"
#include "ViewControllers/Reports/ZRTwoUpPdfView.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRElidingPopup.h"
#include "Views/ZRImages.h"
#include "Views/ZRRecordPopup.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRTagImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One tile with its caption. The members tile and label are object names; caption is the source
// text handed to zrText() when the widgets are built; image is the stem to which ReportImageView
// adds N, H or S.
struct TileRow
{
    ZRReportKind kind;
    const char *tile;
    const char *label;
    const char *caption;
    const char *image;
};

// The order matters: a tile sends its kind's number as the report ID, and reportChanged() uses
// that number less one as the index of tile, caption and tab. So the row at index n must hold the
// kind numbered n + 1, and a new row needs the next number.
const TileRow kTiles[] = {
    {ZRReportKind::ItemList, "reportItemListBtn", "reportItemListLabel", "Item List", "ReportItemList"},
    {ZRReportKind::Comprehensive, "reportType2Btn", "reportType2Label", "Comprehensive", "ReportComprehensive"},
    {ZRReportKind::Warranty, "reportType3Btn", "reportType3Label", "Warranty", "ReportWarranty"},
    {ZRReportKind::Summary, "reportType4Btn", "reportType4Label", "Summary", "ReportSummary"},
    {ZRReportKind::Photo, "reportType5Btn", "reportType5Label", "Photos & Documents", "ReportPhoto"},
    {ZRReportKind::Packing, "reportType6Btn", "reportType6Label", "Packing List", "ReportPacking"},
    {ZRReportKind::Loan, "reportType7Btn", "reportType7Label", "Loaned Items", "ReportLoan"},
};

const QColor kCaptionOrange(0xff, 0x80, 0x00);

// The options of the chosen kind, one tab per kind. Only the tiles choose the tab: the tab
// widget's own Ctrl+Tab would show another kind's options under the chosen kind's preview, whose
// Save and E-mail then took a report other than the one its Make Report had made.
class KindOptionsTabs : public QTabWidget
{
protected:
    // Ignoring the event passes the key on to the parent widget instead of swallowing it here.
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
};

// The box is made without a parent; the form layout it is added to, or an explicit setParent(),
// supplies one. Its name is also its key in m_controls.
QCheckBox *checkBox(const QString &name, const QString &title, bool checked)
{
    auto *box = new QCheckBox(title);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// The index counts from 0 in the order of the labels. requestFor() compares or stores these
// indexes, so reordering the labels changes what a request says.
ZRSegmentedControl *segments(const QString &name, const QStringList &labels, int selected)
{
    auto *control = new ZRSegmentedControl(name, labels);
    control->setSelectedSegment(selected);
    return control;
}

// The options keep their column's width, with room for a scroll bar; a window too short for them
// (a large desktop font makes them taller than a small screen) scrolls them instead of growing
// past the screen.
QScrollArea *scrolledUpAndDown(QWidget *panel)
{
    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("reportParametersScroller"));
    scroller->setFocusPolicy(Qt::NoFocus); // Tab goes to the options, not to the frame round them
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setWidget(panel);
    // The panel's fixed width doubles as its minimum width, which makes it readable here before
    // any layout has run. With a panel of 330 and a scroll bar of 16 pixels the frame is 346 wide,
    // so the bar covers no option when it appears.
    scroller->setFixedWidth(panel->minimumWidth() + scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // On the screen's own grey, as before.
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    // setWidget() switches this on for the widget it takes, so it has to be switched off after
    // that call, not before.
    panel->setAutoFillBackground(false);
    return scroller;
}

} // namespace

// Both hooks are static, thus shared by all instances, and start out empty. Calling an empty
// std::function throws, so test them before use.
std::function<QString(QWidget *, const QString &, const QString &)> ReportsViewController::saveFileChooser;
std::function<bool(const QString &, const QStringList &)> ReportsViewController::startDetached;

ReportsViewController::ReportsViewController(ZRData &store, QWidget *parent) : ReportsView(parent), m_store(store)
{
    setObjectName(QStringLiteral("ReportsViewController"));
    setBackgroundColor(QColor(0xf2, 0xf2, 0xf4));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Qt::Vertical stacks the parts, the bar on top and the rest below, despite the member's name.
    horizontalSplitView = new QSplitter(Qt::Vertical, this);
    horizontalSplitView->setObjectName(QStringLiteral("horizontalSplitView"));
    horizontalSplitView->setChildrenCollapsible(false);
    horizontalSplitView->setHandleWidth(1);
    auto *bar = new ZRColoredView;
    bar->setObjectName(QStringLiteral("reportBar"));
    bar->setBackgroundColor(QColor(0xe4, 0xe6, 0xea));
    // The bar keeps its height; the parameters and the preview take every change of size.
    bar->setFixedHeight(REPORT_BAR_HEIGHT);
    buildReportBar(bar);
    auto *lower = new QWidget;
    auto *lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(scrolledUpAndDown(buildParameters()));
    lowerLayout->addWidget(buildPreview(), 1);
    horizontalSplitView->addWidget(bar);
    horizontalSplitView->addWidget(lower);
    horizontalSplitView->setStretchFactor(0, 0);
    horizontalSplitView->setStretchFactor(1, 1);
    // Handle 1 is the one between the two parts. Disabled, it cannot be dragged, so it serves as a
    // plain dividing line.
    horizontalSplitView->handle(1)->setEnabled(false);
    layout->addWidget(horizontalSplitView);

    // This needs the tiles, captions, tabs and preview, so it comes after they are built. It
    // resets the other tiles but does not mark the chosen one, because a click has already done
    // that; at the start there was no click, hence setSelected() below. Taking the first tile is
    // right only while m_selectedReportID starts at 1.
    reportChanged(m_selectedReportID);
    m_tiles.first()->setSelected();

    // A data set changed while the screen shows (the field labels in the settings, a sync, a
    // restore): its choices are made again, keeping those picked for the next report (a phone
    // syncing item after item would otherwise undo a pick unseen).
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) {
        // A hidden screen can skip the work, since showEvent() fills the lists and captions when
        // it comes up.
        if (!isVisible())
            return;
        setFilters(true);
        setCustomFieldCaptions();
    });
}

ReportsViewController::~ReportsViewController() = default;

// Lays out one column per row of kTiles, picture over caption, with a stretch at either end to
// keep the group centred. The widgets get their parent when their column joins the bar's layout.
void ReportsViewController::buildReportBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 20, 24, 16);
    row->setSpacing(8);
    row->addStretch(1);
    for (const TileRow &tileRow : kTiles) {
        auto *column = new QVBoxLayout;
        column->setSpacing(8);
        auto *tile = new ReportImageView(static_cast<qint64>(tileRow.kind), QString::fromLatin1(tileRow.image));
        tile->setObjectName(QString::fromLatin1(tileRow.tile));
        connect(tile, &ReportImageView::reportChanged, this, &ReportsViewController::reportChanged);
        // A large desktop font leaves a caption less room than it needs: it ends in "…" and
        // reads whole under the pointer, rather than running into its neighbours.
        auto *label = new ZRCellLabel;
        label->setText(zrText(tileRow.caption));
        // The tile itself has no text, so it borrows the translated caption as its name for screen
        // readers.
        tile->setAccessibleName(label->text());
        label->setObjectName(QString::fromLatin1(tileRow.label));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setMinimumWidth(96);
        column->addWidget(tile, 0, Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addStretch(1);
        row->addLayout(column);
        // Both lists grow in step with kTiles; reportChanged() relies on the same index finding a
        // tile and its caption.
        m_tiles.append(tile);
        m_tileLabels.append(label);
    }
    row->addStretch(1);
}

QWidget *ReportsViewController::buildParameters()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("reportParameters"));
    // scrolledUpAndDown() reads this width back through minimumWidth(), so a change here carries
    // over to the scroller.
    panel->setFixedWidth(330);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 12, 14);

    auto *filters = new QFormLayout;
    const auto popup = [this](const char *name, void (ReportsViewController::*action)()) {
        // The panel has a fixed width: a long name ends in an ellipsis instead of being cut.
        auto *box = new ZRElidingPopup;
        box->setObjectName(QString::fromLatin1(name));
        // activated is sent for a choice by the user, not for a change made in code. So
        // setFilters() can refill the popups without setting off these actions, and stores the
        // selected rows itself.
        connect(box, &QComboBox::activated, this, action);
        return box;
    };
    locNamesPopup = popup("locNamesPopup", &ReportsViewController::locationChangeAction);
    roomNamesPopup = popup("roomNamesPopup", &ReportsViewController::roomChangeAction);
    collectionNamesPopup = popup("collectionNamesPopup", &ReportsViewController::collectionChangeAction);
    tagNamesPopup = popup("tagNamesPopup", &ReportsViewController::tagChangeAction);
    tagImage = new QLabel;
    tagImage->setObjectName(QStringLiteral("tagImage"));
    tagImage->setFixedSize(18, 18);
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(tagNamesPopup, 1);
    tagRow->addWidget(tagImage);
    filters->addRow(zrText("Location:"), locNamesPopup);
    filters->addRow(zrText("Category:"), roomNamesPopup);
    filters->addRow(zrText("Collection:"), collectionNamesPopup);
    filters->addRow(zrText("Tag:"), tagRow);
    column->addLayout(filters);
    column->addSpacing(10);

    reportParamsTabView = new KindOptionsTabs;
    reportParamsTabView->setObjectName(QStringLiteral("reportParamsTabView"));
    // The tiles choose the tab.
    reportParamsTabView->tabBar()->hide();
    reportParamsTabView->setDocumentMode(true);
    // Tabs are added in the order of kTiles, which puts the kind numbered 1 at index 0. All of
    // them are built up front, so requestFor() can read the controls of a tab that is not showing.
    for (const TileRow &tileRow : kTiles)
        reportParamsTabView->addTab(buildTab(tileRow.kind), zrText(tileRow.caption));

    // The heir options belong to the estate reports, which no tile makes: their tab is never shown.
    auto *heirTab = new QWidget;
    auto *heirForm = new QFormLayout(heirTab);
    heirNamesPopup = popup("heirNamesPopup", &ReportsViewController::heirChangeAction);
    auto *heirLabel = new QLabel(zrText("Heir:"));
    heirLabel->setObjectName(QStringLiteral("r6_heirLabel"));
    auto *heirType = segments(QStringLiteral("r6_documentTypeCtl"), {zrText("Items"), zrText("Heirs"), zrText("Heir")}, 0);
    connect(heirType, &ZRSegmentedControl::activated, this, &ReportsViewController::heirOptionChanged);
    auto *heirItems = checkBox(QStringLiteral("heirReportItemCheck"), zrText("Include all items"), false);
    auto *heirPhoto = checkBox(QStringLiteral("r6_includeItemPhoto"), zrText("Include item photos"), false);
    // Registered before heirOptionChanged() runs below: it looks these controls up by name and
    // uses the result without a null check.
    for (QWidget *control : std::initializer_list<QWidget *>{heirType, heirItems, heirPhoto, heirLabel, heirNamesPopup})
        m_controls.insert(control->objectName(), control);
    heirForm->addRow(heirType);
    heirForm->addRow(heirLabel, heirNamesPopup);
    heirForm->addRow(heirItems);
    heirForm->addRow(heirPhoto);
    // Added after the seven tile tabs, it gets index 7, while reportChanged() lets through only
    // IDs 1 to 7 and so reaches indexes 0 to 6. Adding it earlier would shift the tabs away from
    // their tiles.
    reportParamsTabView->addTab(heirTab, zrText("Estate"));
    heirOptionChanged();

    column->addWidget(reportParamsTabView, 1);
    return panel;
}

// Builds the options of one kind and a Make Report button bound to that kind. The defaults set
// here are what a request carries until the user changes something. Names must differ between tabs
// as well, since they share m_controls and a second insert under a name would replace the first.
QWidget *ReportsViewController::buildTab(ZRReportKind kind)
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    form->setContentsMargins(0, 8, 0, 0);
    // Hands the control back so that registering can be nested in addRow(). It comes back as a
    // plain QWidget, and m_controls holds it as one too, so readers must cast to the type created
    // here.
    const auto add = [this](QWidget *control) {
        m_controls.insert(control->objectName(), control);
        return control;
    };
    const auto customTitle = [&](const char *name) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        zraccess::setPlaceholder(edit, zrText("Custom title"));
        form->addRow(zrText("Title:"), add(edit));
    };
    const QStringList sortFields = {zrText("Name"), zrText("Location"), zrText("Category")};
    const QStringList orders = {zrText("Ascending"), zrText("Descending")};

    switch (kind) {
    case ZRReportKind::ItemList: {
        customTitle("r1_CustomTitle");
        form->addRow(zrText("Sort by:"), add(segments(QStringLiteral("r1_SortCtl"), sortFields, 0)));
        form->addRow(QString(), add(segments(QStringLiteral("r1_AscendingCtl"), orders, 0)));
        // Kept for the reports that share the item list's choices; none of them prints these
        // columns, so they are not offered.
        auto *location = add(checkBox(QStringLiteral("r1_LocationCheck"), zrText("Location column"), true));
        auto *room = add(checkBox(QStringLiteral("r1_RoomCheck"), zrText("Category column"), true));
        // No layout takes these two boxes, so the tab is made their parent by hand; it then owns
        // them, and they do not become windows of their own. Hidden, they keep their checked
        // state, which requestFor() still reads for the item list, packing and loan reports.
        location->setParent(tab);
        room->setParent(tab);
        location->hide();
        room->hide();
        form->addRow(add(checkBox(QStringLiteral("r1_ValueCheck"), zrText("Include total value"), true)));
        auto *column = segments(QStringLiteral("r1_SerialOrValue"),
                                {zrText("Serial Number"), zrText("Value"), zrText("Custom Field")}, 0);
        connect(column, &ZRSegmentedControl::activated, this, &ReportsViewController::r1_fieldSegmentChanged);
        form->addRow(zrText("Column:"), add(column));
        auto *customLabel = new QLabel(zrText("Custom field:"));
        customLabel->setObjectName(QStringLiteral("r1_customLabel"));
        auto *field = segments(QStringLiteral("r1_customFieldSegment"), {"A", "B", "C", "D"}, 0);
        connect(field, &ZRSegmentedControl::activated, this, &ReportsViewController::r1_customSegmentChanged);
        // A caption beside the segments would widen the captions' column and cut the choices above.
        form->addRow(add(customLabel));
        form->addRow(add(field));
        // No report adds the custom numbers up apart from the totals: the box stays off.
        auto *aggregate = add(checkBox(QStringLiteral("r1_customAggregate"), zrText("Aggregate"), false));
        aggregate->setEnabled(false);
        form->addRow(aggregate);
        // Brings the visibility in line with the starting segment: Serial Number is 0, so the
        // custom field controls start hidden. It must follow the registration of the controls
        // above.
        r1_fieldSegmentChanged();
        break;
    }
    case ZRReportKind::Comprehensive:
        customTitle("r2_CustomTitle");
        form->addRow(zrText("Sort by:"), add(segments(QStringLiteral("r2_SortCtl"), sortFields, 0)));
        form->addRow(QString(), add(segments(QStringLiteral("r2_AscendingCtl"), orders, 0)));
        form->addRow(add(checkBox(QStringLiteral("r2_ImageCheck"), zrText("Include item pictures"), true)));
        form->addRow(add(checkBox(QStringLiteral("r2_totalCheck"), zrText("Include totals"), true)));
        break;
    case ZRReportKind::Warranty:
        customTitle("r3_CustomTitle");
        form->addRow(add(checkBox(QStringLiteral("r3_ExpiredCheck"), zrText("Only expired warranties"), false)));
        form->addRow(add(checkBox(QStringLiteral("r3_LocationCheck"), zrText("Location"), true)));
        form->addRow(add(checkBox(QStringLiteral("r3_RoomCheck"), zrText("Category"), true)));
        form->addRow(add(checkBox(QStringLiteral("r3_SerialNumCheck"), zrText("Serial number"), true)));
        form->addRow(add(checkBox(QStringLiteral("r3_ValueCheck"), zrText("Expiry date and total value"), true)));
        break;
    case ZRReportKind::Summary:
        customTitle("r4_CustomTitle");
        break;
    case ZRReportKind::Photo: {
        customTitle("r5_CustomTitle");
        // Five captions need the tab's whole width to show whole.
        form->addRow(new QLabel(zrText("Show:")));
        QWidget *choice = add(segments(QStringLiteral("r5_documentTypeCtl"),
                                       {zrText("All"), zrText("Photos"), zrText("Documents"), zrText("Receipts"),
                                        zrText("Main")},
                                       0));
        choice->setToolTip(zrText("Main: one document per item, its main document or else its first"));
        form->addRow(choice);
        break;
    }
    case ZRReportKind::Packing:
        // This popup exists only once the packing tab has been built, and setFilters() fills it
        // without a check, so the Packing row has to stay in kTiles.
        packingListsPopup = new QComboBox;
        packingListsPopup->setObjectName(QStringLiteral("packingListsPopup"));
        connect(packingListsPopup, &QComboBox::activated, this, &ReportsViewController::packingListChangeAction);
        form->addRow(zrText("Packing list:"), add(packingListsPopup));
        customTitle("r8_CustomTitle");
        form->addRow(zrText("Column:"), add(segments(QStringLiteral("packingSegment"), {zrText("Weight"), zrText("Value")}, 0)));
        form->addRow(add(checkBox(QStringLiteral("groupByLocationCheck"), zrText("Group by location"), false)));
        break;
    case ZRReportKind::Loan:
        customTitle("r9_CustomTitle");
        form->addRow(add(checkBox(QStringLiteral("onlyOverdueItemsBtn"), zrText("Only overdue items"), false)));
        break;
    default:
        break;
    }

    auto *make = new QPushButton(zrText("Make Report"));
    make->setObjectName(QStringLiteral("makeReportBtn%1").arg(static_cast<int>(kind)));
    make->setDefault(true);
    // The kind is captured by value, because the button outlives this call. The report made is
    // thus the one whose tab holds the button.
    connect(make, &QPushButton::clicked, this, [this, kind] { generateReport(kind); });
    form->addRow(make);
    m_makeButtons.append(make);
    // A kind whose pages come later shows its tab, but nothing on it can be used yet.
    const ZRReportKindInfo *info = zrreport::kindInfo(kind);
    // A kind without an entry is disabled just like one whose entry has no make. Disabling the tab
    // also disables the controls and the button inside it.
    tab->setEnabled(info && info->make);
    return tab;
}

// --- Showing the screen and choosing a kind ------------------------------------------------------

void ReportsViewController::showEvent(QShowEvent *event)
{
    ReportsView::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Refilling then would put back the last reports' filters and lose picks not yet
    // used.
    if (event->spontaneous())
        return;
    setFilters();
    setCustomFieldCaptions();
}

void ReportsViewController::setCustomFieldCaptions()
{
    // Four empty strings, so without a model the loop below still has a label for each segment and
    // falls back to the bare letters.
    QStringList labels(4);
    {
        // The lock covers just the reading of the model. The strings are copied into labels, so
        // the segments can be relabelled after it is released.
        QMutexLocker locker(&m_store.storeLock());
        if (const ZRM_Model *model = m_store.appData.get())
            labels = {model->customA, model->customB, model->customC, model->customD};
    }
    auto *field = static_cast<ZRSegmentedControl *>(m_controls.value(QStringLiteral("r1_customFieldSegment")));
    const QString letters = QStringLiteral("ABCD");
    // A field named Size in customA gives "A - Size"; an empty name gives "A". Setting all four
    // again also clears a name that has since been removed.
    for (int i = 0; i < 4; ++i)
        field->setLabel(labels[i].isEmpty() ? QString(letters[i]) : QStringLiteral("%1 - %2").arg(letters[i], labels[i]),
                        i);
}

void ReportsViewController::reportChanged(int reportID)
{
    // Valid IDs run from 1 to the number of rows, 7 here. Others are dropped before the ID is used
    // as an index; 0 would become -1.
    if (reportID < 1 || reportID > static_cast<int>(std::size(kTiles)))
        return;
    // All captions go black first, so the one chosen before needs no tracking; the new one is
    // coloured afterwards, with the style "color: #ff8000;".
    for (QLabel *label : std::as_const(m_tileLabels))
        label->setStyleSheet(QStringLiteral("color: black;"));
    reportParamsTabView->setCurrentIndex(reportID - 1);
    setDefaultPDFViewForReportType(reportID - 1);
    m_selectedReportID = reportID;
    m_tileLabels[reportID - 1]->setStyleSheet(QStringLiteral("color: %1;").arg(kCaptionOrange.name()));
    // The chosen tile is left out because it already shows its select image; resetting it would
    // undo the click that led here.
    for (int i = 0; i < m_tiles.size(); ++i)
        if (i != reportID - 1)
            m_tiles[i]->resetImage();
}

// --- Filters ---------------------------------------------------------------------------------------

QString ReportsViewController::tagImageFor(const ZRM_TagsPtr &tag)
{
    // Without a tag the lookup gets an empty colour, which avoids reading through a null pointer
    // and gives the picture used beside the entry for all tags.
    return zrtags::filterButtonImageName(tag ? tag->hexColorString : QString());
}

// Refills the popups and settles which record is selected in each. With keepShown the records now
// selected are kept; without it the filters return to the m_filter IDs. A choice is carried over
// by ID rather than by pointer, so it survives when the store holds new objects for the same
// records.
void ReportsViewController::setFilters(bool keepShown)
{
    QMutexLocker locker(&m_store.storeLock());
    const ZRM_Model *model = m_store.appData.get();
    // Stands in when the store has no model, so the popups are still filled, with empty record
    // lists. It is declared outside the expression because data may refer to it until the method
    // ends.
    const ZRM_Model empty;
    const ZRM_Model &data = model ? *model : empty;
    // With keepShown and no row selected this gives an empty ID, not the last report's one. A user
    // who went back to all locations therefore keeps that choice through a sync.
    const auto choice = [keepShown](const auto &shown, const QString &lastReports) {
        return keepShown ? (shown ? shown->ID : QString()) : lastReports;
    };
    // Each filter: the all entry, then the records in store order; the chosen record is
    // selected, else the all entry.
    using zrrecordpopup::fill;
    m_selectedLocationRow = fill(locNamesPopup, zrText(" - All Locations -"), data.locationsArray,
                                 choice(m_selectedLocationRow, m_filterLocationID));
    m_selectedRoomRow = fill(roomNamesPopup, zrText(" - All Categories -"), data.rooms,
                             choice(m_selectedRoomRow, m_filterRoomID));
    m_selectedHeirRow = fill(heirNamesPopup, zrText(" - All Heirs -"), data.contacts,
                             choice(m_selectedHeirRow, m_filterHeirID));
    m_selectedCollectionRow = fill(collectionNamesPopup, zrText(" - All Collections -"), data.collections,
                                   choice(m_selectedCollectionRow, m_filterCollectionID));
    m_selectedTagRow = fill(tagNamesPopup, zrText(" - All Tags -"), data.tags, choice(m_selectedTagRow, m_filterTagID));

    // The packing list: the one the last packing report used (unless the one shown is kept), else
    // the one chosen before, else the first; no all entry.
    const QString previous = m_selectedPackingRow ? m_selectedPackingRow->ID : QString();
    // The IDs are tried in order. If the last report used P2 and the popup shows P1, opening the
    // screen selects P2, or P1 if P2 is gone, or else the first list. With keepShown both entries
    // are P1, so P2 is not considered.
    m_selectedPackingRow = zrrecordpopup::fillRecordsOnly(packingListsPopup, data.packing,
                                                          {keepShown ? previous : m_filterPackingID, previous});

    // Must follow the refill, because the picture depends on the tag that ended up selected. The
    // pixel ratio is passed along so that the picture suits the density of the screen.
    m_tagImageName = tagImageFor(m_selectedTagRow);
    tagImage->setPixmap(ZRImages::pixmap(m_tagImageName, tagImage->size(), devicePixelRatioF()));
}

void ReportsViewController::locationChangeAction()
{
    // Changes only the selected row, not m_filterLocationID, which setFilters() goes back to when
    // the screen is next shown. The actions for the other popups work the same way.
    m_selectedLocationRow = zrrecordpopup::recordOf<ZRMAssetLocation>(locNamesPopup);
}

void ReportsViewController::roomChangeAction()
{
    m_selectedRoomRow = zrrecordpopup::recordOf<ZRM_Rooms>(roomNamesPopup);
}

void ReportsViewController::collectionChangeAction()
{
    m_selectedCollectionRow = zrrecordpopup::recordOf<ZRM_Collections>(collectionNamesPopup);
}

void ReportsViewController::tagChangeAction()
{
    m_selectedTagRow = zrrecordpopup::recordOf<ZRM_Tags>(tagNamesPopup);
    // The picture beside the popup has to be changed along with the row, or it would go on showing
    // the colour of the previous tag.
    m_tagImageName = tagImageFor(m_selectedTagRow);
    tagImage->setPixmap(ZRImages::pixmap(m_tagImageName, tagImage->size(), devicePixelRatioF()));
}

void ReportsViewController::packingListChangeAction()
{
    m_selectedPackingRow = zrrecordpopup::recordOf<ZRM_PackingList>(packingListsPopup);
}

void ReportsViewController::heirChangeAction()
{
    m_selectedHeirRow = zrrecordpopup::recordOf<ZRM_Contact>(heirNamesPopup);
}

// --- Options ------------------------------------------------------------------------------------

void ReportsViewController::r1_fieldSegmentChanged()
{
    // Segment 2 is Custom Field. With Serial Number (0) or Value (1) the letter segments, their
    // caption and the box are hidden, but the chosen letter is remembered for the next time.
    const bool custom =
        static_cast<ZRSegmentedControl *>(m_controls.value(QStringLiteral("r1_SerialOrValue")))->selectedSegment() == 2;
    for (const char *name : {"r1_customLabel", "r1_customAggregate", "r1_customFieldSegment"})
        m_controls.value(QString::fromLatin1(name))->setVisible(custom);
}

void ReportsViewController::r1_customSegmentChanged()
{
    const int field =
        static_cast<ZRSegmentedControl *>(m_controls.value(QStringLiteral("r1_customFieldSegment")))->selectedSegment();
    // Indexes 0 and 1 are the letters A and B; C and D hide the box. This affects the display
    // alone, as the box is disabled and requestFor() does not read it.
    m_controls.value(QStringLiteral("r1_customAggregate"))->setVisible(field == 0 || field == 1);
}

// Items (0) shows just the box for all items. Heirs (1) shows the heir popup, its label and the
// photo box. Heir (2) shows the popup and label without the photo box.
void ReportsViewController::heirOptionChanged()
{
    const int segment =
        static_cast<ZRSegmentedControl *>(m_controls.value(QStringLiteral("r6_documentTypeCtl")))->selectedSegment();
    m_controls.value(QStringLiteral("heirReportItemCheck"))->setVisible(segment == 0);
    m_controls.value(QStringLiteral("heirNamesPopup"))->setVisible(segment != 0);
    m_controls.value(QStringLiteral("r6_heirLabel"))->setVisible(segment != 0);
    m_controls.value(QStringLiteral("r6_includeItemPhoto"))->setVisible(segment == 1);
}

// Takes a snapshot of the filters and of one kind's options, changing nothing on the screen.
// Options are stored under string keys, and a kind sets only the keys listed in its case, so a
// reader must allow for absent ones.
ZRReportRequest ReportsViewController::requestFor(ZRReportKind kind) const
{
    // These three helpers cast without checking, so a name must exist in m_controls and belong to
    // the type asked for; a misspelt name would give a null pointer.
    const auto segment = [this](const char *name) {
        return static_cast<ZRSegmentedControl *>(m_controls.value(QString::fromLatin1(name)))->selectedSegment();
    };
    const auto checked = [this](const char *name) {
        return static_cast<QCheckBox *>(m_controls.value(QString::fromLatin1(name)))->isChecked();
    };
    const auto text = [this](const char *name) {
        return static_cast<QLineEdit *>(m_controls.value(QString::fromLatin1(name)))->text();
    };
    ZRReportRequest request;
    request.kind = kind;
    // A null row leaves the ID and name at their defaults, so that filter stays open. The same
    // goes for the three filters below.
    if (m_selectedLocationRow) {
        request.filter.locationID = m_selectedLocationRow->ID;
        request.filter.locationName = m_selectedLocationRow->name;
    }
    if (m_selectedRoomRow) {
        request.filter.roomID = m_selectedRoomRow->ID;
        request.filter.roomName = m_selectedRoomRow->name;
    }
    if (m_selectedCollectionRow) {
        request.filter.collectionID = m_selectedCollectionRow->ID;
        request.filter.collectionName = m_selectedCollectionRow->name;
    }
    if (m_selectedTagRow) {
        request.filter.tagID = m_selectedTagRow->ID;
        request.filter.tagName = m_selectedTagRow->name;
    }
    QVariantMap &o = request.options;
    // The warranty, packing and loan reports follow the item list's sort and column choices.
    const auto itemListSort = [&] {
        // Both values come from the item list's tab, even when another tab is showing. Category
        // with Descending gives firstSortBy 2 and isAscending false.
        o.insert(QStringLiteral("firstSortBy"), segment("r1_SortCtl"));
        o.insert(QStringLiteral("isAscending"), segment("r1_AscendingCtl") == 0);
    };
    switch (kind) {
    case ZRReportKind::ItemList: {
        request.customTitle = text("r1_CustomTitle");
        itemListSort();
        o.insert(QStringLiteral("includeLocation"), checked("r1_LocationCheck"));
        o.insert(QStringLiteral("includeRoom"), checked("r1_RoomCheck"));
        // One segment feeds three flags, so exactly one of them is true: with Value (1), includeSN
        // is false, includeValue true and includeCustom false.
        const int column = segment("r1_SerialOrValue");
        o.insert(QStringLiteral("includeSN"), column == 0);
        o.insert(QStringLiteral("includeTotalValue"), checked("r1_ValueCheck"));
        o.insert(QStringLiteral("includeValue"), column == 1);
        o.insert(QStringLiteral("includeCustom"), column == 2);
        // Stored as 0 to 3 for A to D whatever the column, so it means something only when
        // includeCustom is true.
        o.insert(QStringLiteral("customValueID"), segment("r1_customFieldSegment"));
        break;
    }
    case ZRReportKind::Comprehensive:
        request.customTitle = text("r2_CustomTitle");
        o.insert(QStringLiteral("firstSortBy"), segment("r2_SortCtl"));
        o.insert(QStringLiteral("isAscending"), segment("r2_AscendingCtl") == 0);
        o.insert(QStringLiteral("includeImage"), checked("r2_ImageCheck"));
        o.insert(QStringLiteral("includeTotals"), checked("r2_totalCheck"));
        break;
    case ZRReportKind::Warranty:
        request.customTitle = text("r3_CustomTitle");
        itemListSort();
        o.insert(QStringLiteral("includeExpired"), checked("r3_ExpiredCheck"));
        o.insert(QStringLiteral("includeLocation"), checked("r3_LocationCheck"));
        o.insert(QStringLiteral("includeRoom"), checked("r3_RoomCheck"));
        o.insert(QStringLiteral("includeSN"), checked("r3_SerialNumCheck"));
        // In this report the key answers for the box captioned "Expiry date and total value", so
        // it covers more than the same key does in the item list.
        o.insert(QStringLiteral("includeValue"), checked("r3_ValueCheck"));
        break;
    case ZRReportKind::Summary:
        request.customTitle = text("r4_CustomTitle");
        break;
    case ZRReportKind::Photo:
        request.customTitle = text("r5_CustomTitle");
        // The number follows the order of the captions in buildTab(): 0 All, 1 Photos, 2
        // Documents, 3 Receipts, 4 Main.
        o.insert(QStringLiteral("documentType"), segment("r5_documentTypeCtl"));
        break;
    case ZRReportKind::Packing:
        request.customTitle = text("r8_CustomTitle");
        itemListSort();
        // These come from the item list's hidden boxes, which start checked and which the user
        // cannot reach. The packing tab offers no such choice of its own.
        o.insert(QStringLiteral("includeLocation"), checked("r1_LocationCheck"));
        o.insert(QStringLiteral("includeRoom"), checked("r1_RoomCheck"));
        o.insert(QStringLiteral("groupByLocation"), checked("groupByLocationCheck"));
        // With no list selected, for instance when the store has none, the ID used by the last
        // packing report is passed instead.
        o.insert(QStringLiteral("filterByPackingID"), m_selectedPackingRow ? m_selectedPackingRow->ID : m_filterPackingID);
        // Weight and Value are two ends of one segment, so a packing report gets one of the two
        // columns and not both.
        o.insert(QStringLiteral("includeWeight"), segment("packingSegment") == 0);
        o.insert(QStringLiteral("includeValue"), segment("packingSegment") == 1);
        break;
    case ZRReportKind::Loan:
        request.customTitle = text("r9_CustomTitle");
        itemListSort();
        o.insert(QStringLiteral("includeLocation"), checked("r1_LocationCheck"));
        o.insert(QStringLiteral("includeRoom"), checked("r1_RoomCheck"));
        o.insert(QStringLiteral("onlyOverdue"), checked("onlyOverdueItemsBtn"));
        break;
    // Any other kind, such as an estate report, leaves here with its number and the filters but no
    // title or options.
    default:
        break;
    }
    return request;
}
