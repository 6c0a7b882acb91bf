// The Items screen as a user meets it: settings and sort menus, rows and cells, preselection,
// the item commands (edit and add toggles, confirmed delete with its cascade and renumbering,
// packing lists), drag reordering through the shown list, hover actions and failed saves.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "DefaultLocale.h"
#include "ItemsScreenFixture.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "SnapshotRecords.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/CustomizableTabView.h"
#include "Views/DXHoverButton.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/TKNTokenField.h"
#include "Views/ZRBeep.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRThumbnailCache.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

ZRData &store()
{
    return ZRData::shared();
}

QV_InventoryItemPtr addItem(const QString &name, int sortOrder)
{
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = name.toUpper();
    item->Name = name;
    item->sortOrder = sortOrder;
    item->tags = ZRTextList::emptyList();
    item->documentList = ZRTextList::emptyList();
    store().appData->assetscat.append(item);
    return item;
}

// A fake item editor: it records what the screen asked of it.
class FakeEditor : public QWidget
{
public:
    FakeEditor() { resize(300, 200); }
    QV_InventoryItemPtr record;
    bool recordSet = false;
    int setValuesCalls = 0;
    QString savedID;
};


using kavlo::test::saveShot;

} // namespace

class InventoryViewControllerTest : public QObject, protected ItemsScreenFixture, protected ShellFixture
{
    Q_OBJECT

    QList<FakeEditor *> m_editors;

    ZRCategoryCellView *cell(int row)
    {
        QCoreApplication::processEvents();
        return qobject_cast<ZRCategoryCellView *>(screen().tableViewA->viewAtColumn(0, row, true));
    }

    QStringList shownNames() { return kavlo::test::textsOf(screen().itemRows().rows(), &QV_InventoryItem::Name); }

    // "Item 00" to "Item 39" in a screen too short to show them all; false when it never showed.
    bool showFortyItemsInAShortScreen()
    {
        for (int i = 0; i < 40; ++i)
            addItem(QString("Item %1").arg(i, 2, 10, QChar('0')), i + 1);
        m_screen = std::make_unique<InventoryViewController>(store());
        return kavlo::test::showExposed(*m_screen, QSize(1100, 500));
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        auto *table = screen().tableViewA;
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, QPoint(40, rect.center().y()));
    }

    void waitForSave(const kavlo::test::PostRecorder &posted, const QString &last)
    {
        KAVLO_TRY_VERIFY_WITH_TIMEOUT(posted.names().contains(last), 5000);
    }

    // The names of the items of the selected rows, in alphabetical order.
    static QStringList selectedItemNames(InventoryViewController &items)
    {
        QStringList names;
        for (const QModelIndex &index : items.tableViewA->selectionModel()->selectedRows())
            names << items.getInventoryItemInRow(index.row())->Name;
        names.sort();
        return names;
    }

    QJsonObject dataFile() const
    {
        QFile file(store().dataFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void installFakeEditor()
    {
        InventoryViewController::ItemEditorHooks hooks;
        hooks.make = [this](ZRData &) {
            auto *editor = new FakeEditor;
            m_editors << editor;
            return editor;
        };
        hooks.setAssetRecord = [](QWidget *editor, const QV_InventoryItemPtr &item) {
            auto *fake = static_cast<FakeEditor *>(editor);
            fake->record = item;
            fake->recordSet = true;
        };
        hooks.setValues = [](QWidget *editor) { ++static_cast<FakeEditor *>(editor)->setValuesCalls; };
        hooks.editedItemInventoryItemID = [](QWidget *editor) { return static_cast<FakeEditor *>(editor)->savedID; };
        InventoryViewController::setItemEditorHooks(hooks);
    }

private Q_SLOTS:
    void init()
    {
        QSettings().clear();
        m_editors.clear();
        store().appData = std::make_shared<ZRM_Model>();
        auto &model = *store().appData;
        model.assetscat.makePresent();
        model.documents.makePresent();
        model.loans.makePresent();
        model.events.makePresent();
        model.journal.makePresent();
        model.tags.makePresent();
        model.contacts.makePresent();
        model.packing.makePresent();
        model.zrLogArray.makePresent();
        QDir(store().dataFolder()).removeRecursively();
        store().dataFolder();
    }

    void cleanup()
    {
        m_delegate.reset();
        m_screen.reset();
        InventoryViewController::setItemEditorHooks({});
        ZRThumbnailCache::shared().waitForDone();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    // --- Frame, settings, sort menus -----------------------------------------------------------

    void firstStartWritesTheDefaultsAndStartsWithCommandsOff()
    {
        InventoryViewController &items = screen();
        QSettings settings;
        for (const char *key : {"_itemsSortOrderKey", "_journalSortOrderKey", "_eventsSortOrderKey", "_loansSortOrderKey",
                                "_socumentsSortOrderKey"})
            QCOMPARE(settings.value(QStringLiteral("InventoryViewController") + key), QVariant(true));
        for (const char *key : {"_journalSearchAllKey", "_eventsSearchAllKey", "_loansSearchAllKey", "_loansHideReturnedKey"})
            QCOMPARE(settings.value(QStringLiteral("InventoryViewController") + key), QVariant(false));
        QVERIFY(!settings.contains("sortInventoryBy"));
        QVERIFY(!items.itemRows().hasFilter());
        QVERIFY(items.itemsSortButton->isChecked());

        for (ZRImageButton *button : {items.deleteButtonA, items.editButtonA, items.deleteButtonJ, items.editButtonJ,
                                      items.deleteButtonE, items.editButtonE, items.deleteButtonL, items.editButtonL,
                                      items.deleteButtonD, items.editButtonD})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        // With no item there is nothing to add a journal entry, event, loan or document to: only
        // a new item can be added. (A document added here belonged to no item and showed nowhere
        // on this screen.)
        QVERIFY(items.addButtonA->isEnabled());
        for (ZRImageButton *button : {items.addButtonJ, items.addButtonE, items.addButtonL, items.addButtonD})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        for (QAction *action : items.addDocumentMenu->actions())
            action->trigger();
        QVERIFY(!items.KWTImportMediaPopover() || !items.KWTImportMediaPopover()->isShown());
        QVERIFY(!items.addToPackingListButton->isVisible());

        // The bar's buttons stand at their distances from the right end.
        const int width = items.buttonViewA->width();
        QCOMPARE(items.deleteButtonA->geometry(), QRect(width - 40, 9, 23, 23));
        QCOMPARE(items.addButtonA->geometry(), QRect(width - 85, 9, 23, 23));
        QCOMPARE(items.editButtonA->geometry(), QRect(width - 130, 9, 23, 23));
        QCOMPARE(items.addToPackingListButton->geometry(), QRect(20, 9, 23, 23));
    }

    // The header's controls in the order they stand: the search, Filter, the on/off button, then
    // the sort order (it came before the search).
    void tabWalksTheHeaderLeftToRight()
    {
        InventoryViewController &items = screen();
        const QList<QWidget *> reached = kavlo::test::tabWalk(&items, items.itemFilterBox->searchField);
        QCOMPARE(reached.mid(0, 5),
                 (QList<QWidget *>{items.itemFilterBox->searchField, items.itemFilterBox->filterButton,
                                   items.itemFilterBox->filterOnOffbtn, items.itemsSortMenuButton,
                                   items.itemsSortButton}));
    }

    // Tab meets the item list's bar right after the list (it came after every control of the
    // details), and a tab's header, list and bar top down (the header came after the bar).
    void tabMeetsEachBarRightAfterItsList()
    {
        addItem("Ax", 1);
        InventoryViewController &items = screen();
        KAVLO_TRY_VERIFY(items.editButtonA->isEnabled());
        QCOMPARE(kavlo::test::tabWalk(&items, items.tableViewA).mid(1, 2),
                 (QList<QWidget *>{items.addToPackingListButton, items.editButtonA}));
        items.mainInventoryTabView->selectTabViewItemAtIndex(2); // Loans
        QWidget *tabs = items.mainInventoryTabView->segmentedControl();
        QCOMPARE(kavlo::test::tabWalk(&items, tabs).mid(0, 10),
                 (QList<QWidget *>{tabs, items.loanSearchField, items.loanSearchAllCheck, items.loanHideReturned,
                                   items.loanSortOrderButton->parentWidget()->findChild<QWidget *>("tabSortMenuButton"),
                                   items.loanSortOrderButton, items.loanTable, items.editButtonL, items.addButtonL,
                                   items.deleteButtonL}));
    }

    // Tab meets each bar's buttons as they stand, left to right: the item bar's packing-list
    // button, then Edit, Add and Delete (it met Delete first and Edit last).
    void tabReachesEachBarsButtonsLeftToRight()
    {
        InventoryViewController &items = screen();
        auto inChainOrder = [&items](QWidget *bar) {
            QList<QWidget *> reached;
            for (QWidget *w = items.nextInFocusChain(); w != &items; w = w->nextInFocusChain())
                if ((w->focusPolicy() & Qt::TabFocus) && bar->isAncestorOf(w))
                    reached.append(w);
            return reached;
        };
        QCOMPARE(inChainOrder(items.buttonViewA), (QList<QWidget *>{items.addToPackingListButton, items.editButtonA,
                                                                     items.addButtonA, items.deleteButtonA}));
        const QList<QList<ZRImageButton *>> bars{{items.editButtonJ, items.addButtonJ, items.deleteButtonJ},
                                                 {items.editButtonE, items.addButtonE, items.deleteButtonE},
                                                 {items.editButtonL, items.addButtonL, items.deleteButtonL},
                                                 {items.editButtonD, items.addButtonD, items.deleteButtonD}};
        for (const QList<ZRImageButton *> &bar : bars) {
            QVERIFY(bar[0]->x() < bar[1]->x() && bar[1]->x() < bar[2]->x());
            QCOMPARE(inChainOrder(bar[0]->parentWidget()), (QList<QWidget *>{bar[0], bar[1], bar[2]}));
        }
    }

    void storedDirectionsAndOptionsAreRestored()
    {
        QSettings settings;
        settings.setValue("InventoryViewController_itemsSortOrderKey", false);
        settings.setValue("InventoryViewController_loansHideReturnedKey", true);
        InventoryViewController &items = screen();
        QVERIFY(!items.itemsSortOrderAscending);
        QVERIFY(!items.itemsSortButton->isChecked());
        QVERIFY(items.loansHideReturnedIsON);
        QVERIFY(items.loanHideReturned->isChecked());
    }

    void sortingByPurchaseDateIsStoredAndSurvivesARestart()
    {
        auto cup = addItem("Cup", 1);
        cup->purchaseTS = QDateTime(QDate(2020, 5, 17), QTime(9, 0));
        cup->purchasePrice = 12.5;
        auto ax = addItem("Ax", 2);
        ax->purchaseTS = QDateTime(QDate(2021, 1, 2), QTime(9, 0));
        auto bell = addItem("Bell", 3); // no date, no price

        InventoryViewController &items = screen();
        QCOMPARE(shownNames(), QStringList({"Ax", "Bell", "Cup"}));
        QCOMPARE(cell(2)->valueField->text(), ZRCurrencyFormatter::currencyFormattedString(12.5, false));
        QCOMPARE(cell(1)->valueField->text(), ZRCurrencyFormatter::currencyFormattedString(0, false));

        const QList<QAction *> actions = items.inventorySortMenu->actions();
        actions[2]->trigger();
        QCOMPARE(QSettings().value("sortInventoryBy").toInt(), 2);
        QCOMPARE(items.sortInventoryBy, 2);
        QVERIFY(!actions[0]->isChecked() && !actions[1]->isChecked() && actions[2]->isChecked());
        QCOMPARE(shownNames(), QStringList({"Bell", "Cup", "Ax"}));
        QCOMPARE(cell(1)->valueField->text(), zrdate::shortDateText(QDate(2020, 5, 17)));
        QCOMPARE(cell(0)->valueField->text(), QString());

        InventoryViewController &again = restartScreen();
        QCOMPARE(again.sortInventoryBy, 2);
        QVERIFY(again.inventorySortMenu->actions()[2]->isChecked());
        QCOMPARE(shownNames(), QStringList({"Bell", "Cup", "Ax"}));

        // A choice no menu item stands for checks none, and keeps the array's order.
        QSettings().setValue("sortInventoryBy", 3);
        InventoryViewController &odd = restartScreen();
        for (QAction *action : odd.inventorySortMenu->actions())
            QVERIFY(!action->isChecked());

        // A sort action without a sender changes nothing.
        odd.sortMenuHandler(nullptr);
        QCOMPARE(odd.sortInventoryBy, 3);
    }

    // Antiques and far-off purchases sorted by date: the list shows the whole year, as "1/1/00"
    // stood for 1700 as much as for 2100, and 1932 read as 2032.
    void itemsBoughtCenturiesApartShowTheirWholeYearSortedByDate()
    {
        const kavlo::test::DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto bought = [](const char *name, int sortOrder, QDate day) {
            addItem(name, sortOrder)->purchaseTS = zrdate::localDateTime(day, QTime(10, 0));
        };
        bought("Capsule", 1, QDate(2100, 1, 1));
        bought("Clock", 2, QDate(1700, 1, 1));
        bought("Panels", 3, QDate(2032, 5, 14));
        bought("Watch", 4, QDate(1932, 5, 14));
        QSettings().setValue("sortInventoryBy", 2);

        screen();
        QCOMPARE(shownNames(), QStringList({"Clock", "Watch", "Panels", "Capsule"}));
        QStringList shown;
        for (int row = 0; row < 4; ++row)
            shown << cell(row)->valueField->text();
        QCOMPARE(shown, QStringList({"1/1/1700", "5/14/1932", "5/14/2032", "1/1/2100"}));
    }

    void theDirectionButtonFlipsStoresAndReloads()
    {
        addItem("Ax", 1);
        addItem("Bell", 2);
        InventoryViewController &items = screen();
        QTest::mouseClick(items.itemsSortButton, Qt::LeftButton);
        QVERIFY(!items.itemsSortOrderAscending);
        QCOMPARE(QSettings().value("InventoryViewController_itemsSortOrderKey"), QVariant(false));
        QCOMPARE(shownNames(), QStringList({"Bell", "Ax"}));
        QVERIFY(!items.loanEditMenu->isEnabled());
    }

    // The list options a screen finds unstored are stored with their defaults, in the settings
    // file at once; a stored one is what the next screen shows.
    void listOptionsAreStoredWithTheirDefaultsAndReadBack()
    {
        InventoryViewController &items = screen();
        const QStringList keys = {items.itemsSortOrderKey,     items.journalSortOrderKey, items.eventsSortOrderKey,
                                  items.loansSortOrderKey,     items.documentsSortOrderKey, items.journalSearchAllKey,
                                  items.eventsSearchAllKey,    items.loansSearchAllKey,   items.loansHideReturnedKey};
        const QByteArray file = kavlo::test::fileBytes(QSettings().fileName());
        for (const QString &key : keys)
            QVERIFY2(file.contains('\n' + key.toUtf8() + '='), qPrintable(key));
        QCOMPARE(QSettings().value(items.loansHideReturnedKey).toBool(), items.loansHideReturnedIsON);

        const bool stored = !items.loansHideReturnedIsON;
        QSettings().setValue(items.loansHideReturnedKey, stored);
        InventoryViewController &again = restartScreen();
        QCOMPARE(again.loansHideReturnedIsON, stored);
        QCOMPARE(again.loanHideReturned->isChecked(), stored);
    }

    void setFilterButtonStatusKeepsTheTitle()
    {
        QToolButton button;
        button.setText("Filter");
        InventoryViewController::setFilterButtonStatus(&button, true);
        QCOMPARE(button.text(), QString("Filter"));
        QCOMPARE(button.palette().color(QPalette::ButtonText), QColor::fromRgbF(0.93f, 0.69f, 0.35f, 1.0f));
        const QPalette once = button.palette();
        InventoryViewController::setFilterButtonStatus(&button, true);
        QCOMPARE(button.palette(), once);
        InventoryViewController::setFilterButtonStatus(&button, false);
        QCOMPARE(button.palette().color(QPalette::ButtonText), QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1.0f));
    }

    // --- Rows and cells ---------------------------------------------------------------------------

    void itemCellShowsNameMakeModelLoanTagTagsAndThumbnail()
    {
        auto &model = *store().appData;
        auto tagA = std::make_shared<ZRM_Tags>();
        tagA->ID = "TA";
        tagA->name = "Garden";
        tagA->hexColorString = "GREEN";
        auto tagB = kavlo::test::named<ZRM_Tags>("TB", "Tools");
        model.tags << tagA << tagB;
        auto borrower = kavlo::test::named<ZRM_Contact>("C1", "Jonas Berg");
        model.contacts << borrower;

        auto lamp = addItem("Lamp", 1);
        lamp->make = "Anglepoise";
        lamp->model = "Type 75";
        lamp->desc = "Desk lamp";
        lamp->tags = ZRTextList({"TB", "gone", "TA"});
        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = "L1";
        loan->itemID = lamp->ID;
        loan->loanedToID = "C1";
        model.loans << loan;
        auto saw = addItem("Saw", 2);
        saw->model = "X1";
        auto loanToNobody = std::make_shared<ZRM_Loan>();
        loanToNobody->ID = "L2";
        loanToNobody->itemID = saw->ID;
        loanToNobody->loanedToID = "no such contact";
        model.loans << loanToNobody;
        addItem("Vase", 3);

        // A thumbnail on disk for the lamp's first document; the primary document names none.
        const QString thumbnail = store().dataFolder() + "/D1_t.jpg";
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(thumbnail, "JPG"));
        auto document = std::make_shared<ZRM_InventoryDocument>();
        document->ID = "D1";
        document->itemID = lamp->ID;
        document->thumbnail = thumbnail;
        model.documents << document;
        // The saw's primary document has no thumbnail: no other document is tried.
        saw->PrimaryDocumentID = "D2";
        auto primary = std::make_shared<ZRM_InventoryDocument>();
        primary->ID = "D2";
        primary->itemID = saw->ID;
        auto other = std::make_shared<ZRM_InventoryDocument>(*document);
        other->ID = "D3";
        other->itemID = saw->ID;
        model.documents << primary << other;

        screen();
        ZRCategoryCellView *lampCell = cell(0);
        QCOMPARE(lampCell->nameField->text(), QString("Lamp"));
        QCOMPARE(lampCell->descField->text(), QString("Anglepoise / Type 75"));
        QCOMPARE(lampCell->descField->toolTip(), QString("Desk lamp"));
        QVERIFY(lampCell->loanTagView->isVisible());
        QVERIFY(lampCell->loanTagView->hasImage());
        QCOMPARE(lampCell->loanTagView->toolTip(), QString("Item loaned to Jonas Berg"));
        QCOMPARE(lampCell->tokenField->objectValue(), QStringList({"Tools", "Garden"}));
        QCOMPARE(lampCell->tokenField->categoryTags().size(), 2);
        // The picture arrives from a worker and is kept for the next time.
        KAVLO_TRY_VERIFY(cell(0)->thumbnailView->hasImage());
        bool cached = false;
        QVERIFY(!ZRThumbnailCache::shared().thumbnail(thumbnail, &cached).isNull());
        QVERIFY(cached);

        ZRCategoryCellView *sawCell = cell(1);
        QCOMPARE(sawCell->descField->text(), QString("X1"));
        QVERIFY(sawCell->loanTagView->isVisible());
        QCOMPARE(sawCell->loanTagView->toolTip(), QString());
        QVERIFY(!sawCell->thumbnailView->hasImage());
        QCOMPARE(sawCell->tokenField->objectValue(), QStringList());

        ZRCategoryCellView *vaseCell = cell(2);
        QCOMPARE(vaseCell->descField->text(), QString());
        QVERIFY(!vaseCell->loanTagView->isVisible());
        QVERIFY(!vaseCell->loanTagView->hasImage());
    }

    void theFirstRowIsSelectedWhenNothingElseIs()
    {
        addItem("Ax", 1);
        addItem("Bell", 2);
        InventoryViewController &items = screen();
        KAVLO_TRY_COMPARE(items.tableViewA->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(items.tableViewA->selectionModel()->selectedRows().first().row(), 0);
        QCOMPARE(items.selectedInventoryItem->Name, QString("Ax"));
        QVERIFY(items.deleteButtonA->isEnabled());
        QVERIFY(items.editButton->isVisible());
    }

    void selectedItemIsTheLowestSelectedRowElseTheClickedRow()
    {
        for (const char *name : {"Ax", "Bell", "Cup", "Desk"})
            addItem(name, 1);
        InventoryViewController &items = screen();
        clickRow(3);
        clickRow(1, Qt::ControlModifier);
        int row = -1;
        QCOMPARE(items.getSelectedInventoryItem(&row)->Name, QString("Bell"));
        QCOMPARE(row, 1);
        // Two rows: no single item, the packing-list button shows, the tabs' commands are off.
        QVERIFY(!items.selectedInventoryItem);
        QVERIFY(items.addToPackingListButton->isVisible());
        QVERIFY(!items.addButtonJ->isEnabled());
        QVERIFY(!items.deleteButtonA->isEnabled());

        items.tableViewA->clearSelection();
        row = -7;
        QCOMPARE(items.getSelectedInventoryItem(&row)->Name, QString("Bell")); // the row clicked last
        QCOMPARE(row, 1);

        // A click below the rows: no clicked row, nothing selected, nothing returned.
        QTest::mouseClick(items.tableViewA->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(40, items.tableViewA->viewport()->height() - 3));
        items.tableViewA->clearSelection();
        row = -7;
        QVERIFY(!items.getSelectedInventoryItem(&row));
        QCOMPARE(row, -7);
    }

    void rowsOfANarrowedListAreRowsOfThatList()
    {
        for (const char *name : {"Ax", "Bell", "Cup", "Desk", "Egg"})
            addItem(name, 1);
        InventoryViewController &items = screen();
        items.itemRows().incSearchText = "e";
        items.reloadData();
        QCOMPARE(items.getInventoryItemInRow(1)->Name, QString("Desk"));
        QVERIFY(!items.getInventoryItemInRow(3));
        QCOMPARE(items.tableViewA->numberOfRows(), 3);
    }

    void preselectionSelectsTheItemOnceAndThenKeepsTheUsersChoice()
    {
        for (int i = 0; i < 40; ++i)
            addItem(QString("Item %1").arg(i, 2, 10, QChar('0')), i);
        m_screen = std::make_unique<InventoryViewController>(store());
        m_screen->resize(1100, 500);
        m_screen->setPreselectedItemID("ITEM 33");
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
        QCoreApplication::processEvents();
        InventoryViewController &items = *m_screen;
        const auto selected = items.tableViewA->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 33);
        QCOMPARE(items.selectedInventoryItem->ID, QString("ITEM 33"));
        QVERIFY(items.tableViewA->viewport()->rect().intersects(
            items.tableViewA->visualRect(items.tableViewA->model()->index(33, 0))));
        QVERIFY(items.preselectedItemID().isNull());

        clickRow(items.tableViewA->rowAt(10));
        const int chosen = items.tableViewA->selectionModel()->selectedRows().first().row();
        items.hide();
        items.show();
        QCoreApplication::processEvents();
        QCOMPARE(items.tableViewA->selectionModel()->selectedRows().first().row(), chosen);

        // An ID no row shows selects nothing new and is forgotten.
        items.hide();
        items.setPreselectedItemID("NOBODY");
        items.show();
        QCOMPARE(items.tableViewA->selectionModel()->selectedRows().first().row(), chosen);
        QVERIFY(items.preselectedItemID().isNull());
    }

    // "Show in Items" from another screen (the dashboard, an organiser, the album) while the
    // item search or a filter hides that item: the list showed nothing of it, the details
    // nothing at all. The search and the filters give way, so the item is shown and selected.
    void preselectionOfAnItemHiddenBySearchOrFilterShowsIt_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("roomFilter");
        QTest::newRow("search") << "ax" << QString();
        QTest::newRow("filter") << QString() << "ROOM-1";
        QTest::newRow("both") << "ax" << "ROOM-1";
    }

    void preselectionOfAnItemHiddenBySearchOrFilterShowsIt()
    {
        QFETCH(QString, search);
        QFETCH(QString, roomFilter);
        auto &model = *store().appData;
        for (const char *ID : {"ROOM-1", "ROOM-2"}) {
            model.rooms.append(kavlo::test::named<ZRM_Rooms>(QLatin1String(ID), QLatin1String(ID)));
        }
        addItem("Ax", 0)->roomID = "ROOM-1";
        auto bell = addItem("Bell", 1);
        bell->roomID = "ROOM-2";
        addItem("Cup", 2)->roomID = "ROOM-1";
        if (!roomFilter.isEmpty())
            QSettings().setValue("filterRoomID", roomFilter);

        InventoryViewController &items = screen();
        if (!search.isEmpty())
            QTest::keyClicks(items.itemFilterBox->searchField, search);
        QCoreApplication::processEvents();
        QVERIFY(!shownNames().contains("Bell"));

        items.hide();
        items.setPreselectedItemID(bell->ID);
        items.show();
        QCoreApplication::processEvents();
        QCOMPARE(shownNames(), QStringList({"Ax", "Bell", "Cup"}));
        QCOMPARE(items.itemFilterBox->searchField->text(), QString());
        QVERIFY(!QSettings().contains("filterRoomID"));
        const auto selected = items.tableViewA->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 1);
        QCOMPARE(items.selectedInventoryItem, bell);
        QCOMPARE(items.itemDetails->detailPanel->nameCtl->text(), QString("Bell"));
    }

    // --- Item commands --------------------------------------------------------------------------

    void editTogglesAFreshEditorEachTime()
    {
        installFakeEditor();
        addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        InventoryViewController &items = screen();
        clickRow(1);
        QTest::mouseDClick(items.tableViewA->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(40, items.tableViewA->visualRect(items.tableViewA->model()->index(1, 0)).center().y()));
        QCOMPARE(m_editors.size(), 1);
        QVERIFY(items.KWTEditCategoryPopover() && items.KWTEditCategoryPopover()->isShown());
        QCOMPARE(m_editors[0]->record, bell);
        QCOMPARE(m_editors[0]->setValuesCalls, 1);

        items.inventoryItemDoubleClickHandler(items.tableViewA);
        QVERIFY(!items.KWTEditCategoryPopover());
        QCOMPARE(m_editors.size(), 1);

        items.inventoryItemDoubleClickHandler(items.tableViewA);
        QCOMPARE(m_editors.size(), 2);
        QVERIFY(items.KWTEditCategoryPopover()->isShown());

        // A double click reported by another table does nothing.
        items.inventoryItemDoubleClickHandler(items.journalTable);
        QVERIFY(items.KWTEditCategoryPopover()->isShown());

        // The detail panel's edit button opens it by the button, the bar's at the row.
        items.KWTEditCategoryPopover()->close();
        KAVLO_TRY_VERIFY(!items.KWTEditCategoryPopover()->isShown()); // faded out
        QTest::mouseClick(items.editButton, Qt::LeftButton);
        QCOMPARE(m_editors.size(), 3);
        QVERIFY(items.KWTEditCategoryPopover()->isShown());
        const QRectF button(items.editButton->mapToGlobal(QPoint(0, 0)), QSizeF(items.editButton->size()));
        QCOMPARE(items.KWTEditCategoryPopover()->backgroundView()->screenOriginRect(), button);

        // The bar's edit button anchors it at the selected row.
        items.KWTEditCategoryPopover()->close();
        KAVLO_TRY_VERIFY(!items.KWTEditCategoryPopover()->isShown()); // faded out
        QTest::mouseClick(items.editButtonA, Qt::LeftButton);
        QCOMPARE(m_editors.size(), 4);
        const QRect row = items.tableViewA->visualRect(items.tableViewA->model()->index(1, 0));
        const QRectF rowOnScreen(items.tableViewA->viewport()->mapToGlobal(row.topLeft()), QSizeF(row.size()));
        QCOMPARE(items.KWTEditCategoryPopover()->backgroundView()->screenOriginRect(), rowOnScreen);
    }

    void doubleClickOnARowOpensTheEditorThereAndASecondClosesIt()
    {
        installFakeEditor();
        addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        auto tag = std::make_shared<ZRM_Tags>();
        tag->ID = "T1";
        tag->name = "Brass";
        tag->hexColorString = "ORANGE";
        store().appData->tags.append(tag);
        bell->tags = ZRTextList({"T1"}); // a token in the row, which takes clicks of its own
        InventoryViewController &items = screen();
        items.reloadData();
        ZRItemTableView *table = items.tableViewA;
        const QRect row = table->visualRect(table->model()->index(1, 0));
        // The row as the user meets it: clicks reach its cell view and the labels on it, not the
        // bare table, and come through the window, where the clicks are told apart from doubles.
        QWidget *cell = table->viewAtColumn(0, 1, false);
        QVERIFY(cell);
        QWindow *window = items.window()->windowHandle();
        QVERIFY(window);
        for (const QPoint at : {QPoint(120, row.top() + 14), QPoint(row.width() / 2, row.center().y()),
                                QPoint(150, row.bottom() - 10)}) {
            QWidget *target = table->viewport()->childAt(at);
            QVERIFY2(target && (target == cell || cell->isAncestorOf(target)), qPrintable(QString::number(at.y())));
            const QPoint local = table->viewport()->mapTo(items.window(), at);
            const int before = int(m_editors.size());

            QTest::mouseClick(window, Qt::LeftButton, {}, local); // a first click selects
            QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 1);
            QTest::mouseDClick(window, Qt::LeftButton, {}, local);
            QCOMPARE(m_editors.size(), before + 1);
            QVERIFY(items.KWTEditCategoryPopover() && items.KWTEditCategoryPopover()->isShown());
            QCOMPARE(m_editors.last()->record, bell);
            // At the row.
            const QRectF rowOnScreen(table->viewport()->mapToGlobal(row.topLeft()), QSizeF(row.size()));
            QCOMPARE(items.KWTEditCategoryPopover()->backgroundView()->screenOriginRect(), rowOnScreen);

            // A second double click closes it.
            QTest::mouseDClick(window, Qt::LeftButton, {}, local);
            QVERIFY(!items.KWTEditCategoryPopover() || !items.KWTEditCategoryPopover()->isShown());
            QCOMPARE(m_editors.size(), before + 1);
        }
    }

    void editWithoutAnEditorOpensNothing()
    {
        InventoryViewController::setItemEditorHooks({}); // the build's own editor is registered
        addItem("Ax", 1);
        InventoryViewController &items = screen();
        clickRow(0);
        items.inventoryItemDoubleClickHandler(items.tableViewA);
        items.addNewInventoryItemHandler(items.addButtonA);
        QVERIFY(!items.KWTEditCategoryPopover());
    }

    void addOpensAnEmptyEditorAndCancellingLeavesNoEditedItem()
    {
        installFakeEditor();
        InventoryViewController &items = screen(); // no item at all
        QTest::mouseClick(items.addButtonA, Qt::LeftButton);
        QCOMPARE(m_editors.size(), 1);
        QVERIFY(m_editors[0]->recordSet);
        QVERIFY(!m_editors[0]->record);
        QVERIFY(items.KWTEditCategoryPopover()->isShown());
        QTest::mouseClick(items.addButtonA, Qt::LeftButton);
        QVERIFY(!items.KWTEditCategoryPopover());
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QVERIFY(items.editedItemInventoryItemID().isNull());
    }

    void editorSaveCopiesTheEditedItemWhenItCloses()
    {
        installFakeEditor();
        addItem("Ax", 1);
        InventoryViewController &items = screen();
        QTest::mouseClick(items.addButtonA, Qt::LeftButton);
        m_editors[0]->savedID = "AX";
        items.KWTEditCategoryPopover()->close();
        KAVLO_TRY_COMPARE(items.editedItemInventoryItemID(), QString("AX"));
    }

    void confirmedDeleteRemovesTheItemWithItsRecordsAndFilesAndRenumbers()
    {
        auto &model = *store().appData;
        auto ax = addItem("Ax", 3);
        auto bell = addItem("Bell", 7);
        auto cup = addItem("Cup", 9);
        const QString file = store().dataFolder() + "/DOC.jpg";
        const QString thumb = store().dataFolder() + "/DOC_t.jpg";
        for (const QString &path : {file, thumb}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        auto document = std::make_shared<ZRM_InventoryDocument>();
        document->ID = "DOC";
        document->itemID = bell->ID;
        document->path = file;
        document->thumbnail = thumb;
        model.documents << document;
        auto event = std::make_shared<ZRM_Event>();
        event->ID = "E";
        event->itemID = bell->ID;
        model.events << event;
        auto journal = std::make_shared<ZRM_Journal>();
        journal->ID = "J";
        journal->itemID = bell->ID;
        model.journal << journal;
        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = "L";
        loan->itemID = bell->ID;
        model.loans << loan;
        auto log = std::make_shared<ZRM_ZRLog>();
        log->assets = 100.0;
        log->zr = 100.0;
        kavlo::test::setItemValues(*log, {{bell->ID, 40.0}});
        model.zrLogArray << log;

        InventoryViewController &items = screen();
        clickRow(1);
        QTest::keyClick(items.tableViewA, Qt::Key_Delete);
        KWTPopover *ask = items.KWTAskDeletePopover();
        QVERIFY(ask->isShown());
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(ask->contentViewController());
        QCOMPARE(question->itemNameCtl->text(), QString("Bell"));
        QCOMPARE(items.deleteInventoryItem, bell);
        // The Delete key asks at the bar's delete button.
        const QRectF deleteButton(items.deleteButtonA->mapToGlobal(QPoint(0, 0)), QSizeF(items.deleteButtonA->size()));
        QCOMPARE(ask->backgroundView()->screenOriginRect(), deleteButton);

        kavlo::test::PostRecorder posted;
        QTest::mouseClick(question->okButton, Qt::LeftButton);
        QVERIFY(!items.deleteInventoryItem);
        QVERIFY(ZRProgressOverlay::overlayFor(&items));
        QCOMPARE(ZRProgressOverlay::overlayFor(&items)->label(), QString("Saving ..."));
        waitForSave(posted, ZRNotification::DashboardEventChange);
        const QStringList names = posted.names();
        QCOMPARE(names.mid(names.indexOf("CategoryDelete") + 1), QStringList({"dataReFetched", "DashboardEventChange"}));
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(&items));

        QCOMPARE(shownNames(), QStringList({"Ax", "Cup"}));
        QCOMPARE(ax->sortOrder, 0);
        QCOMPARE(cup->sortOrder, 1);
        QVERIFY(model.documents.isEmpty() && model.events.isEmpty() && model.journal.isEmpty() && model.loans.isEmpty());
        QCOMPARE(log->zr.toDouble(), 60.0);
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(thumb));

        const QJsonObject saved = dataFile();
        const QJsonArray savedItems = saved.value("a_cat").toArray();
        QCOMPARE(savedItems.size(), 2);
        QCOMPARE(savedItems[0].toObject().value("name").toString(), QString("Ax"));
        QCOMPARE(savedItems[0].toObject().value("sort_order").toInt(), 0);
        QCOMPARE(savedItems[1].toObject().value("sort_order").toInt(), 1);
        QCOMPARE(saved.value("events").toArray().size(), 0);
        QCOMPARE(saved.value("loans").toArray().size(), 0);
        QCOMPARE(saved.value("journal").toArray().size(), 0);
        QCOMPARE(saved.value("documentsarray").toArray().size(), 0);
    }

    // Several selected rows are no one item: the Delete key neither asks about the top one (as
    // "the selected item") nor deletes it, as the bar's delete button is off; it beeps as with none.
    void theDeleteKeyWithSeveralRowsSelectedAsksNothing()
    {
        addItem("Ax", 1);
        addItem("Bell", 2);
        addItem("Cup", 3);
        InventoryViewController &items = screen();
        int beeps = 0;
        const ZRBeepHandler before = zrSetBeepHandler([&beeps] { ++beeps; });
        const auto restore = qScopeGuard([&before] { zrSetBeepHandler(before); });

        clickRow(0);
        clickRow(2, Qt::ControlModifier);
        QCOMPARE(items.tableViewA->selectionModel()->selectedRows().size(), 2);
        QVERIFY(!items.deleteButtonA->isEnabled());
        QTest::keyClick(items.tableViewA, Qt::Key_Delete);
        QCOMPARE(beeps, 1);
        QVERIFY(!items.KWTAskDeletePopover() || !items.KWTAskDeletePopover()->isShown());
        QVERIFY(!items.deleteInventoryItem);
        QCOMPARE(shownNames(), QStringList({"Ax", "Bell", "Cup"}));

        // One row selected again: the key asks about it.
        clickRow(1);
        QTest::keyClick(items.tableViewA, Qt::Key_Delete);
        QCOMPARE(beeps, 1);
        QVERIFY(items.KWTAskDeletePopover()->isShown());
        QCOMPARE(items.deleteInventoryItem->Name, QString("Bell"));
    }

    void aCancelledConfirmationForgetsTheItem()
    {
        addItem("Ax", 1);
        addItem("Bell", 2);
        InventoryViewController &items = screen();
        clickRow(0);
        QTest::mouseClick(items.deleteButtonA, Qt::LeftButton);
        QVERIFY(items.KWTAskDeletePopover()->isShown());
        // The delete button again closes it.
        QTest::mouseClick(items.deleteButtonA, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!items.KWTAskDeletePopover()->isShown());
        QVERIFY(!items.deleteInventoryItem);

        QTest::keyClick(items.tableViewA, Qt::Key_Backspace);
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(items.KWTAskDeletePopover()->contentViewController());
        QTest::mouseClick(question->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!items.KWTAskDeletePopover()->isShown());
        QVERIFY(!items.deleteInventoryItem);

        // A later OK elsewhere deletes nothing here.
        kavlo::test::PostRecorder posted;
        ZRNotificationCenter::postNotification(ZRNotification::CategoryDelete);
        waitForSave(posted, ZRNotification::DashboardEventChange);
        QCOMPARE(store().appData->assetscat.size(), 2);
    }

    void hoverButtonsAndTheContextMenuActOnTheirRow()
    {
        installFakeEditor();
        addItem("Ax", 1);
        addItem("Bell", 2);
        addItem("Cup", 3);
        InventoryViewController &items = screen();
        ZRRowActionButtons *actions = items.itemRowActions;
        actions->showForRow(2);
        QVERIFY(actions->isVisible());
        const QRect row2 = items.tableViewA->visualRect(items.tableViewA->model()->index(2, 0));
        QCOMPARE(actions->geometry().top(), row2.top());
        QCOMPARE(actions->geometry().right(), items.tableViewA->viewport()->width() - 1);
        QCOMPARE(actions->editButton()->text(), QString("Edit ..."));
        QCOMPARE(actions->deleteButton()->text(), QString("Delete"));
        // The row's cell makes room for them: its price shows whole beside them.
        auto *cell = qobject_cast<ZRCategoryCellView *>(items.tableViewA->viewAtColumn(0, 2, false));
        QVERIFY(cell && cell->valueField);
        QCoreApplication::processEvents();
        const QRect price(cell->valueField->mapTo(items.tableViewA->viewport(), QPoint(0, 0)), cell->valueField->size());
        QVERIFY(!price.isEmpty());
        QVERIFY(!price.intersects(actions->geometry()));
        QVERIFY(cell->geometry().right() < actions->geometry().left());
        // Another row gets its whole width back.
        actions->showForRow(0);
        QCOMPARE(cell->geometry().right(), row2.right());
        actions->showForRow(2);

        QTest::mouseClick(actions->deleteButton(), Qt::LeftButton);
        QCOMPARE(items.tableViewA->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(items.tableViewA->selectionModel()->selectedRows().first().row(), 2);
        QVERIFY(items.KWTAskDeletePopover()->isShown());
        QCOMPARE(items.deleteInventoryItem->Name, QString("Cup"));
        items.KWTAskDeletePopover()->close();
        KAVLO_TRY_VERIFY(!items.KWTAskDeletePopover()->isShown());

        actions->showForRow(1);
        QTest::mouseClick(actions->editButton(), Qt::LeftButton);
        QCOMPARE(m_editors.size(), 1);
        QCOMPARE(m_editors[0]->record->Name, QString("Bell"));
        items.KWTEditCategoryPopover()->close();
        KAVLO_TRY_VERIFY(!items.KWTEditCategoryPopover()->isShown()); // faded out

        // The context menu's delete acts on the row right-clicked.
        const QPoint at(40, row2.center().y());
        actions->showForRow(2);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, items.tableViewA->viewport()->mapToGlobal(at));
        QApplication::sendEvent(items.tableViewA->viewport(), &menu);
        // Not beside the open menu, not even for a row the mouse reaches meanwhile.
        KAVLO_TRY_VERIFY(items.inventiryItemsContextMenu->isVisible());
        QVERIFY(!actions->isVisible());
        actions->showForRow(1);
        QVERIFY(!actions->isVisible());
        items.inventiryItemsContextMenu->close();
        QCoreApplication::processEvents();
        actions->showForRow(1);
        QVERIFY(actions->isVisible());
        QCOMPARE(items.tableViewA->clickedRow(), 2);
        items.deleteAssetCategory();
        QCOMPARE(items.deleteInventoryItem->Name, QString("Cup"));
    }

    // A phone's item may come in while the context menu is open, and the rows move on: Edit Item
    // and Delete Item asked about the item that came to stand in the row right-clicked. They act
    // on the item right-clicked, and on none when it went meanwhile.
    void contextMenuActsOnTheItemRightClickedAfterAReload()
    {
        installFakeEditor();
        for (const char *name : {"Bell", "Cup", "Desk"})
            addItem(name, 1);
        InventoryViewController &items = screen();
        auto openMenuAt = [&items](int row) {
            const QRect rect = items.tableViewA->visualRect(items.tableViewA->model()->index(row, 0));
            const QPoint at(40, rect.center().y());
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, items.tableViewA->viewport()->mapToGlobal(at));
            QApplication::sendEvent(items.tableViewA->viewport(), &menu);
            items.inventiryItemsContextMenu->close();
        };
        openMenuAt(1); // Cup
        addItem("Ax", 1);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(items.getInventoryItemInRow(1)->Name, QString("Bell"));
        items.inventiryItemsContextMenu->findChild<QAction *>("deleteAssetCategory")->trigger();
        QVERIFY(items.deleteInventoryItem);
        QCOMPARE(items.deleteInventoryItem->Name, QString("Cup"));
        items.KWTAskDeletePopover()->close();
        KAVLO_TRY_VERIFY(!items.KWTAskDeletePopover()->isShown());
        items.inventiryItemsContextMenu->findChild<QAction *>("editAssetCategory")->trigger();
        QCOMPARE(m_editors.size(), 1);
        QCOMPARE(m_editors[0]->record->Name, QString("Cup"));
        items.KWTEditCategoryPopover()->close();
        KAVLO_TRY_VERIFY(!items.KWTEditCategoryPopover()->isShown());

        openMenuAt(3); // Desk
        store().deleteInventoryItem(items.getInventoryItemInRow(3));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        items.inventiryItemsContextMenu->findChild<QAction *>("deleteAssetCategory")->trigger();
        QVERIFY(!items.deleteInventoryItem);
        QVERIFY(!items.KWTAskDeletePopover()->isShown());
    }

    void contextMenuEditActsOnTheSelection()
    {
        installFakeEditor();
        addItem("Ax", 1);
        addItem("Bell", 2);
        addItem("Cup", 3);
        InventoryViewController &items = screen();
        clickRow(1);
        auto *edit = items.inventiryItemsContextMenu->findChild<QAction *>("editInventoryItemMenuHandler");
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString("Edit"));
        edit->trigger();
        QCOMPARE(m_editors.size(), 1);
        QCOMPARE(m_editors[0]->record->Name, QString("Bell"));
    }

    // The hourly timer and the event editor post "EventsSave": the events tab shows the change.
    void eventsSaveReloadsTheEventRows()
    {
        auto bell = addItem("Bell", 1);
        auto oil = std::make_shared<ZRM_Event>();
        oil->ID = "E1";
        oil->itemID = bell->ID;
        oil->name = "Oil";
        store().appData->events << oil;
        InventoryViewController &items = screen();
        clickRow(0);
        QCOMPARE(items.eventsTable->model()->rowCount(), 1);

        auto tune = std::make_shared<ZRM_Event>();
        tune->ID = "E2";
        tune->itemID = bell->ID;
        tune->name = "Tune";
        store().appData->events << tune;
        ZRNotificationCenter::postNotification(ZRNotification::EventsSave);
        QCOMPARE(items.eventsTable->model()->rowCount(), 2);
    }

    // A phone's sync reloads the list item after item: several rows selected for a packing list
    // stay selected (the first row took their place, and the picker open meanwhile added that
    // row's item instead); an item gone meanwhile leaves the others selected.
    void severalSelectedRowsOutlastAReload()
    {
        auto &model = *store().appData;
        for (const char *name : {"Ax", "Bell", "Cup", "Desk", "Egg"})
            addItem(name, 1);
        auto trip = kavlo::test::named<ZRM_PackingList>("P1", "Camping");
        trip->itemList = ZRTextList::emptyList();
        model.packing << trip;

        InventoryViewController &items = screen();
        clickRow(2);
        clickRow(4, Qt::ShiftModifier);
        items.categoryAddToPackingListClickHandler();
        auto *picker = qobject_cast<GenericSelectionVC *>(items.KWTPackingSelectionPopover()->contentViewController());
        QVERIFY(picker);

        // The phone's item sorts first and moves every row down by one.
        addItem("Aardvark", 1);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        auto selectedNames = [&items] { return selectedItemNames(items); };
        QCOMPARE(selectedNames(), (QStringList{"Cup", "Desk", "Egg"}));
        QVERIFY(items.addToPackingListButton->isVisible());
        QVERIFY(!items.selectedInventoryItem);

        picker->selectedRecords = {picker->selectionRecords[0]};
        ZRNotificationCenter::postNotification(ZRNotification::GenericSelectSelected, QVariant::fromValue<QObject *>(picker));
        QCOMPARE(trip->itemList.size(), 3);
        for (const QString &ID : trip->itemList)
            QVERIFY(QStringList({"Cup", "Desk", "Egg"}).contains(store().getInventoryItemNameFromID(ID)));
        QVERIFY(kavlo::test::backgroundWorkDone(&items));

        // An item deleted elsewhere leaves the rest of the selection.
        clickRow(1);
        clickRow(3, Qt::ShiftModifier);
        const QV_InventoryItemPtr bell = items.getInventoryItemInRow(2);
        QCOMPARE(bell->Name, QString("Bell"));
        store().deleteInventoryItem(bell);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(selectedNames(), (QStringList{"Ax", "Cup"}));
    }

    // Rows selected side by side come back after a reload as one range of the selection, not
    // a range per row: the selection model tests each row against every range, so all of a
    // long list selected made every later look at the selection take time growing with the
    // square of its rows (100,000 items: minutes).
    void aSelectionComesBackInRangesAfterAReload()
    {
        for (const char *name : {"Ax", "Bell", "Cup", "Desk", "Egg", "Fan"})
            addItem(name, 1);
        InventoryViewController &items = screen();
        auto *selection = items.tableViewA->selectionModel();
        auto selectedNames = [&items] { return selectedItemNames(items); };

        items.tableViewA->setFocus();
        QTest::keyClick(items.tableViewA, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectedNames(), (QStringList{"Ax", "Bell", "Cup", "Desk", "Egg", "Fan"}));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(selectedNames(), (QStringList{"Ax", "Bell", "Cup", "Desk", "Egg", "Fan"}));
        QCOMPARE(selection->selection().size(), 1);

        // Two runs with a gap stay two ranges, also once a new first row has moved them down.
        clickRow(0);
        for (int row : {1, 3, 4, 5})
            clickRow(row, Qt::ControlModifier);
        QCOMPARE(selectedNames(), (QStringList{"Ax", "Bell", "Desk", "Egg", "Fan"}));
        addItem("Aardvark", 1);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(selectedNames(), (QStringList{"Ax", "Bell", "Desk", "Egg", "Fan"}));
        QCOMPARE(selection->selection().size(), 2);
        QVERIFY(!selection->isRowSelected(0, {}) && !selection->isRowSelected(3, {}));
    }

    void packingListPickerAddsTheSelectedItemsOnce()
    {
        auto &model = *store().appData;
        addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        auto cup = addItem("Cup", 3);
        auto trip = std::make_shared<ZRM_PackingList>();
        trip->ID = "P1";
        trip->name = "Camping";
        trip->note = "Summer";
        trip->itemList = ZRTextList({cup->ID});
        auto empty = kavlo::test::named<ZRM_PackingList>("P2", "Empty");
        model.packing << trip << empty;

        InventoryViewController &items = screen();
        clickRow(1);
        clickRow(2, Qt::ShiftModifier);
        QVERIFY(items.addToPackingListButton->isVisible());
        QTest::mouseClick(items.addToPackingListButton, Qt::LeftButton);
        KWTPopover *popover = items.KWTPackingSelectionPopover();
        QVERIFY(popover && popover->isShown());
        auto *picker = qobject_cast<GenericSelectionVC *>(popover->contentViewController());
        QCOMPARE(picker->ViewTitle, QString("Packing Lists"));
        QVERIFY(picker->multiSelect);
        QCOMPARE(picker->selectionRecords.size(), 2);
        QCOMPARE(picker->selectionRecords[0]->subtitle, QString("Summer"));

        // Another picker's answer is not this screen's business.
        GenericSelectionVC stranger;
        ZRNotificationCenter::postNotification(ZRNotification::GenericSelectSelected, QVariant::fromValue<QObject *>(&stranger));
        QVERIFY(popover->isShown());

        kavlo::test::PostRecorder posted;
        picker->selectedRecords = {picker->selectionRecords[0]};
        ZRNotificationCenter::postNotification(ZRNotification::GenericSelectSelected, QVariant::fromValue<QObject *>(picker));
        QCOMPARE(trip->itemList, ZRTextList({cup->ID, bell->ID}));
        waitForSave(posted, ZRNotification::DashboardEventChange);
        QStringList names = posted.names();
        names.removeAll("GenericSelectSelected"); // reported after its observers ran
        QCOMPARE(names, QStringList({"PListRecordSave", "dataReFetched", "DashboardEventChange"}));
        QVERIFY(!items.KWTPackingSelectionPopover());

        // Lists that already hold every selected item: nothing saved, nothing posted.
        clickRow(1);
        clickRow(2, Qt::ShiftModifier);
        items.categoryAddToPackingListClickHandler();
        picker = qobject_cast<GenericSelectionVC *>(items.KWTPackingSelectionPopover()->contentViewController());
        picker->selectedRecords = {picker->selectionRecords[0]};
        posted.clear();
        ZRNotificationCenter::postNotification(ZRNotification::GenericSelectSelected, QVariant::fromValue<QObject *>(picker));
        QVERIFY(kavlo::test::backgroundWorkDone(&items));
        QCOMPARE(posted.names(), QStringList({"GenericSelectSelected"}));
        QVERIFY(!items.KWTPackingSelectionPopover());

        // Closing from the picker closes it; the button toggles it.
        items.categoryAddToPackingListClickHandler();
        picker = qobject_cast<GenericSelectionVC *>(items.KWTPackingSelectionPopover()->contentViewController());
        ZRNotificationCenter::postNotification(ZRNotification::GenericSelectClosed, QVariant::fromValue<QObject *>(picker));
        QVERIFY(!items.KWTPackingSelectionPopover());
        items.categoryAddToPackingListClickHandler();
        items.categoryAddToPackingListClickHandler();
        QVERIFY(!items.KWTPackingSelectionPopover());
    }

    // --- Drag reordering ------------------------------------------------------------------------

    void dropRowsFollowTheHalvesOfTheRows()
    {
        for (const char *name : {"Ax", "Bell", "Cup"})
            addItem(name, 1);
        InventoryViewController &items = screen();
        ZRItemTableView *table = items.tableViewA;
        const QRect row1 = table->visualRect(table->model()->index(1, 0));
        QCOMPARE(table->dropRowAt(QPoint(10, row1.top() + 2)), 1);
        QCOMPARE(table->dropRowAt(QPoint(10, row1.bottom() - 2)), 2);
        QCOMPARE(table->dropRowAt(QPoint(10, table->viewport()->height() - 2)), 3);
        QCOMPARE(ZRItemTableView::decodeRows(ZRItemTableView::encodeRows({4, 1, 2})), QList<int>({1, 2, 4}));
        QCOMPARE(ZRItemTableView::decodeRows("x,,3"), QList<int>({3}));
    }

    void aDropInANarrowedListMovesTheItemShownAndSaves()
    {
        int n = 0;
        for (const char *name : {"Ax", "Bell", "Cup", "Desk", "Egg", "Fan"})
            addItem(name, n++);
        InventoryViewController &items = screen();
        items.itemRows().incSearchText = "e"; // Bell, Desk, Egg
        items.reloadData();

        kavlo::test::PostRecorder posted;
        items.acceptDrop({2}, 0); // Egg onto Bell's row
        waitForSave(posted, ZRNotification::dataReFetched);
        QStringList numbering;
        for (const auto &item : store().appData->assetscat)
            numbering << QString("%1 %2").arg(item->Name).arg(item->sortOrder);
        QCOMPARE(numbering.join(", "), QString("Ax 0, Bell 2, Cup 3, Desk 4, Egg 1, Fan 5")); // shown by name again
        QCOMPARE(dataFile().value("a_cat").toArray().size(), 6);

        // Right below its own row: nothing changes, nothing is saved.
        posted.clear();
        items.acceptDrop({0}, 1);
        QVERIFY(kavlo::test::backgroundWorkDone(&items));
        QVERIFY(posted.isEmpty());
    }

    // A phone's item may come in while a row is dragged: the list reloads and the rows move on, and
    // the drop moved the item that came to stand in the dragged row. It moves the dragged item,
    // and nothing when that item went meanwhile.
    void aDropMovesTheDraggedItemAfterAReloadDuringTheDrag()
    {
        int n = 0;
        for (const char *name : {"Bell", "Cup", "Desk", "Egg"})
            addItem(name, n++);
        InventoryViewController &items = screen();
        auto firstInUserOrder = [] {
            QList<QV_InventoryItemPtr> all = store().appData->assetscat;
            std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
                return a->sortOrder < b->sortOrder;
            });
            return all.first()->Name;
        };
        Q_EMIT items.tableViewA->rowDragStarted({2}); // Desk
        addItem("Ax", 9);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(items.getInventoryItemInRow(2)->Name, QString("Cup"));
        kavlo::test::PostRecorder posted;
        items.acceptDrop({2}, 0);
        Q_EMIT items.tableViewA->rowDragEnded();
        waitForSave(posted, ZRNotification::dataReFetched);
        QCOMPARE(firstInUserOrder(), QString("Desk"));

        Q_EMIT items.tableViewA->rowDragStarted({4}); // Egg
        store().deleteInventoryItem(items.getInventoryItemInRow(4));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        posted.clear();
        items.acceptDrop({4}, 0);
        Q_EMIT items.tableViewA->rowDragEnded();
        QVERIFY(kavlo::test::backgroundWorkDone(&items));
        QVERIFY(posted.isEmpty());
        QCOMPARE(firstInUserOrder(), QString("Desk"));
    }

    // --- Notifications -----------------------------------------------------------------------------

    void aNewItemClearsTheFiltersAndIsSelected()
    {
        for (int i = 0; i < 30; ++i)
            addItem(QString("Item %1").arg(i, 2, 10, QChar('0')), 0);
        // Filters of records that exist (an ID without its record filters nothing), held by no item.
        auto &model = *store().appData;
        auto location = std::make_shared<ZRMAssetLocation>();
        location->ID = "L";
        model.locationsArray.append(location);
        for (const char *ID : {"T1", "T2"}) {
            model.tags.append(kavlo::test::named<ZRM_Tags>(QLatin1String(ID), QLatin1String(ID)));
        }
        QSettings settings;
        settings.setValue("filterLocationID", "L");
        settings.setValue("filterTagID", "T1,T2");
        InventoryViewController &items = screen();
        QCOMPARE(items.tableViewA->numberOfRows(), 0);

        auto fresh = addItem("Item 27b", 0);
        ZRNotificationCenter::postNotification(ZRNotification::NewInventoryRecordSave, QVariant::fromValue(fresh));
        QVERIFY(!items.itemRows().hasFilter());
        QVERIFY(!QSettings().contains("filterLocationID"));
        QVERIFY(!QSettings().contains("filterTagID"));
        QCOMPARE(items.tableViewA->numberOfRows(), 31);
        QCoreApplication::processEvents();
        const int row = items.itemRows().rowOfItemID(fresh->ID);
        QCOMPARE(row, 28);
        KAVLO_TRY_COMPARE(items.tableViewA->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(items.tableViewA->selectionModel()->selectedRows().first().row(), row);
        QCOMPARE(items.selectedInventoryItem, fresh);
        QVERIFY(items.editedItemInventoryItemID().isNull()); // the selection change ends it
    }

    void anEditedItemStaysSelected()
    {
        installFakeEditor();
        addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        InventoryViewController &items = screen();
        clickRow(1);
        items.inventoryItemDoubleClickHandler(items.tableViewA);
        QVERIFY(items.KWTEditCategoryPopover()->isShown());
        bell->Name = "Zither";
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        ZRNotificationCenter::postNotification(ZRNotification::AssetCategorySave, QVariant::fromValue(bell));
        QCoreApplication::processEvents();
        KAVLO_TRY_VERIFY(!items.KWTEditCategoryPopover()->isShown());
        QCOMPARE(items.selectedInventoryItem, bell);
        QCOMPARE(shownNames(), QStringList({"Ax", "Zither"}));
    }

    // An item saved through the editor keeps its row selected; a search typed afterwards that
    // hides it must take the detail panel and the commands off it, as for any selected item
    // (the panel showed it on, with an Edit button and bar buttons that did nothing).
    void anEditedItemHiddenBySearchIsNoLongerShown_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("others remain") << "x" << QStringList({"Ax"});
        QTest::newRow("nothing found") << "zzz" << QStringList();
    }

    void anEditedItemHiddenBySearchIsNoLongerShown()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        installFakeEditor();
        auto ax = addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        InventoryViewController &items = screen();
        clickRow(1);
        items.inventoryItemDoubleClickHandler(items.tableViewA);
        m_editors.last()->savedID = bell->ID;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        ZRNotificationCenter::postNotification(ZRNotification::AssetCategorySave, QVariant::fromValue(bell));
        QCoreApplication::processEvents();
        KAVLO_TRY_VERIFY(!items.KWTEditCategoryPopover()->isShown());
        QCOMPARE(items.selectedInventoryItem, bell);

        QTest::keyClicks(items.itemFilterBox->searchField, search);
        QCoreApplication::processEvents();
        QCOMPARE(shownNames(), shown);
        QVERIFY(items.selectedInventoryItem != bell);
        QCOMPARE(items.selectedInventoryItem, shown.isEmpty() ? QV_InventoryItemPtr() : ax);
        QCOMPARE(items.itemDetails->detailPanel->nameCtl->text(), shown.isEmpty() ? QString() : QString("Ax"));
        QCOMPARE(items.editButtonA->isEnabled(), !shown.isEmpty());
        QCOMPARE(items.deleteButtonA->isEnabled(), !shown.isEmpty());
        QCOMPARE(items.addButtonJ->isEnabled(), !shown.isEmpty());
    }

    // An edit that takes the item out of the narrowed list (its new name no longer matches the
    // search): the row the list then selects is what the details and the tabs show. The tabs
    // went on showing the saved item's records, so a document or entry added there went to an
    // item the list and the details no longer showed.
    void anItemEditedOutOfTheNarrowedListLeavesTheTabsWithTheSelectedRow()
    {
        installFakeEditor();
        addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        auto cell = addItem("Cell", 3);
        InventoryViewController &items = screen();
        QTest::keyClicks(items.itemFilterBox->searchField, "ell");
        QCoreApplication::processEvents();
        QCOMPARE(shownNames(), QStringList({"Bell", "Cell"}));
        clickRow(0);
        QCOMPARE(items.selectedInventoryItem, bell);
        items.inventoryItemDoubleClickHandler(items.tableViewA);
        m_editors.last()->savedID = bell->ID;
        bell->Name = "Bong";
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        ZRNotificationCenter::postNotification(ZRNotification::AssetCategorySave, QVariant::fromValue(bell));
        QCoreApplication::processEvents();
        KAVLO_TRY_VERIFY(!items.KWTEditCategoryPopover()->isShown());

        QCOMPARE(shownNames(), QStringList({"Cell"}));
        QCOMPARE(items.selectedInventoryItem, cell);
        QCOMPARE(items.itemDetails->detailPanel->nameCtl->text(), QString("Cell"));
        QCOMPARE(items.itemDetails->tabs->selectedInventoryItem(), cell);
    }

    // An item saved by an editor of another screen (the Tags or Locations screen) becomes the
    // selected one here too; its row, the details and the tabs must all follow it. The tabs alone
    // took it, so the row and the details showed one item while a document or entry added in
    // the tabs went to another.
    void anItemSavedOnAnotherScreenIsShownWholeOrNotAtAll()
    {
        auto ax = addItem("Ax", 1);
        addItem("Bell", 2);
        auto cup = addItem("Cup", 3);
        InventoryViewController &items = screen();
        clickRow(0);
        QCOMPARE(items.selectedInventoryItem, ax);

        cup->Name = "Cup and saucer";
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        ZRNotificationCenter::postNotification(ZRNotification::AssetCategorySave, QVariant::fromValue(cup));
        QCoreApplication::processEvents();

        const auto selectedRows = items.tableViewA->selectionModel()->selectedRows();
        QCOMPARE(selectedRows.size(), 1);
        const QV_InventoryItemPtr rowItem = items.getInventoryItemInRow(selectedRows.first().row());
        QCOMPARE(items.selectedInventoryItem, rowItem);
        QCOMPARE(items.itemDetails->detailPanel->nameCtl->text(), rowItem->Name);
        QCOMPARE(items.itemDetails->tabs->selectedInventoryItem(), rowItem);
    }

    // The screen waits for a saved item's row to select it again; when that item is gone before
    // its row came (deleted elsewhere, Delete All), the screen must not go on showing it.
    void aSavedItemThatIsGoneIsNotShownOn_data()
    {
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("others remain") << QStringList({"Ax"});
        QTest::newRow("every item deleted") << QStringList();
    }

    void aSavedItemThatIsGoneIsNotShownOn()
    {
        QFETCH(QStringList, kept);
        addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        InventoryViewController &items = screen();
        clickRow(1);
        QCOMPARE(items.selectedInventoryItem, bell);
        // Its editor saved it; the data set then loses it before the screen reloads.
        items.setEditedItemInventoryItemID(bell->ID);
        auto &list = store().appData->assetscat;
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            if (!kept.contains(list[i]->Name))
                list.removeAt(i);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCoreApplication::processEvents();

        QCOMPARE(shownNames(), kept);
        QVERIFY(items.selectedInventoryItem != bell);
        QCOMPARE(items.editButtonA->isEnabled(), !kept.isEmpty());
        QCOMPARE(items.addButtonD->isEnabled(), !kept.isEmpty());
        QCOMPARE(items.addButtonJ->isEnabled(), !kept.isEmpty());
        // A switched-off add button must look off: beside the item list's live one it differs.
        QVERIFY(items.addButtonA->isEnabled());
        QCOMPARE(items.addButtonD->grab().toImage() == items.addButtonA->grab().toImage(), !kept.isEmpty());
    }

    // Only the rows in view build their cells, and the cells are what select the recorded item
    // again after a reload: an item out of view must keep its row all the same.
    void aSelectedItemOutOfViewStaysSelectedAcrossReloads()
    {
        QVERIFY(showFortyItemsInAShortScreen());
        InventoryViewController &items = *m_screen;
        auto *table = items.tableViewA;
        clickRow(2);
        const QV_InventoryItemPtr chosen = items.selectedInventoryItem;
        QCOMPARE(chosen->Name, QString("Item 02"));
        auto selectedRow = [table] {
            const auto rows = table->selectionModel()->selectedRows();
            return rows.size() == 1 ? rows.first().row() : -1;
        };
        auto inView = [table](int row) {
            return table->viewport()->rect().intersects(table->visualRect(table->model()->index(row, 0)));
        };

        // Scrolled away, then the data set is reloaded.
        table->scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(!inView(2));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCoreApplication::processEvents();
        QCOMPARE(selectedRow(), 2);
        QVERIFY(!inView(2)); // the view stays where the user left it
        QCOMPARE(items.selectedInventoryItem, chosen);
        QVERIFY(items.editButtonA->isEnabled());

        // The direction flips and the item moves out of view.
        table->scrollToTop();
        QCoreApplication::processEvents();
        items.itemsSortButtonAction();
        QCoreApplication::processEvents();
        QVERIFY(!inView(37));
        QCOMPARE(selectedRow(), 37);
        QCOMPARE(items.selectedInventoryItem, chosen);
        QVERIFY(items.hasSelectedRecordA);
    }

    // The item editor opened from the bar's Edit button and the value history open at the
    // selected item's row: scrolled out of sight, that row is brought back, or the popover stood
    // apart from the list with its arrow pointing at nothing.
    void popoversAtTheSelectedRowBringItIntoView()
    {
        installFakeEditor();
        QVERIFY(showFortyItemsInAShortScreen());
        InventoryViewController &items = *m_screen;
        auto *table = items.tableViewA;
        clickRow(2);
        auto pointsAtTheRow = [&](KWTPopover *popover) {
            const QRect shown = table->visualRect(table->model()->index(2, 0));
            const QRectF onScreen(QPointF(table->viewport()->mapToGlobal(shown.topLeft())), QSizeF(shown.size()));
            return table->viewport()->rect().contains(shown)
                && popover->backgroundView()->screenOriginRect() == onScreen;
        };

        table->scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(!table->viewport()->rect().intersects(table->visualRect(table->model()->index(2, 0))));
        items.categoryEditClickHandler(items.editButtonA);
        QVERIFY(items.KWTEditCategoryPopover() && items.KWTEditCategoryPopover()->isShown());
        QVERIFY(pointsAtTheRow(items.KWTEditCategoryPopover()));
        items.KWTEditCategoryPopover()->close();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());

        table->scrollToBottom();
        QCoreApplication::processEvents();
        items.showAssetLogs();
        QVERIFY(items.categoryLogPopover() && items.categoryLogPopover()->isShown());
        QVERIFY(pointsAtTheRow(items.categoryLogPopover()));
    }

    void anItemDeletedElsewhereIsNoLongerActedOn()
    {
        addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        addItem("Cup", 3);
        InventoryViewController &items = screen();
        clickRow(1);
        QCOMPARE(items.selectedInventoryItem, bell);
        // Another screen deletes it and says so.
        store().deleteInventoryItem(bell);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QVERIFY(items.selectedInventoryItem != bell);
        QTest::mouseClick(items.deleteButtonA, Qt::LeftButton);
        QVERIFY(items.deleteInventoryItem != bell);
        QCOMPARE(shownNames(), QStringList({"Ax", "Cup"}));
    }

    void aFailedSaveIsShownWhereTheDeleteStarted()
    {
        auto ax = addItem("Ax", 1);
        auto bell = addItem("Bell", 2);
        // Its photo stays while the data file still names it.
        auto photo = std::make_shared<ZRM_InventoryDocument>();
        photo->ID = "D1";
        photo->itemID = ax->ID;
        photo->path = store().dataFolder() + "/D1.jpg";
        photo->thumbnail = store().dataFolder() + "/D1_t.jpg";
        for (const QString &path : {photo->path, photo->thumbnail}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("picture");
        }
        store().appData->documents.append(photo);
        // A folder where the data file should be: the write fails.
        QDir().mkpath(store().dataFilePath());
        InventoryViewController &items = screen();
        clickRow(0);
        QTest::mouseClick(items.deleteButtonA, Qt::LeftButton);
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(items.KWTAskDeletePopover()->contentViewController());
        kavlo::test::PostRecorder posted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(question->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(items.messagePopover() && items.messagePopover()->isShown());
        auto *alert = qobject_cast<SimpleAlertViewController *>(items.messagePopover()->contentViewController());
        // The cause, then the note as a sentence of its own (a system's text may have no full stop).
        const QString told = alert->alertCtl->text();
        QVERIFY2(told.endsWith(" Nothing was deleted.") && QStringLiteral(".!?").contains(told.at(told.size() - 22)),
                 qPrintable(told));
        // Nothing claims the delete was saved: the item is back, with its photo, in its place.
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(&items));
        QCoreApplication::processEvents();
        const QStringList names = posted.names();
        QVERIFY2(!names.contains(ZRNotification::DashboardEventChange), qPrintable(names.join(", ")));
        QCOMPARE(shownNames(), QStringList({"Ax", "Bell"}));
        QCOMPARE(store().appData->documents, ZRRecordList<ZRM_InventoryDocument>{photo});
        QCOMPARE(ax->sortOrder, 1);
        QCOMPARE(bell->sortOrder, 2); // the renumbering after the delete is taken back too
        QVERIFY(QFile::exists(photo->path));
        QVERIFY(QFile::exists(photo->thumbnail));

        // The next save that succeeds keeps the item and its photo.
        QDir(store().dataFilePath()).removeRecursively();
        QVERIFY(!store().saveData(false));
        QVERIFY(QFile::exists(photo->path));
        QVERIFY(kavlo::test::fileBytes(store().dataFilePath()).contains(ax->ID.toUtf8()));
    }

    void aFailedSaveAnnouncesNoPackingListChange()
    {
        addItem("Ax", 1);
        auto trip = kavlo::test::named<ZRM_PackingList>("P1", "Camping");
        store().appData->packing << trip;
        QDir().mkpath(store().dataFilePath());
        InventoryViewController &items = screen();
        clickRow(0);
        QTest::mouseClick(items.addToPackingListButton, Qt::LeftButton);
        auto *picker = qobject_cast<GenericSelectionVC *>(items.KWTPackingSelectionPopover()->contentViewController());
        kavlo::test::PostRecorder posted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        picker->selectedRecords = {picker->selectionRecords[0]};
        ZRNotificationCenter::postNotification(ZRNotification::GenericSelectSelected, QVariant::fromValue<QObject *>(picker));
        KAVLO_TRY_VERIFY(items.messagePopover() && items.messagePopover()->isShown());
        KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(&items));
        QCoreApplication::processEvents();
        const QStringList names = posted.names();
        for (const QString &name : {QString(ZRNotification::PListRecordSave), QString(ZRNotification::dataReFetched),
                                    QString(ZRNotification::DashboardEventChange)})
            QVERIFY2(!names.contains(name), qPrintable(names.join(", ")));
        QDir(store().dataFilePath()).removeRecursively();
    }

    // --- The sample data set in the shell ---------------------------------------------------------

    void sampleDataInTheShell()
    {
        // The sample data set restored into the program's own data folder, the shell started,
        // and the Items section chosen in the sidebar.
        store().appData.reset();
        QVERIFY(!store().restoreFromFilePath(ZRData::trialDataPath()).has_value());
        QVERIFY(store().appData && store().appData->assetscat.size() > 5);
        QSettings().setValue(AppDelegate::kHideOnboardingKey, true);
        AppDelegate *shell = &launch(store());
        QVERIFY(!shell->isLoadingData());
        QVERIFY(QTest::qWaitForWindowExposed(shell->window()));
        QTest::mouseClick(shell->window()->sbCategoryBtn, Qt::LeftButton);
        auto *items = qobject_cast<InventoryViewController *>(shell->currentView());
        QVERIFY(items);
        QCOMPARE(items->tableViewA->numberOfRows(), int(store().appData->assetscat.size()));

        // A loaned item in sight, selected; the hover buttons over the next row.
        int loaned = -1;
        for (int row = 0; row < items->tableViewA->numberOfRows() && loaned < 0; ++row)
            if (!store().loanedTo(items->getInventoryItemInRow(row)->ID).isNull())
                loaned = row;
        QVERIFY(loaned >= 0);
        items->tableViewA->scrollTo(items->tableViewA->model()->index(loaned, 0));
        QCoreApplication::processEvents();
        auto *table = items->tableViewA;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(40, table->visualRect(table->model()->index(loaned, 0)).center().y()));
        QCOMPARE(items->selectedInventoryItem, items->getInventoryItemInRow(loaned));
        auto *loanedCell = qobject_cast<ZRCategoryCellView *>(table->viewAtColumn(0, loaned, false));
        QVERIFY(loanedCell && loanedCell->loanTagView->isVisible());
        QVERIFY(loanedCell->loanTagView->toolTip().startsWith("Item loaned to "));
        ZRThumbnailCache::shared().waitForDone();
        items->itemRowActions->showForRow(loaned + 1 < table->numberOfRows() ? loaned + 1 : 0);
        QCoreApplication::processEvents();
        QVERIFY(saveShot(shell->window(), "items_screen.png"));

        // The confirmation at the bar's delete button, as the whole screen shows it.
        QTest::mouseClick(items->deleteButtonA, Qt::LeftButton);
        QVERIFY(items->KWTAskDeletePopover()->isShown());
        QVERIFY(QTest::qWaitForWindowExposed(items->KWTAskDeletePopover()->popoverWindow()));
        saveShot(shell->window(), items->KWTAskDeletePopover(), "items_delete_confirm.png");
        items->KWTAskDeletePopover()->close();
        shell->applicationWillTerminate();
    }
};

KAVLO_TEST_MAIN(InventoryViewControllerTest)
#include "tst_InventoryViewController.moc"
