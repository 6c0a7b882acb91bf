/*
 * Builds a tabbed settings form and turns each choice into a QSettings value followed by a
 * notification. loadSettings reads the stored values into members before setUpView builds the
 * widgets from them. The item, collection and location tables share one code path: kindOf maps a
 * table to its kind, and checkRow and chosenID give that kind's ticked row and chosen ID. Tables
 * pull their rows through the delegate methods, while a selection goes through
 * recordSelectionChanged to storeAndPost. Tag rows take their own way, through tagCell and
 * checkTagRow, and keep their choice in the store's selectedTagIDs. Refetched data runs
 * dataSetChanged, which rereads the settings and rebuilds the rows.
 */
#include "ViewControllers/Charts/LnChartMenuViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRLineChartData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRTagItems.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/ZRChartStyle.h"
#include "ViewControllers/Inventory/ZRItemFilterBox.h"
#include "Views/CustomizableTabView.h"
#include "Views/HHRoundedBox.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageView.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRViewBasedTableView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QSettings>
#include <QVBoxLayout>

namespace {

namespace keys = zrlinechart::keys;

constexpr int kContentWidth = 380;
constexpr int kContentHeight = 440;

// The value is written and synced before the notification goes out, so an observer that reads the
// settings in its handler finds the new value. Posting first would let it redraw from the old one.
void storeAndPost(const QString &key, const QVariant &value, const QString &notification)
{
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
    ZRNotificationCenter::postNotification(notification);
}

} // namespace

// --- Tag rows ----------------------------------------------------------------------------------

namespace zrtagrows {

// Counts 0 when no data is loaded, so the range checks in tagCell and checkTagRow also keep those
// functions from dereferencing a null appData.
int tagCount(const ZRData &store)
{
    return store.appData ? int(store.appData->tags.size()) : 0;
}

int rowOfTag(const ZRData &store, const QString &tagID)
{
    // An empty ID is what tagCell stores for a missing tag; it must match no row, not even a tag
    // whose own ID is empty.
    if (tagID.isEmpty())
        return -1;
    // Walks the rows in order and returns the first match. The list may hold null entries; they
    // are passed over but still count as rows, so the result stays a valid index into the tag
    // list.
    for (int row = 0; row < tagCount(store); ++row)
        if (const ZRM_TagsPtr &tag = store.appData->tags.at(row); tag && tag->ID == tagID)
            return row;
    return -1;
}

// Fills a cell obtained from the table for one tag row. The check box carries the tag's ID as a
// property, and its click handler turns that ID back into a row before calling onCheck. The store
// is captured by reference and must outlive the check box.
QWidget *tagCell(ZRViewBasedTableView *table, ZRData &store, int row, std::function<void(int, bool)> onCheck)
{
    if (row < 0 || row >= tagCount(store))
        return nullptr;
    auto *cell = qobject_cast<ZRTagSelectionCellView *>(
        table->makeViewWithIdentifier(ZRTagSelectionCellView::cellIdentifier));
    if (!cell)
        return nullptr;
    const ZRM_TagsPtr tag = store.appData->tags.at(row);
    cell->tagNameLabel->setText(tag ? tag->name : QString());
    // The table may hand back a cell that served another row. Without dropping its old
    // connections, one click would run the handlers of both the former and the present row.
    cell->tagCheckBox->disconnect();
    // Setting the state from code does not emit clicked, so filling a row never changes the
    // selection; only the user's click does.
    cell->tagCheckBox->setChecked(tag && store.selectedTagIDs.contains(tag->ID));
    cell->tagCheckBox->setProperty("tagID", tag ? tag->ID : QString());
    // The tag's row is looked up at the click: a tag deleted while the popover is open (a restore,
    // a phone's sync) moves the tags after it, and the box must tick the tag its row names.
    QObject::connect(cell->tagCheckBox, &QCheckBox::clicked, cell->tagCheckBox,
                     [box = cell->tagCheckBox.data(), &store, onCheck](bool on) {
                         // For example, a cell built for row 5 whose tag has moved up to row 4
                         // finds 4 here, and onCheck gets 4 instead of the row it was built with.
                         const int current = rowOfTag(store, box->property("tagID").toString());
                         if (current < 0) {
                             box->setChecked(false); // gone: nothing was ticked
                             return;
                         }
                         onCheck(current, on);
                     });
    const QString image = tag ? zrtags::tagImageName(tag->hexColorString) : QString();
    // An image is set even when the tag or its colour has no picture, because a reused cell would
    // otherwise go on showing the picture of its former row.
    cell->tagImage->setImage(image.isEmpty() ? QImage() : zrFilterImage(image));
    return cell;
}

// Changes the selection by tag ID, not by row, so it survives a reordering of the tags. The whole
// list is written back to the settings on each call, but no notification is posted here: the true
// result tells the caller that it may announce the change.
bool checkTagRow(ZRData &store, int row, bool on)
{
    if (row < 0 || row >= tagCount(store))
        return false;
    const ZRM_TagsPtr tag = store.appData->tags.at(row);
    if (!tag)
        return false;
    if (on) {
        // An ID is appended once only; ticking a tag that is already selected leaves the list as
        // it was.
        if (!store.selectedTagIDs.contains(tag->ID))
            store.selectedTagIDs.append(tag->ID);
    } else {
        store.selectedTagIDs.removeAll(tag->ID);
    }
    QSettings settings;
    settings.setValue(keys::tagFilter, store.selectedTagIDs);
    settings.sync();
    return true;
}

} // namespace zrtagrows

// --- The popover -------------------------------------------------------------------------------

LnChartMenuViewController::LnChartMenuViewController(ZRData &store, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    // The order matters: setUpView picks the tab and form state from what loadSettings read, and
    // the observer comes last because dataSetChanged uses the tab view and the tables.
    setObjectName(QStringLiteral("LnChartMenuViewController"));
    loadSettings();
    setUpView();
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, this,
                                                      [this](const QVariant &) { dataSetChanged(); });
}

LnChartMenuViewController::~LnChartMenuViewController()
{
    // The observer's callback holds this object's pointer, so it has to be taken off before the
    // object goes; a later refetch would otherwise call into a destroyed popover.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
}

// Runs on each dataReFetched notification. The settings are read first, because the tab, the form
// and the ticks are all derived from them.
void LnChartMenuViewController::dataSetChanged()
{
    // Records deleted or added while the popover is open (a restore, a phone's sync) move the rows
    // after them: the tables are laid out again, so a row chosen names the record it shows. The
    // chart may have left a gone record's chart for all items meanwhile: the form follows it.
    loadSettings();
    // The stored type is limited to the five tab indexes: 7 opens tab 4 and -1 opens tab 0.
    tabView->selectTabViewItemAtIndex(std::clamp(m_chartDisplayType, 0, 4));
    // Called directly as well, since the form also depends on m_displayChanges, which may have
    // changed while the tab stayed the same.
    updateFormUI();
    // The remembered ticks are row numbers of the old data. viewForTableColumn ticks a row equal
    // to the remembered one even when its ID differs, so a record that took over row 3 from a
    // deleted choice would show its tick. With -1, only a matching ID can bring a tick back.
    for (Records kind : {Records::Items, Records::Collections, Records::Locations})
        checkRow(kind) = -1;
    for (ZRViewBasedTableView *table : {assetsTableView, tagTableView, collectionsTableView, locationsTableView})
        table->reloadData();
}

// Reads the choices into members and, where no item or collection was ever stored, picks the first
// record and stores it. A stored ID is kept without looking it up in the data. A location gets no
// default: its ID stays empty until the user chooses one.
void LnChartMenuViewController::loadSettings()
{
    QSettings settings;
    m_chartDisplayType = settings.value(keys::chartType, 0).toInt();
    m_selectedAssetCategoryID = settings.value(keys::assetCategory).toString();
    m_selectedCollectionID = settings.value(keys::collection).toString();
    m_selectedLocationID = settings.value(keys::location).toString();
    // Held until the method returns, so the lists are read and the defaults chosen under the
    // store's lock.
    QMutexLocker locker(&m_store.storeLock());
    const ZRM_ModelPtr data = m_store.appData;
    // Checks from the outside in: nothing stored yet, data loaded, list not empty, first entry not
    // null. If one fails, the ID stays empty and no row of that table is ticked by ID.
    if (m_selectedAssetCategoryID.isEmpty() && data && !data->assetscat.isEmpty() && data->assetscat.first()) {
        m_selectedAssetCategoryID = data->assetscat.first()->ID;
        settings.setValue(keys::assetCategory, m_selectedAssetCategoryID);
    }
    if (m_selectedCollectionID.isEmpty() && data && !data->collections.isEmpty() && data->collections.first()) {
        m_selectedCollectionID = data->collections.first()->ID;
        settings.setValue(keys::collection, m_selectedCollectionID);
    }
    settings.sync();
    m_displayChanges = settings.value(keys::displayChanges, false).toBool();
    m_displayPercent = settings.value(keys::displayPercent, false).toBool();
}

// Makes a table of one column whose identifier names the cell class that fills it;
// viewForTableColumn compares that identifier before it builds a cell. The table has no parent yet
// and gets one when setUpView puts it into a page.
ZRViewBasedTableView *LnChartMenuViewController::makeTable(const char *name, const QString &identifier)
{
    auto *table = new ZRViewBasedTableView;
    table->setObjectName(QLatin1String(name));
    table->setFrameShape(QFrame::NoFrame);
    table->horizontalHeader()->hide();
    table->setColumnIdentifiers({identifier});
    table->setRowHeight(26);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Its rows are asked for once it is known as the table it is (setUpView): the delegate tells
    // the four tables apart by their fields, which are still empty here.
    table->setDelegate(this);
    return table;
}

// Builds the widgets once, in an order that counts: all four tables are assigned before one is
// loaded, the pages are added before the tab signal is connected, and the check boxes and width
// control get their stored values before their handlers are connected.
void LnChartMenuViewController::setUpView()
{
    setFixedSize(kContentWidth, kContentHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    chartBox = new HHRoundedBox(this);
    chartBox->setObjectName(QStringLiteral("chartBox"));
    chartBox->setBorderWidth(0.5);
    chartBox->setBorderRadius(7);
    chartBox->setBorderColor(QColor::fromRgbF(0.57f, 0.57f, 0.57f, 0.5f));
    chartBox->setBackgroundColor(Qt::white);
    chartBox->setTitleColor(Qt::white);
    chartBox->setDrawsTitle(false);
    chartBox->setDrawsFullTitleBar(false);
    chartBox->setSelected(false);
    chartBox->setDrawsGradientBackground(false);
    chartBox->setNoiseOpacity(0);
    auto *boxLayout = new QVBoxLayout(chartBox);
    boxLayout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(chartBox, 1);

    tabView = new CustomizableTabView(chartBox);
    tabView->setObjectName(QStringLiteral("tabView"));
    tabView->setBezelColor(Qt::transparent);
    tabView->setWindowBackgroundColor(Qt::transparent);
    boxLayout->addWidget(tabView);

    // Wraps a tab's content in a white page. The content takes the stretch, so a caption above it
    // keeps its own height.
    auto page = [](QWidget *content, QLabel *caption = nullptr) {
        auto *view = new QWidget;
        zrchartstyle::fillBackground(view, Qt::white);
        auto *pageLayout = new QVBoxLayout(view);
        pageLayout->setContentsMargins(6, 6, 6, 6);
        if (caption)
            pageLayout->addWidget(caption);
        pageLayout->addWidget(content, 1);
        return view;
    };
    auto *allItems = new QLabel(zrText("The value of all items in the value snapshots."));
    allItems->setWordWrap(true);
    allItems->setAlignment(Qt::AlignCenter);
    assetsTableView = makeTable("assetsTableView", LnChartSettCellView::cellIdentifier);
    assetLabel = new QLabel(zrText("Item:"));
    assetLabel->setObjectName(QStringLiteral("assetLabel"));
    tagTableView = makeTable("tagTableView", ZRTagSelectionCellView::cellIdentifier);
    // Tags are chosen through their check boxes, several at a time, so the rows themselves cannot
    // be selected.
    tagTableView->setSelectionMode(QAbstractItemView::NoSelection);
    collectionsTableView = makeTable("collectionsTableView", LnChartSettCellView::cellIdentifier);
    locationsTableView = makeTable("locationsTableView", LnChartSettCellView::cellIdentifier);
    // kindOf takes a table it does not recognise for the item table, so loading is put off until
    // the four fields are set. Loaded earlier, a collection table would be filled with items.
    for (ZRViewBasedTableView *table : {assetsTableView, tagTableView, collectionsTableView, locationsTableView})
        table->reloadData();
    tabView->addTabViewItem(page(allItems), zrText("All"), QStringLiteral("0"));
    tabView->addTabViewItem(page(assetsTableView, assetLabel), zrText("Item"), QStringLiteral("1"));
    tabView->addTabViewItem(page(tagTableView), zrText("Tags"), QStringLiteral("2"));
    tabView->addTabViewItem(page(collectionsTableView), zrText("Collection"), QStringLiteral("3"));
    tabView->addTabViewItem(page(locationsTableView), zrText("Location"), QStringLiteral("4"));
    // Connected after the pages are added, so a tab change signalled while they go in cannot
    // overwrite the stored chart type.
    connect(tabView, &CustomizableTabView::selectedTabChanged, this, [this](int index) { selectedTabChanged(index); });
    // The tag table is left out: kindOf would treat it as the item table, and its choices arrive
    // through tagRowCheckHandler.
    for (ZRViewBasedTableView *table : {assetsTableView, collectionsTableView, locationsTableView})
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, table] { recordSelectionChanged(table); });

    m_assetsOpacity = new QGraphicsOpacityEffect(assetsTableView);
    assetsTableView->setGraphicsEffect(m_assetsOpacity);
    m_assetLabelOpacity = new QGraphicsOpacityEffect(assetLabel);
    assetLabel->setGraphicsEffect(m_assetLabelOpacity);

    auto *options = new QGridLayout;
    options->setHorizontalSpacing(16);
    showPlotSymbols = new QCheckBox(zrText("Show plot symbols"), this);
    showPlotSymbols->setObjectName(QStringLiteral("showPlotSymbols"));
    showAreaChart = new QCheckBox(zrText("Show area chart"), this);
    showAreaChart->setObjectName(QStringLiteral("showAreaChart"));
    // In Qt button text a single ampersand marks a shortcut key, so it is doubled to show one.
    stackedChartCtl = new QCheckBox(zrText("Show assets && liabilities"), this);
    stackedChartCtl->setObjectName(QStringLiteral("stackedChartCtl"));
    // The labels count from 1 but the segments from 0: segment 0 reads "1" and segment 2 reads
    // "3". The settings hold the segment index, not the label.
    QStringList widths;
    for (int segment = 0; segment < zrlinechart::kLineWidthSegments; ++segment)
        widths.append(QString::number(segment + 1));
    lineWidth = new ZRSegmentedControl(QStringLiteral("lineWidth"), widths, this);
    options->addWidget(showPlotSymbols, 0, 0);
    options->addWidget(showAreaChart, 1, 0);
    options->addWidget(stackedChartCtl, 2, 0);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(zrText("Line width:"), this));
    widthRow->addWidget(lineWidth);
    widthRow->addStretch(1);
    options->addLayout(widthRow, 0, 1);
    layout->addLayout(options);

    // The form from the settings.
    tabView->selectTabViewItemAtIndex(std::clamp(m_chartDisplayType, 0, 4));
    updateFormUI();
    QSettings settings;
    // A negative result means there is no stored width to use. Segment 1, labelled "2", is then
    // selected and written to the settings without a notification.
    if (const int stored = zrlinechart::lineWidthSegment(settings); stored >= 0) {
        lineWidth->setSelectedSegment(stored);
    } else {
        lineWidth->setSelectedSegment(1);
        settings.setValue(keys::lineWidth, 1);
    }
    showPlotSymbols->setChecked(settings.value(keys::showSymbols, true).toBool());
    showAreaChart->setChecked(settings.value(keys::showArea, true).toBool());
    stackedChartCtl->setChecked(settings.value(keys::stacked, false).toBool());
    updateFormUI();

    connect(showPlotSymbols, &QCheckBox::clicked, this, [this] { showPlotSymbolsChanged(); });
    connect(showAreaChart, &QCheckBox::clicked, this, [this] { showAreaChartChanged(); });
    connect(stackedChartCtl, &QCheckBox::clicked, this, [this] { stackedChartSelectionChange(); });
    connect(lineWidth, &ZRSegmentedControl::activated, this, [this](int segment) { lineWidthChanged(segment); });
}

// Derives the visible form from m_chartDisplayType and m_displayChanges, so it must run after
// either has changed. It stores and posts nothing.
void LnChartMenuViewController::updateFormUI()
{
    stackedChartCtl->setVisible(m_chartDisplayType == 0 && !m_displayChanges);
    // For an unknown type the item table and its label keep the look and enabled state they had;
    // only the check box above has been updated.
    if (!zrlinechart::isKnownType(m_chartDisplayType))
        return;
    // The item table is usable for the one-item chart only. For other known types it is dimmed to
    // 0.2 and disabled, so its rows cannot be chosen there.
    const bool oneItem = m_chartDisplayType == int(zrlinechart::ChartType::OneItem);
    m_assetsOpacity->setOpacity(oneItem ? 1.0 : 0.2);
    m_assetLabelOpacity->setOpacity(oneItem ? 1.0 : 0.2);
    assetsTableView->setEnabled(oneItem);
}

// Takes the tab index as the chart type, brings the form and record tables in line, and only then
// stores and announces it, so observers meet a popover that already shows the new type.
void LnChartMenuViewController::selectedTabChanged(int index)
{
    m_chartDisplayType = index;
    updateFormUI();
    for (ZRViewBasedTableView *table : {assetsTableView, collectionsTableView, locationsTableView})
        table->reloadData();
    storeAndPost(keys::chartType, index, ZRNotification::LineChartSettingsChange);
}

void LnChartMenuViewController::tagRowCheckHandler(int row, bool on)
{
    // Posts only when the row named a tag. A row out of range or a null entry changes nothing, so
    // there is nothing to announce.
    if (zrtagrows::checkTagRow(m_store, row, on))
        ZRNotificationCenter::postNotification(ZRNotification::TagFilterChanged);
}

void LnChartMenuViewController::showPlotSymbolsChanged()
{
    storeAndPost(keys::showSymbols, showPlotSymbols->isChecked(), ZRNotification::PlotSymbol);
}

void LnChartMenuViewController::showAreaChartChanged()
{
    storeAndPost(keys::showArea, showAreaChart->isChecked(), ZRNotification::AreaChart);
}

void LnChartMenuViewController::lineWidthChanged(int segment)
{
    storeAndPost(keys::lineWidth, segment, ZRNotification::LineWidth);
}

void LnChartMenuViewController::stackedChartSelectionChange()
{
    storeAndPost(keys::stacked, stackedChartCtl->isChecked(), ZRNotification::LineChartSettingsChange);
}

// --- Tables --------------------------------------------------------------------------------------

LnChartMenuViewController::Records LnChartMenuViewController::kindOf(ZRViewBasedTableView *table) const
{
    if (table == collectionsTableView)
        return Records::Collections;
    if (table == locationsTableView)
        return Records::Locations;
    return Records::Items;
}

// Gives 0 without data, which makes the table empty and lets record turn down every row before it
// touches the model.
int LnChartMenuViewController::recordCount(Records kind) const
{
    const ZRM_ModelPtr data = m_store.appData;
    if (!data)
        return 0;
    switch (kind) {
    case Records::Items:
        return int(data->assetscat.size());
    case Records::Collections:
        return int(data->collections.size());
    case Records::Locations:
        return int(data->locationsArray.size());
    }
    return 0;
}

// A null entry within the range yields empty strings too, so a row can exist without a name or ID.
LnChartMenuViewController::RecordRow LnChartMenuViewController::record(Records kind, int row) const
{
    if (row < 0 || row >= recordCount(kind))
        return {};
    const ZRM_ModelPtr data = m_store.appData;
    switch (kind) {
    case Records::Items:
        if (const auto &item = data->assetscat.at(row))
            return {item->Name, item->ID};
        break;
    case Records::Collections:
        if (const auto &collection = data->collections.at(row))
            return {collection->name, collection->ID};
        break;
    case Records::Locations:
        if (const auto &location = data->locationsArray.at(row))
            return {location->name, location->ID};
        break;
    }
    return {};
}

// Returns a reference to the member itself, so callers read and write the ticked row through it;
// -1 means that no row is ticked.
int &LnChartMenuViewController::checkRow(Records kind)
{
    switch (kind) {
    case Records::Collections:
        return m_indexOfSelectedCollection;
    case Records::Locations:
        return m_indexOfSelectedLocation;
    case Records::Items:
        break;
    }
    return m_indexOfSelectedAssetCategory;
}

// Returns the member by reference, as checkRow does, so an assignment to the result changes the
// choice of that kind.
QString &LnChartMenuViewController::chosenID(Records kind)
{
    switch (kind) {
    case Records::Collections:
        return m_selectedCollectionID;
    case Records::Locations:
        return m_selectedLocationID;
    case Records::Items:
        break;
    }
    return m_selectedAssetCategoryID;
}

int LnChartMenuViewController::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    if (table == tagTableView)
        return zrtagrows::tagCount(m_store);
    return recordCount(kindOf(table));
}

// Builds the cell of one row. For records it also finds the ticked row: the cell whose record has
// the chosen ID writes its row into checkRow, so the tick follows the ID and not a remembered
// position.
QWidget *LnChartMenuViewController::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table == tagTableView) {
        if (table->columnIdentifier(column) != ZRTagSelectionCellView::cellIdentifier)
            return nullptr;
        return zrtagrows::tagCell(table, m_store, row, [this](int tagRow, bool on) { tagRowCheckHandler(tagRow, on); });
    }
    if (table->columnIdentifier(column) != LnChartSettCellView::cellIdentifier)
        return nullptr;
    const Records kind = kindOf(table);
    auto *cell = qobject_cast<LnChartSettCellView *>(table->makeViewWithIdentifier(LnChartSettCellView::cellIdentifier));
    if (!cell)
        return nullptr;
    const RecordRow shown = record(kind, row);
    cell->categoryNameLabel->setText(shown.name);
    // A reused cell may still show the tick of its former row, so it is cleared before this row's
    // own tick is decided.
    cell->categorySelected->clear();
    const QString &chosen = chosenID(kind);
    // If the chosen ID belongs to the record at row 3, building row 3 sets checkRow to 3 and the
    // next test ticks it. An empty choice is ruled out first, as it would match a record without
    // an ID.
    if (!chosen.isEmpty() && chosen == shown.ID)
        checkRow(kind) = row;
    if (checkRow(kind) == row)
        cell->categorySelected->setText(LnChartSettCellView::checkMark);
    return cell;
}

std::optional<ZRRowViewKind> LnChartMenuViewController::rowViewForRow(ZRViewBasedTableView *table, int)
{
    return table == tagTableView ? ZRRowViewKind::ZRTagRowView : ZRRowViewKind::LnChartSettingsRowView;
}

// Moves the tick to the selected row, then stores and announces the record's ID if it differs from
// the current choice.
void LnChartMenuViewController::recordSelectionChanged(ZRViewBasedTableView *table)
{
    const int row = table->selectedRow();
    // A cleared selection is not a choice: the tick and the stored ID stay as they are.
    if (row < 0)
        return;
    const Records kind = kindOf(table);
    // A reference into the member: the old row is read through it here, and the assignment further
    // down updates the popover's own field.
    int &marked = checkRow(kind);
    // The old tick is cleared before the new one is set. Going from row 4 to row 1 clears 4 and
    // ticks 1; if both are row 2, the tick is removed and put back, where the reverse order would
    // leave the row bare.
    if (marked >= 0)
        if (auto *old = qobject_cast<LnChartSettCellView *>(table->viewAtColumn(0, marked, false)))
            old->categorySelected->clear();
    if (auto *cell = qobject_cast<LnChartSettCellView *>(table->viewAtColumn(0, row, true)))
        cell->categorySelected->setText(LnChartSettCellView::checkMark);
    marked = row;
    if (row >= recordCount(kind))
        return;
    // The row's own record, by its ID: two records of one name are both choosable.
    const QString ID = record(kind, row).ID;
    QString &chosen = chosenID(kind);
    // Selecting the record that is already chosen ends here, so it causes no settings write and no
    // redraw of the chart.
    if (ID == chosen)
        return;
    // Updated before the notification, so an observer that asks this popover for its selected ID
    // gets the same value as from the settings.
    chosen = ID;
    const QString key = kind == Records::Items         ? keys::assetCategory
                        : kind == Records::Collections ? keys::collection
                                                       : keys::location;
    storeAndPost(key, ID, ZRNotification::LineChartSettingsChange);
}
