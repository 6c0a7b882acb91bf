// The frame of the Items screen: state and settings, the views, the command bars, the sort menus
// and directions, the observers, reloading, preselection and the item table's selection.

#include "ViewControllers/Inventory/InventoryViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/ZRCategoryLogsController.h"
#include "ViewControllers/Inventory/ZRControlStatesApply.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemEditorHooks.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/CustomizableTabView.h"
#include "Views/DXHoverButton.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRListTable.h"
#include "Views/ZRMenuAction.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRPickerOutcomes.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRThumbnailCache.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kClassName = QStringLiteral("InventoryViewController");
constexpr int kItemsTableTop = 66;  // the item table's distance from the top of its area
constexpr int kCommandBarHeight = 41;
// The details' room: their values whole beside their captions, and the documents tab with its
// list, preview and tool row one under the other.
constexpr QSize kDetailAreaMinimum(600, 660);

InventoryViewController::ItemEditorHooks &editorHooks()
{
    static InventoryViewController::ItemEditorHooks hooks = zrItemEditorHooks();
    return hooks;
}

QToolButton *makeSortMenuButton(QWidget *parent, const char *name, QMenu *menu)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(zrText("Sort"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QMenu *makeSortMenu(QWidget *parent, const char *name, const QStringList &titles)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(name));
    for (const QString &title : titles) {
        QAction *action = menu->addAction(title);
        action->setCheckable(true);
    }
    return menu;
}

void setUpTable(ZRViewBasedTableView *table, QObject *delegate, const QString &identifier, int rowHeight)
{
    table->setDelegate(delegate);
    table->setColumnIdentifiers({identifier});
    table->setRowHeight(rowHeight);
    table->horizontalHeader()->hide();
    table->setFrameShape(QFrame::NoFrame);
}

} // namespace

void InventoryViewController::setItemEditorHooks(const ItemEditorHooks &hooks)
{
    editorHooks() = hooks;
}

const InventoryViewController::ItemEditorHooks &InventoryViewController::itemEditorHooks()
{
    return editorHooks();
}

InventoryViewController::InventoryViewController(ZRData &store, const QString &itemID, QWidget *parent)
    : QWidget(parent), m_store(store), m_itemRows(m_store)
{
    setObjectName(kClassName);
    m_preselectedItemID = itemID;

    selectedInventoryItem = nullptr;
    sortOrderAscending = itemsSortOrderAscending = eventSortOrderAscending = loanSortOrderAscending =
        documentSortOrderAscending = true;
    rowToAnimateTo = 0;

    QSettings settings;
    sortInventoryBy = settings.value(ZRInventorySettings::sortInventoryBy, int(ZRItemRowSource::SortByName)).toInt();
    sortDocumentBy = settings.value(ZRInventorySettings::sortDocumentBy, int(ZRItemTabRows::DocumentByName)).toInt();
    sortJournalBy = settings.value(ZRInventorySettings::sortJournalBy, int(ZRItemTabRows::JournalByName)).toInt();
    sortEventBy = settings.value(ZRInventorySettings::sortEventBy, int(ZRItemTabRows::EventByName)).toInt();
    sortLoanBy = settings.value(ZRInventorySettings::sortLoanBy, int(ZRItemTabRows::LoanByName)).toInt();
    m_itemRows.readSettings(settings);

    m_itemRows.incSearchText.clear();
    journalSearchAllIsON = eventsSearchAllIsON = loansSearchAllIsON = loansHideReturnedIsON = false;

    itemsSortOrderKey = ZRInventorySettings::itemsSortOrderKey(kClassName);
    journalSortOrderKey = ZRInventorySettings::journalSortOrderKey(kClassName);
    eventsSortOrderKey = ZRInventorySettings::eventsSortOrderKey(kClassName);
    loansSortOrderKey = ZRInventorySettings::loansSortOrderKey(kClassName);
    documentsSortOrderKey = ZRInventorySettings::documentsSortOrderKey(kClassName);
    journalSearchAllKey = ZRInventorySettings::journalSearchAllKey(kClassName);
    eventsSearchAllKey = ZRInventorySettings::eventsSearchAllKey(kClassName);
    loansSearchAllKey = ZRInventorySettings::loansSearchAllKey(kClassName);
    loansHideReturnedKey = ZRInventorySettings::loansHideReturnedKey(kClassName);

    m_editedItemInventoryItemID = QString();

    ZRImages::initResources();
    loadView();
}

InventoryViewController::~InventoryViewController()
{
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    // Popovers run their close blocks and tables report their selection as they go, and both
    // reach this screen's state: take the children down while that state still stands.
    QList<QPointer<QObject>> owned;
    for (QObject *child : children())
        owned << child;
    for (const QPointer<QObject> &child : owned)
        delete child.data();
}

// --- Building the view ---------------------------------------------------------------------------

void InventoryViewController::loadView()
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xf6, 0xf6, 0xf6));
    setPalette(background);

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *itemArea = new QWidget(this);
    itemArea->setObjectName(QStringLiteral("itemArea"));
    buildItemList(itemArea);
    auto *divider = new QWidget(this);
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, QColor(0xd4, 0xd4, 0xd4));
    divider->setPalette(line);
    // The details keep the room their values and the documents' preview need; a shorter window
    // scrolls them rather than squeezing one over another.
    auto *detailScroller = new QScrollArea(this);
    detailScroller->setObjectName(QStringLiteral("detailScroller"));
    detailScroller->setFrameShape(QFrame::NoFrame);
    detailScroller->setWidgetResizable(true);
    detailScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *detailArea = new QWidget;
    detailArea->setObjectName(QStringLiteral("detailArea"));
    buildDetailArea(detailArea);
    detailArea->setMinimumSize(kDetailAreaMinimum);
    detailScroller->setWidget(detailArea);
    detailScroller->setMinimumWidth(kDetailAreaMinimum.width()
                                    + detailScroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    root->addWidget(itemArea, 5);
    root->addWidget(divider);
    root->addWidget(detailScroller, 6);

    hasSelectedRecordA = false;

    // Sort directions in the order journal, events, loans, documents, items.
    // The defaults of the options not stored yet are written in one go (see the sync below).
    QSettings settings;
    restoreListOption(settings, sortOrderAscending, journalSortOrderKey, sortOrderButton);
    restoreListOption(settings, eventSortOrderAscending, eventsSortOrderKey, eventSortOrderButton);
    restoreListOption(settings, loanSortOrderAscending, loansSortOrderKey, loanSortOrderButton);
    restoreListOption(settings, documentSortOrderAscending, documentsSortOrderKey, documentSortOrderButton);
    restoreListOption(settings, itemsSortOrderAscending, itemsSortOrderKey, itemsSortButton);

    registerObservers();

    // The item table: double click edits, rows drag to a new place, hover buttons stand in for
    // the swipe actions.
    connect(tableViewA, &QAbstractItemView::doubleClicked, this,
            [this] { inventoryItemDoubleClickHandler(tableViewA); });
    connect(tableViewA, &ZRItemTableView::rowDragStarted, this, [this](const QList<int> &rows) {
        const QV_InventoryItemPtr item = rows.isEmpty() ? nullptr : getInventoryItemInRow(rows.first());
        m_draggedItemID = item ? item->ID : QString();
    });
    connect(tableViewA, &ZRItemTableView::rowDragEnded, this, [this] { m_draggedItemID = QString(); });
    connect(tableViewA, &ZRItemTableView::rowsDropped, this,
            [this](const QList<int> &rows, int dropRow) { acceptDrop(rows, dropRow); });
    connect(tableViewA->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { itemTableSelectionDidChange(); });
    connect(&ZRThumbnailCache::shared(), &ZRThumbnailCache::thumbnailLoaded, this,
            [this](const QString &path) { showThumbnail(path); });
    itemRowActions = new ZRRowActionButtons(
        tableViewA, [this](int) { inventoryItemEditHandler(tableViewA, false, false); },
        [this](int) { deleteInventoryItemHandler(tableViewA); });

    // The confirmation of an item's deletion, made once and reused.
    auto *askDelete = new KWTAskDeleteCategoryViewController;
    m_askDeletePopover = new KWTPopover(askDelete, this);
    m_askDeletePopover->setCanBecomeKey(true);
    m_askDeletePopover->setFillColor(QColor());
    // Closed without OK, the deletion is forgotten: a later OK elsewhere cannot delete it.
    m_askDeletePopover->didCloseBlock = [this](KWTPopover *) { deleteInventoryItem = nullptr; };

    // Left of the bar's other buttons, and made before them for Tab.
    addToPackingListButton = new ZRImageButton(buttonViewA);
    addToPackingListButton->setObjectName(QStringLiteral("addToPackingListButton"));
    addToPackingListButton->setGeometry(20, 9, 23, 23);
    addToPackingListButton->setButtonType(ZRImageButton::MomentaryChange);
    addToPackingListButton->setImageName(QStringLiteral("AddPLSmallH"));
    addToPackingListButton->setRolloverImageName(QStringLiteral("AddPLSmallN"));
    addToPackingListButton->setPressedImageName(QStringLiteral("AddPLSmallN"));
    addToPackingListButton->setInactiveImageName(QStringLiteral("AddPLSmallH"));
    addToPackingListButton->setActiveNotKeyWindowImageName(QStringLiteral("AddPLSmallH"));
    addToPackingListButton->setToolTip(QStringLiteral("Add selected item(s) to a packing list"));
    addToPackingListButton->setAction([this] { categoryAddToPackingListClickHandler(); });
    fillCommandBar(buttonViewA, QStringLiteral("A"), tableViewA, deleteButtonA, addButtonA, editButtonA,
                   zrText("Delete selected inventory item"), zrText("Add a new inventory item"),
                   zrText("Edit selected inventory item"));
    deleteButtonA->setAction([this] { deleteInventoryItemHandler(deleteButtonA); });
    addButtonA->setAction([this] { addNewInventoryItemHandler(addButtonA); });
    editButtonA->setAction([this] { categoryEditClickHandler(editButtonA); });
    addToPackingListButton->hide();

    setInventorySortMenuCheckmark();
    setDocumentSortMenuCheckmark();
    setJournalSortMenuCheckmark();
    setLoanSortMenuCheckmark();
    setEventSortMenuCheckmark();

    fillCommandBar(buttonViewJ, QStringLiteral("J"), journalTable, deleteButtonJ, addButtonJ, editButtonJ,
                   zrText("Delete selected journal entry"), zrText("Add a new journal entry"),
                   zrText("Edit selected journal entry"));
    fillCommandBar(buttonViewEvent, QStringLiteral("E"), eventsTable, deleteButtonE, addButtonE, editButtonE,
                   zrText("Delete selected event entry"), zrText("Add a new event entry"),
                   zrText("Edit selected event entry"));
    fillCommandBar(buttonViewLoan, QStringLiteral("L"), loanTable, deleteButtonL, addButtonL, editButtonL,
                   zrText("Delete selected loan record"), zrText("Add a new loan record"),
                   zrText("Edit selected loan record"));
    fillCommandBar(docButtonView, QStringLiteral("D"), documentListTable, deleteButtonD, addButtonD, editButtonD,
                   zrText("Delete selected document"), zrText("Add a new document"), zrText("Edit selected document"));
    buildDocumentCommands();
    buildActivityCommands();
    placeInTabOrder();

    restoreListOption(settings, journalSearchAllIsON, journalSearchAllKey, journalSearchAllCheck);
    restoreListOption(settings, eventsSearchAllIsON, eventsSearchAllKey, eventSearchAllCheck);
    restoreListOption(settings, loansSearchAllIsON, loansSearchAllKey, loanSearchAllCheck);
    restoreListOption(settings, loansHideReturnedIsON, loansHideReturnedKey, loanHideReturned);
    settings.sync();

    clearInventoryDetails();
    reloadData();
}

void InventoryViewController::buildItemList(QWidget *area)
{
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(area);
    header->setObjectName(QStringLiteral("itemsHeader"));
    header->setFixedHeight(kItemsTableTop);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 10, 10, 10);
    itemsTitleLabel = new QLabel(zrText("Items"), header);
    itemsTitleLabel->setObjectName(QStringLiteral("itemsTitleLabel"));
    QFont titleFont = itemsTitleLabel->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    itemsTitleLabel->setFont(titleFont);
    itemsTitleLabel->setStyleSheet(QStringLiteral("color: #3a3a3a;"));
    inventorySortMenu = makeSortMenu(this, "inventorySortMenu",
                                     {zrText("Sort by Name"), zrText("Sort by Purchase Price"),
                                      zrText("Sort by Purchase Date")});
    for (QAction *action : inventorySortMenu->actions())
        connect(action, &QAction::triggered, this, [this, action] { sortMenuHandler(action); });
    itemsSortMenuButton = makeSortMenuButton(header, "itemsSortMenuButton", inventorySortMenu);
    itemsSortButton = zrcommandbar::makeSortOrderToggle(header, "itemsSortButton");
    connect(itemsSortButton, &QToolButton::clicked, this, [this] { itemsSortButtonAction(); });
    itemFilterBox = new ZRInventoryFilterBox(m_store, area);
    auto *filterBar = new QHBoxLayout;
    filterBar->setSpacing(6);
    itemFilterBox->addBarControlsTo(filterBar);
    // Tab meets the sort order after the search and filter buttons it stands beside, before the
    // filter box below them.
    QWidget::setTabOrder(itemFilterBox->filterClearBtn, itemsSortMenuButton);
    QWidget::setTabOrder(itemsSortMenuButton, itemsSortButton);
    headerLayout->addWidget(itemsTitleLabel);
    headerLayout->addSpacing(12);
    headerLayout->addLayout(filterBar, 1);
    headerLayout->addWidget(itemsSortMenuButton);
    headerLayout->addWidget(itemsSortButton);
    layout->addWidget(header);
    // Opening the box moves the table down by the box's height: its top goes from 66 to 142.
    layout->addWidget(itemFilterBox);
    connect(itemFilterBox, &ZRInventoryFilterBox::reloadRequested, this, [this] {
        applyItemFilters();
        reloadData();
    });
    connect(itemFilterBox, &ZRItemFilterBox::filtersRebuilt, this, [this] {
        if (applyItemFilters())
            reloadItemTable();
    });

    tableViewA = new ZRItemTableView(area);
    tableViewA->setObjectName(QStringLiteral("tableViewA"));
    setUpTable(tableViewA, this, ZRCategoryCellView::cellIdentifier, 67);
    inventiryItemsContextMenu = new QMenu(this);
    inventiryItemsContextMenu->setObjectName(QStringLiteral("inventiryItemsContextMenu"));
    zrAddMenuAction(inventiryItemsContextMenu, zrText("Edit Item ..."), QStringLiteral("editAssetCategory"), this,
                    [this] { editAssetCategory(); });
    // "Edit" acts on the selection, whichever row the menu was opened on.
    zrAddMenuAction(inventiryItemsContextMenu, zrText("Edit"), QStringLiteral("editInventoryItemMenuHandler"), this,
                    [this] { editInventoryItemMenuHandler(); });
    zrAddMenuAction(inventiryItemsContextMenu, zrText("Delete Item"), QStringLiteral("deleteAssetCategory"), this,
                    [this] { deleteAssetCategory(); });
    // Its commands act on an item: without one under the menu they are off.
    connect(inventiryItemsContextMenu, &QMenu::aboutToShow, this, [this] {
        const QV_InventoryItemPtr clicked = getInventoryItemInRow(tableViewA->clickedRow());
        m_menuItemID = clicked ? clicked->ID : QString();
        const bool any = getSelectedInventoryItem() != nullptr;
        for (QAction *action : inventiryItemsContextMenu->actions())
            action->setEnabled(any);
    });
    tableViewA->setMenu(inventiryItemsContextMenu);
    layout->addWidget(tableViewA, 1);

    buttonViewA = new ZRNoiseGradientView(area);
    buttonViewA->setObjectName(QStringLiteral("buttonViewA"));
    buttonViewA->setFixedHeight(kCommandBarHeight);
    layout->addWidget(buttonViewA);
}

void InventoryViewController::buildDetailArea(QWidget *area)
{
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    itemDetails = new ZRItemDetailsView(m_store, area);
    detailPanel = itemDetails->detailPanel;
    editButton = itemDetails->detailPanel->editButton;
    mainInventoryTabView = itemDetails->tabs->mainInventoryTabView;
    connect(itemDetails, &ZRItemDetailsView::editItemRequested, this, [this] { editButtonHandler(); });
    connect(itemDetails, &ZRItemDetailsView::showAssetLogsRequested, this, [this] { showAssetLogs(); });
    // The tabs' selections switch the screen's tab commands and loan menu items.
    connect(itemDetails->tabs, &ZRItemTabsView::controlStatesChanged, this,
            [this](const ZRControlStates &states) { zrApplyControlStates(this, states); });
    layout->addWidget(itemDetails, 1);

    docTabView = buildTab(int(ZRItemTab::Documents), documentListTable, docButtonView, documentSortOrderButton,
                          documentSortMenu, {zrText("Sort by Name"), zrText("Sort by Date")});
    journalTabView = buildTab(int(ZRItemTab::Journal), journalTable, buttonViewJ, sortOrderButton, journalSortMenu,
                              {zrText("Sort by Name"), zrText("Sort by Date"), zrText("Sort by Amount")});
    loanTabView = buildTab(int(ZRItemTab::Loans), loanTable, buttonViewLoan, loanSortOrderButton, loanSortMenu,
                           {zrText("Sort by Name"), zrText("Sort by Date")});
    eventTabView = buildTab(int(ZRItemTab::Events), eventsTable, buttonViewEvent, eventSortOrderButton, eventSortMenu,
                            {zrText("Sort by Name"), zrText("Sort by Date")});
    docTabView->setObjectName(QStringLiteral("docTabView"));
    journalTabView->setObjectName(QStringLiteral("journalTabView"));
    loanTabView->setObjectName(QStringLiteral("loanTabView"));
    eventTabView->setObjectName(QStringLiteral("eventTabView"));
    documentListTable->setObjectName(QStringLiteral("documentListTable"));
    journalTable->setObjectName(QStringLiteral("journalTable"));
    loanTable->setObjectName(QStringLiteral("loanTable"));
    eventsTable->setObjectName(QStringLiteral("eventsTable"));
    docButtonView->setObjectName(QStringLiteral("docButtonView"));
    buttonViewJ->setObjectName(QStringLiteral("buttonViewJ"));
    buttonViewLoan->setObjectName(QStringLiteral("buttonViewLoan"));
    buttonViewEvent->setObjectName(QStringLiteral("buttonViewEvent"));
    documentSortOrderButton->setObjectName(QStringLiteral("documentSortOrderButton"));
    sortOrderButton->setObjectName(QStringLiteral("sortOrderButton"));
    loanSortOrderButton->setObjectName(QStringLiteral("loanSortOrderButton"));
    eventSortOrderButton->setObjectName(QStringLiteral("eventSortOrderButton"));
    documentSortMenu->setObjectName(QStringLiteral("documentSortMenu"));
    journalSortMenu->setObjectName(QStringLiteral("journalSortMenu"));
    loanSortMenu->setObjectName(QStringLiteral("loanSortMenu"));
    eventSortMenu->setObjectName(QStringLiteral("eventSortMenu"));

    for (QMenu *menu : {documentSortMenu, journalSortMenu, loanSortMenu, eventSortMenu})
        for (QAction *action : menu->actions())
            connect(action, &QAction::triggered, this, [this, action] { sortMenuHandler(action); });
    connect(documentSortOrderButton, &QToolButton::clicked, this, [this] { documentSortOrderChangeHandler(); });
    connect(sortOrderButton, &QToolButton::clicked, this, [this] { sortOrderChangeHandler(); });
    connect(loanSortOrderButton, &QToolButton::clicked, this, [this] { loanSortOrderChangeHandler(); });
    connect(eventSortOrderButton, &QToolButton::clicked, this, [this] { eventSortOrderChangeHandler(); });

    // The list options of the tabs.
    auto addCheck = [](QWidget *tab, const QString &title, const char *name, const QString &tip = QString()) {
        auto *check = new QCheckBox(title, tab);
        check->setObjectName(QLatin1String(name));
        check->setToolTip(tip);
        if (auto *header = tab->findChild<QHBoxLayout *>(QStringLiteral("tabHeaderLayout")))
            header->insertWidget(0, check);
        return check;
    };
    loanHideReturned = addCheck(loanTabView, zrText("Hide returned"), "loanHideReturned");
    // The search looks at the names; with "All fields" also at the descriptions (a loan's note).
    journalSearchAllCheck = addCheck(journalTabView, zrText("All fields"), "journalSearchAllCheck",
                                     zrText("Search the descriptions as well"));
    eventSearchAllCheck = addCheck(eventTabView, zrText("All fields"), "eventSearchAllCheck",
                                   zrText("Search the descriptions as well"));
    loanSearchAllCheck = addCheck(loanTabView, zrText("All fields"), "loanSearchAllCheck",
                                  zrText("Search the notes as well"));

    loanContextMenu = new QMenu(this);
    loanContextMenu->setObjectName(QStringLiteral("loanContextMenu"));
    loanEditMenu = loanContextMenu->addAction(zrText("Edit Loan ..."));
    loanDeleteMenu = loanContextMenu->addAction(zrText("Delete Loan"));
    loanReturnMenu = loanContextMenu->addAction(zrText("Item Returned"));
    loanEditMenu->setObjectName(QStringLiteral("loanEditMenu"));
    loanDeleteMenu->setObjectName(QStringLiteral("loanDeleteMenu"));
    loanReturnMenu->setObjectName(QStringLiteral("loanReturnMenu"));
    loanTable->setMenu(loanContextMenu);
}

// The bars are filled after the details are built, and each page's header (search, list options,
// sort order) after its list: Tab meets them where they stand, a page's header after the tabs and
// before its list, a bar right after the list above it (only the shown page takes the keyboard).
void InventoryViewController::placeInTabOrder()
{
    zrkeyboard::setTabOrder(tableViewA, buttonViewA);
    struct Page
    {
        QWidget *list;
        QWidget *content; // the last of the page above its bar
        ZRNoiseGradientView *bar;
    };
    const Page pages[] = {{documentListTable, itemDetails->tabs->documentPanel, docButtonView},
                          {journalTable, journalTable, buttonViewJ},
                          {loanTable, loanTable, buttonViewLoan},
                          {eventsTable, eventsTable, buttonViewEvent}};
    for (const Page &page : pages) {
        QWidget *previous = mainInventoryTabView->segmentedControl();
        const auto *header = page.bar->parentWidget()->findChild<QHBoxLayout *>(QStringLiteral("tabHeaderLayout"));
        for (int i = 0; header && i < header->count(); ++i)
            if (QWidget *control = header->itemAt(i)->widget()) {
                zrkeyboard::setTabOrder(previous, control);
                previous = control;
            }
        zrkeyboard::setTabOrder(previous, page.list);
        zrkeyboard::setTabOrder(page.content, page.bar);
    }
}

// A tab page of the details gets its sort controls above its table and its command bar below.
QWidget *InventoryViewController::buildTab(int tab, HoverTableView *&table, ZRNoiseGradientView *&bar,
                                           QToolButton *&orderButton, QMenu *&sortMenu, const QStringList &sortTitles)
{
    QWidget *page = itemDetails->tabs->page(ZRItemTab(tab));
    QVBoxLayout *layout = itemDetails->tabs->pageLayout(ZRItemTab(tab));
    layout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("tabHeaderLayout"));
    header->setContentsMargins(8, 4, 6, 4);
    header->addStretch(1);
    sortMenu = makeSortMenu(this, "", sortTitles);
    header->addWidget(makeSortMenuButton(page, "tabSortMenuButton", sortMenu));
    orderButton = zrcommandbar::makeSortOrderToggle(page, "");
    header->addWidget(orderButton);
    layout->insertLayout(0, header);
    ZRItemTabsView *tabs = itemDetails->tabs;
    HoverTableView *const tables[] = {tabs->documentListTable, tabs->journalTable, tabs->loanTable, tabs->eventsTable};
    table = tables[tab];
    bar = new ZRNoiseGradientView(page);
    bar->setFixedHeight(kCommandBarHeight);
    layout->addWidget(bar);
    return page;
}

void InventoryViewController::fillCommandBar(ZRNoiseGradientView *bar, const QString &suffix, QWidget *list,
                                             ZRImageButton *&deleteButton,
                                             ZRImageButton *&addButton, ZRImageButton *&editButton,
                                             const QString &deleteTip, const QString &addTip, const QString &editTip)
{
    if (!bar || deleteButton || addButton || editButton)
        return;
    zrcommandbar::style(bar);
    auto make = [bar, &suffix](const char *name, const QString &stem, const QString &inactive, const QString &tip) {
        return zrcommandbar::makeButton(bar, QLatin1String(name) + suffix, stem, inactive, tip);
    };
    // Made in the order they stand, left to right, which Tab follows.
    editButton = make("editButton", QStringLiteral("Edit"), QStringLiteral("EditI"), editTip);
    addButton = make("addButton", QStringLiteral("Add"), QStringLiteral("AddI"), addTip);
    deleteButton = make("deleteButton", QStringLiteral("Delete"), QStringLiteral("DeleteI"), deleteTip);
    deleteButton->setEnabled(false);
    editButton->setEnabled(false);
    addButton->setEnabled(true);
    // Delete goes off once its record is gone: the keyboard that pressed it stays with the list.
    zrkeyboard::setHome(deleteButton, list);
    zrkeyboard::setHome(editButton, list);
    bar->installEventFilter(this);
    layoutCommandBar(bar);
}

void InventoryViewController::layoutCommandBar(ZRNoiseGradientView *bar)
{
    // Delete, add and edit stand at fixed distances from the bar's right end.
    const int width = bar->width();
    const QList<ZRImageButton *> buttons = bar->findChildren<ZRImageButton *>(Qt::FindDirectChildrenOnly);
    for (ZRImageButton *button : buttons) {
        const QString name = button->objectName();
        if (name.startsWith(QLatin1String("delete")))
            button->setGeometry(width - 40, 9, 23, 23);
        else if (name.startsWith(QLatin1String("add")) && name != QLatin1String("addToPackingListButton"))
            button->setGeometry(width - 85, 9, 23, 23);
        else if (name.startsWith(QLatin1String("edit")))
            button->setGeometry(width - 130, 9, 23, 23);
    }
}

bool InventoryViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        if (auto *bar = qobject_cast<ZRNoiseGradientView *>(watched))
            layoutCommandBar(bar);
    return QWidget::eventFilter(watched, event);
}

void InventoryViewController::registerObservers()
{
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) { zrDataReFetchedHandler(); });
    center.addObserver(ZRNotification::AssetCategorySave, this,
                       [this](const QVariant &object) { reloadAssetCategory(object); });
    center.addObserver(ZRNotification::NewInventoryRecordSave, this,
                       [this](const QVariant &object) { addedNewInventoryItemNotifHandler(object); });
    center.addObserver(ZRNotification::CategoryDelete, this,
                       [this](const QVariant &) { inventoryItemDeleteNotifHandler(); });
    // An event editor saved, or the hourly timer moved a repeating event's next date.
    center.addObserver(ZRNotification::EventsSave, this, [this](const QVariant &) { reloadEvent(); });
    zrObservePickerOutcomes(this, &InventoryViewController::genericSelectSelected,
                            &InventoryViewController::genericSelectClosed);
}

// An option not stored yet is stored with its default; the caller syncs `settings` once.
void InventoryViewController::restoreListOption(QSettings &settings, bool &flag, const QString &key,
                                                QAbstractButton *control)
{
    if (settings.contains(key))
        flag = settings.value(key).toBool();
    else
        settings.setValue(key, flag);
    if (control)
        control->setChecked(flag);
}

// --- Reloading ---------------------------------------------------------------------------------

void InventoryViewController::reloadData()
{
    reloadItemTable();
    reloadTabTable(eventsTable);
    reloadTabTable(loanTable);
    reloadTabTable(journalTable);
    disableLoanMenuCommands(true);
}

void InventoryViewController::reloadItemTable()
{
    // Several rows selected (to go into a packing list) stay selected where they now stand: every
    // item a phone syncs reloads the list.
    const QStringList selectedIDs = std::exchange(m_selectedItemIDs, {});
    tableViewA->reloadData();
    if (selectedIDs.size() > 1 && selectRowsOfItems(selectedIDs))
        return;
    // A reload drops the table's selection; the cells select the recorded item again, but only
    // the cells of rows in view are built: a recorded item shown further off gets its row back
    // here. When it is no longer shown (deleted, or filtered out), the first row is selected, as
    // a first showing does; with no row at all the screen's state follows the empty selection.
    if (!tableViewA->selectionModel()->selectedRows().isEmpty())
        return;
    // A saved item the list does not show (it left the data set before its row came, or the
    // search or a filter hides it) will never get its row: stop waiting for it, or the screen
    // goes on showing it with commands that find no item.
    const int editedRow =
        m_editedItemInventoryItemID.isNull() ? -1 : m_itemRows.rowOfItemID(m_editedItemInventoryItemID);
    if (editedRow < 0)
        m_editedItemInventoryItemID = QString();
    const int recordedRow = editedRow >= 0       ? editedRow
        : selectedInventoryItem ? m_itemRows.rowOfItemID(selectedInventoryItem->ID)
                                : -1;
    if (recordedRow >= 0) {
        // Selected where it stands: the view stays where the user left it.
        tableViewA->selectRowAloneInPlace(recordedRow);
    } else if (tableViewA->numberOfRows() > 0) {
        tableViewA->selectRowAlone(0);
    } else {
        // No row: the commands that need an item go off, also on a first showing of an empty list.
        itemTableSelectionDidChange();
    }
}

bool InventoryViewController::selectRowsOfItems(const QStringList &itemIDs)
{
    // One pass over the rows, not one per item: all of a long list may be selected, and every
    // item a phone syncs reloads it. Each item takes the first row that shows it.
    QSet<QString> wanted;
    for (const QString &ID : itemIDs)
        if (!ID.isNull())
            wanted.insert(ID);
    // Neighbouring rows go into one range: the selection model tests a row against every range,
    // so a range per row made each later look at the selection (the commands, the next reload,
    // the painting) take time growing with the square of the rows selected.
    QAbstractItemModel *model = tableViewA->model();
    const int lastColumn = model->columnCount() - 1;
    QItemSelection rows;
    int runStart = -1;
    int runEnd = -1;
    auto closeRun = [&] {
        if (runStart >= 0)
            rows.append(QItemSelectionRange(model->index(runStart, 0), model->index(runEnd, lastColumn)));
        runStart = runEnd = -1;
    };
    const auto &shown = m_itemRows.rows();
    for (int row = 0; row < int(shown.size()) && !wanted.isEmpty(); ++row) {
        const QV_InventoryItemPtr &item = shown.at(row);
        if (item && !item->ID.isNull() && wanted.remove(item->ID)) {
            if (runEnd != row - 1)
                closeRun();
            if (runStart < 0)
                runStart = row;
            runEnd = row;
        }
    }
    closeRun();
    if (rows.isEmpty())
        return false;
    tableViewA->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

bool InventoryViewController::applyItemFilters()
{
    ZRItemRowSource &rows = m_itemRows;
    const ZRInventoryFilterBox &box = *itemFilterBox;
    const bool changed = rows.filterLocationID != box.filterLocationID || rows.filterRoomID != box.filterRoomID
        || rows.filterCollectionID != box.filterCollectionID || rows.filterPackingID != box.filterPackingID
        || rows.filterTagID != box.filterTagID || rows.incSearchText != box.incSearchText;
    rows.filterLocationID = box.filterLocationID;
    rows.filterRoomID = box.filterRoomID;
    rows.filterCollectionID = box.filterCollectionID;
    rows.filterPackingID = box.filterPackingID;
    rows.filterTagID = box.filterTagID;
    rows.incSearchText = box.incSearchText;
    return changed;
}

void InventoryViewController::reloadTabTable(HoverTableView *table, ZRItemTabsView::Reload reload)
{
    // The tabs show the selected item's records by the screen's sort choices and list options.
    ZRItemTabsView *tabs = itemDetails->tabs;
    ZRItemTabRows &rows = tabs->rows();
    rows.selectedInventoryItem = selectedInventoryItem;
    rows.sortDocumentBy = sortDocumentBy;
    rows.sortJournalBy = sortJournalBy;
    rows.sortLoanBy = sortLoanBy;
    rows.sortEventBy = sortEventBy;
    rows.documentSortOrderAscending = documentSortOrderAscending;
    rows.sortOrderAscending = sortOrderAscending;
    rows.loanSortOrderAscending = loanSortOrderAscending;
    rows.eventSortOrderAscending = eventSortOrderAscending;
    rows.journalIncSearchText = journalIncSearchText;
    rows.loansIncSearchText = loansIncSearchText;
    rows.eventsIncSearchText = eventsIncSearchText;
    rows.journalSearchAllIsON = journalSearchAllIsON;
    rows.eventsSearchAllIsON = eventsSearchAllIsON;
    rows.loansSearchAllIsON = loansSearchAllIsON;
    rows.loansHideReturnedIsON = loansHideReturnedIsON;
    if (table == documentListTable)
        tabs->reloadDocuments(reload);
    else if (table == journalTable)
        tabs->reloadJournal(reload);
    else if (table == loanTable)
        tabs->reloadLoans(reload);
    else if (table == eventsTable)
        tabs->reloadEvents(reload);
}

void InventoryViewController::reloadItemRows()
{
    reloadItemTable();
    disableLoanMenuCommands(true);
}

void InventoryViewController::disableLoanMenuCommands(bool disable)
{
    for (QAction *action : {loanEditMenu, loanDeleteMenu, loanReturnMenu})
        if (action)
            action->setEnabled(!disable);
}

QV_InventoryItemPtr InventoryViewController::getInventoryItemInRow(int row) const
{
    return m_itemRows.itemAt(row);
}

QV_InventoryItemPtr InventoryViewController::getSelectedInventoryItem(int *row) const
{
    int chosen = -1;
    if (tableViewA->selectionModel()) {
        for (const QModelIndex &index : tableViewA->selectionModel()->selectedRows())
            chosen = chosen < 0 ? index.row() : qMin(chosen, index.row());
    }
    if (chosen < 0)
        chosen = tableViewA->clickedRow();
    if (chosen < 0)
        return nullptr;
    if (row)
        *row = chosen;
    return getInventoryItemInRow(chosen);
}

void InventoryViewController::setFilterButtonStatus(QAbstractButton *button, bool filterIsOn)
{
    if (!button)
        return;
    QPalette palette = button->palette();
    const QColor colour = filterIsOn ? QColor::fromRgbF(0.93f, 0.69f, 0.35f, 1.0f) : QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1.0f);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    button->setPalette(palette);
    QFont font = button->font();
    font.setFamily(QApplication::font().family());
    font.setPixelSize(13);
    button->setFont(font);
}

// --- Sort menus and directions --------------------------------------------------------------------

void InventoryViewController::checkUncheckMenu(QAction *sender)
{
    if (!sender)
        return;
    if (auto *menu = qobject_cast<QMenu *>(sender->parent()))
        for (QAction *action : menu->actions())
            action->setChecked(false);
    sender->setChecked(true);
}

void InventoryViewController::setSortMenuCheckmark(QMenu *menu, int value)
{
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == value);
}

void InventoryViewController::setInventorySortMenuCheckmark() { setSortMenuCheckmark(inventorySortMenu, sortInventoryBy); }
void InventoryViewController::setDocumentSortMenuCheckmark() { setSortMenuCheckmark(documentSortMenu, sortDocumentBy); }
void InventoryViewController::setJournalSortMenuCheckmark() { setSortMenuCheckmark(journalSortMenu, sortJournalBy); }
void InventoryViewController::setLoanSortMenuCheckmark() { setSortMenuCheckmark(loanSortMenu, sortLoanBy); }
void InventoryViewController::setEventSortMenuCheckmark() { setSortMenuCheckmark(eventSortMenu, sortEventBy); }

void InventoryViewController::sortMenuHandler(QAction *sender)
{
    auto *menu = sender ? qobject_cast<QMenu *>(sender->parent()) : nullptr;
    if (!menu)
        return;
    struct SortMenu
    {
        QMenu *menu;
        int &choice;
        const QString &key;
        HoverTableView *table; // none: the item list
        bool disablesLoanMenu;
    };
    const SortMenu sortMenus[] = {
        {inventorySortMenu, sortInventoryBy, ZRInventorySettings::sortInventoryBy, nullptr, true},
        {documentSortMenu, sortDocumentBy, ZRInventorySettings::sortDocumentBy, documentListTable, false},
        {journalSortMenu, sortJournalBy, ZRInventorySettings::sortJournalBy, journalTable, false},
        {loanSortMenu, sortLoanBy, ZRInventorySettings::sortLoanBy, loanTable, true},
        {eventSortMenu, sortEventBy, ZRInventorySettings::sortEventBy, eventsTable, false},
    };
    for (const SortMenu &sort : sortMenus) {
        if (sort.menu != menu)
            continue;
        checkUncheckMenu(sender);
        sort.choice = int(menu->actions().indexOf(sender));
        QSettings().setValue(sort.key, sort.choice);
        if (sort.table)
            reloadTabTable(sort.table);
        else
            reloadItemTable();
        if (sort.disablesLoanMenu)
            disableLoanMenuCommands(true);
    }
}

void InventoryViewController::flipSortDirection(bool &flag, const QString &key, QAbstractButton *control,
                                                const std::function<void()> &reload, bool disablesLoanMenu)
{
    flag = !flag;
    if (control)
        control->setChecked(flag);
    QSettings settings;
    settings.setValue(key, flag);
    settings.sync();
    reload();
    if (disablesLoanMenu)
        disableLoanMenuCommands(true);
}

void InventoryViewController::itemsSortButtonAction()
{
    flipSortDirection(itemsSortOrderAscending, itemsSortOrderKey, itemsSortButton, [this] { reloadItemTable(); }, true);
}

void InventoryViewController::sortOrderChangeHandler()
{
    flipSortDirection(sortOrderAscending, journalSortOrderKey, sortOrderButton, [this] { reloadTabTable(journalTable); },
                      false);
}

void InventoryViewController::eventSortOrderChangeHandler()
{
    flipSortDirection(eventSortOrderAscending, eventsSortOrderKey, eventSortOrderButton,
                      [this] { reloadTabTable(eventsTable); }, false);
}

void InventoryViewController::loanSortOrderChangeHandler()
{
    flipSortDirection(loanSortOrderAscending, loansSortOrderKey, loanSortOrderButton, [this] { reloadTabTable(loanTable); },
                      true);
}

void InventoryViewController::documentSortOrderChangeHandler()
{
    flipSortDirection(documentSortOrderAscending, documentsSortOrderKey, documentSortOrderButton,
                      [this] { reloadTabTable(documentListTable); }, false);
}

// --- Showing the screen ------------------------------------------------------------------------------

void InventoryViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_preselectedItemID.isNull())
        return;
    int row = m_itemRows.rowOfItemID(m_preselectedItemID);
    // The item was asked for from another screen ("Show in Items"): a search or filter that
    // hides it gives way, as the box's own clear controls would, or the screen shows nothing.
    if (row < 0 && m_store.getInventoryFromID(m_preselectedItemID)) {
        itemFilterBox->searchField->clear();
        if (m_itemRows.rowOfItemID(m_preselectedItemID) < 0)
            itemFilterBox->filterClearHandler();
        row = m_itemRows.rowOfItemID(m_preselectedItemID);
    }
    if (row >= 0) {
        tableViewA->selectRowAlone(row);
        tableViewA->scrollTo(tableViewA->model()->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
    // Later showings keep the user's own selection.
    m_preselectedItemID = QString();
}

// --- Selection -----------------------------------------------------------------------------------------

void InventoryViewController::itemTableSelectionDidChange()
{
    m_editedItemInventoryItemID = QString();
    const int selected = tableViewA->selectionModel() ? int(tableViewA->selectionModel()->selectedRows().size()) : 0;
    const bool one = selected == 1;
    hasSelectedRecordA = one;
    selectedInventoryItem = one ? getSelectedInventoryItem() : nullptr;
    m_selectedItemIDs.clear();
    if (selected > 1) {
        for (const QModelIndex &index : tableViewA->selectionModel()->selectedRows())
            if (const QV_InventoryItemPtr item = getInventoryItemInRow(index.row()))
                m_selectedItemIDs << item->ID;
    }

    // The commands first; the tabs' reloads then set their own from what they select. The
    // records are as they were: each tab finds the item's through its list's index.
    zrApplyControlStates(this, zritemselection::forItemRows(selected));
    constexpr auto otherItem = ZRItemTabsView::Reload::OtherItem;
    reloadTabTable(journalTable, otherItem);
    reloadTabTable(eventsTable, otherItem);
    reloadTabTable(loanTable, otherItem);
    if (one)
        setInventoryDetails();
    else
        clearInventoryDetails();
    reloadTabTable(documentListTable, otherItem);
}

void InventoryViewController::setInventoryDetails()
{
    itemDetails->detailPanel->setSelectedInventoryItem(selectedInventoryItem);
}

void InventoryViewController::clearInventoryDetails()
{
    itemDetails->detailPanel->clearInventoryDetails();
}

void InventoryViewController::showAssetLogs()
{
    int row = -1;
    if (!getSelectedInventoryItem(&row))
        return;
    tableViewA->selectRowAlone(row);
    const QV_InventoryItemPtr item = getInventoryItemInRow(row);
    // The command toggles: a second choice closes the history it opened.
    if (KWTPopover::toggleOff(m_categoryLogPopover))
        return;
    m_categoryLogPopover = ZRCategoryLogsController::newLogsPopover(m_store, item, this);
    zrlisttable::showAtAnchorOrRow(m_categoryLogPopover, nullptr, tableViewA, row);
}
