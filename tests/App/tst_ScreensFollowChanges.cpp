// A change made on one screen of the running shell shows on every other screen that shows the
// record, without a restart, a reload or another selection there.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "ItemsScreenFixture.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "ScreenFixture.h"
#include "ShellFixture.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Documents/ZRDocumentFormVC.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using kavlo::test::clickRow;
using kavlo::test::press;

} // namespace

// Runs the whole shell over a small saved data set and checks that screens already built take in a
// change made on the Items screen. A test adds and saves the records it needs, launches the shell,
// and visits the screens to be watched before the change, since a screen first built afterwards
// would show the new data anyway. It then makes the change through the Items screen's own
// controls, waits for the background work and goes back. Comparing the controller pointers proves
// that the same screen object returned and was not built anew.
class ScreensFollowChangesTest : public QObject, public ShellFixture
{
    Q_OBJECT

    // A lamp of $50 in the attic, saved, so that the shell reads it at launch.
    void writeDataSet()
    {
        startLampInTheAttic()->purchasePrice = 50;
        // The result holds an error if the save failed. A failing check here leaves only this
        // helper, but the failure is recorded and Qt Test then skips the test function.
        QVERIFY(!m_store->saveData(false));
    }

    // Whether the first row of `table` shows a picture.
    template <class Cell>
    static bool rowShowsPicture(ZRViewBasedTableView *table)
    {
        // The cast gives null for a missing cell or one of another type, so false can also mean
        // that there is no such row.
        auto *cell = qobject_cast<Cell *>(table->viewAtColumn(0, 0, true));
        return cell && cell->thumbnailView && cell->thumbnailView->hasImage();
    }

    // The Categories screen with its first category chosen, its items listed.
    ZROrganiserVC *showCategoriesOnTheFirst()
    {
        // The button names are easy to mix up: "sbLCategoryBtn" opens the Categories screen,
        // "sbCategoryBtn" the Items screen. The result is null if the section did not come up, so
        // callers check it before use.
        auto *rooms = showSection<ZROrganiserVC>("sbLCategoryBtn");
        if (rooms)
            clickRow(rooms->mainTableView, 0);
        return rooms;
    }

private Q_SLOTS:
    void init()
    {
        resetShellAt(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        // Only the data is written here; each test launches the shell itself, after adding records
        // of its own where it needs them.
        writeDataSet();
    }

    void cleanup()
    {
        // Qt Test calls this also after a failed check has left a test early, so the shell is
        // taken down in either case.
        dropShell();
    }

    // The Items screen's Add: the dashboard's total and the Categories screen's items of the
    // item's category take the new item in.
    void anItemAddedOnTheItemsScreenShowsOnTheDashboardAndItsCategory()
    {
        AppDelegate &shell = launch();
        QVERIFY(kavlo::test::showExposed(*shell.window(), QSize(1280, 800)));

        auto *dashboard = qobject_cast<DashboardController2 *>(shell.currentView());
        QVERIFY(dashboard);
        // The starting counts, one item here and one row below, show that the later twos come from
        // the added chair.
        QCOMPARE(dashboard->totalItems(), 1);
        ZROrganiserVC *rooms = showCategoriesOnTheFirst();
        QVERIFY(rooms);
        QCOMPARE(rooms->itemsTableView->numberOfRows(), 1);

        auto *items = showSection<InventoryViewController>("sbCategoryBtn");
        QVERIFY(items);
        press(items->addButtonA);
        auto *editor = kavlo::test::contentOf<EditAssetCategoryViewController>(items->KWTEditCategoryPopover());
        QVERIFY(editor);
        QTest::keyClicks(editor->categoryNameCtl, QStringLiteral("Chair"));
        const int attic = editor->roomNamesPopup->findText(QStringLiteral("Attic"));
        editor->roomNamesPopup->setCurrentIndex(attic);
        // QComboBox emits activated only when a user chooses, not on setCurrentIndex, so the
        // signal is sent by hand for the editor to see a choice.
        Q_EMIT editor->roomNamesPopup->activated(attic);
        editor->purchasePriceCtl->setText(QStringLiteral("200"));
        press(editor->saveButton);
        // The new item need not be there when the press returns, so the test waits for it, and
        // then for the background work, before it looks at other screens.
        KAVLO_TRY_COMPARE(m_store->appData->assetscat.size(), 2);
        QVERIFY(kavlo::test::backgroundWorkDone(shell.window()));

        QCOMPARE(showSection<DashboardController2>("sbDashboardBtn"), dashboard);
        QCOMPARE(dashboard->totalItems(), 2);
        // The lamp's 50 and the chair's 200.
        QCOMPARE(dashboard->totalAssets(), 250.0);
        QCOMPARE(showSection<ZROrganiserVC>("sbLCategoryBtn"), rooms);
        // No category is clicked again: the list must have grown under the selection made before
        // the change.
        QCOMPARE(rooms->itemsTableView->numberOfRows(), 2);
    }

    // A photo added to an item on the Items screen becomes its picture in the item rows of the
    // Categories screen and the dashboard's loans.
    void aPhotoAddedOnTheItemsScreenShowsInTheOtherScreensItemRows()
    {
        const QString photo = m_dir->filePath(QStringLiteral("lamp.png"));
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(120, 90)).save(photo));
        const QV_InventoryItemPtr lamp = m_store->appData->assetscat.constFirst();
        // The loan gives the dashboard a row for the lamp. It is saved before the launch, like the
        // lamp itself, so that the shell reads it in.
        m_store->insertNewLoan(QString(), QString(), ZRClock::now(), lamp->ID, ZRNumber());
        QVERIFY(!m_store->saveData(false));
        AppDelegate &shell = launch();
        QVERIFY(kavlo::test::showExposed(*shell.window(), QSize(1280, 800)));

        auto *dashboard = qobject_cast<DashboardController2 *>(shell.currentView());
        QVERIFY(dashboard);
        QCOMPARE(dashboard->loansTable->numberOfRows(), 1);
        ZROrganiserVC *rooms = showCategoriesOnTheFirst();
        QVERIFY(rooms);
        // Without this check a picture that was there from the start would pass for the added one.
        QVERIFY(!rowShowsPicture<ZRCategoryCellView>(rooms->itemsTableView));

        auto *items = showSection<InventoryViewController>("sbCategoryBtn");
        QVERIFY(items);
        clickRow(items->tableViewA, 0);
        // The file is handed over directly, and the form that opens in the popover then has to be
        // saved like any other.
        items->addOrEditDocument(items->addButtonD, false, QUrl::fromLocalFile(photo), QImage(), true);
        auto *form = kavlo::test::contentOf<ZRDocumentFormVC>(items->KWTImportMediaPopover());
        QVERIFY(form);
        press(form->saveButton);
        KAVLO_TRY_COMPARE(m_store->appData->documents.size(), 1);
        QVERIFY(kavlo::test::backgroundWorkDone(shell.window()));

        QCOMPARE(showSection<ZROrganiserVC>("sbLCategoryBtn"), rooms);
        // The picture may reach the row some time after the document is stored, so the check is
        // repeated until it holds.
        KAVLO_TRY_VERIFY(rowShowsPicture<ZRCategoryCellView>(rooms->itemsTableView));
        QCOMPARE(showSection<DashboardController2>("sbDashboardBtn"), dashboard);
        // The lambda is called within the condition, so each repeat fetches the cell afresh, even
        // if the row was rebuilt meanwhile. rowShowsPicture does not fit here, as a loan cell
        // keeps its picture in itemImageView.
        KAVLO_TRY_VERIFY([dashboard] {
            auto *cell = qobject_cast<LoanCellView *>(dashboard->loansTable->viewAtColumn(0, 0, true));
            return cell && cell->itemImageView->hasImage();
        }());
    }

    // The item's photo deleted on the Items screen leaves the item's row on the Categories
    // screen, and the Items screen's own row of an item that shows its first photo.
    void aPhotoDeletedOnTheItemsScreenLeavesTheItemRows()
    {
        const QV_InventoryItemPtr lamp = m_store->appData->assetscat.constFirst();
        // The ID is kept instead of the record, because the launched shell reads its data from the
        // saved file; the record is looked up again from the store when needed.
        const QString photoID = addPictureDocument(*m_store, lamp, QStringLiteral("Lamp"), QStringLiteral("png"),
                                                   kavlo::test::filledImage(Qt::red, QSize(120, 90)))->ID;
        QVERIFY(!m_store->saveData(false));
        AppDelegate &shell = launch();
        QVERIFY(kavlo::test::showExposed(*shell.window(), QSize(1280, 800)));

        ZROrganiserVC *rooms = showCategoriesOnTheFirst();
        QVERIFY(rooms);
        // The picture must be seen before the deletion, otherwise one that had not loaded yet
        // would look like one taken away.
        KAVLO_TRY_VERIFY(rowShowsPicture<ZRCategoryCellView>(rooms->itemsTableView));

        auto *items = showSection<InventoryViewController>("sbCategoryBtn");
        QVERIFY(items);
        clickRow(items->tableViewA, 0);
        KAVLO_TRY_VERIFY(rowShowsPicture<ZRCategoryCellView>(items->tableViewA));
        // The delete button acts on the selected document, so the photo's row is chosen first; the
        // deletion itself waits for the OK in the popover.
        QVERIFY(selectDocumentRow(*items, m_store->getDocumentfromID(photoID)));
        press(items->deleteButtonD);
        auto *ask = kavlo::test::contentOf<KWTConfirmPopoverVC>(items->KWTAskDeleteDocumentPopover());
        QVERIFY(ask);
        press(ask->okButton);
        KAVLO_TRY_VERIFY(m_store->appData->documents.isEmpty());
        QVERIFY(kavlo::test::backgroundWorkDone(shell.window()));
        KAVLO_TRY_VERIFY(!rowShowsPicture<ZRCategoryCellView>(items->tableViewA));

        QCOMPARE(showSection<ZROrganiserVC>("sbLCategoryBtn"), rooms);
        KAVLO_TRY_VERIFY(!rowShowsPicture<ZRCategoryCellView>(rooms->itemsTableView));
    }

    // Another photo made the item's primary one on the Items screen becomes its picture in the
    // Categories screen's row.
    void aPrimaryPhotoChosenOnTheItemsScreenShowsInTheOtherScreensItemRows()
    {
        const QV_InventoryItemPtr lamp = m_store->appData->assetscat.constFirst();
        const auto red = addPictureDocument(*m_store, lamp, QStringLiteral("Red"), QStringLiteral("png"),
                                            kavlo::test::filledImage(Qt::red, QSize(120, 90)));
        const QString blueID = addPictureDocument(*m_store, lamp, QStringLiteral("Blue"), QStringLiteral("png"),
                                                  kavlo::test::filledImage(Qt::blue, QSize(120, 90)))->ID;
        // Red is set as the primary photo, so the row has a known colour to start from and a
        // change to blue can only come from the new choice.
        lamp->PrimaryDocumentID = red->ID;
        const QString lampID = lamp->ID;
        QVERIFY(!m_store->saveData(false));
        AppDelegate &shell = launch();
        QVERIFY(kavlo::test::showExposed(*shell.window(), QSize(1280, 800)));

        ZROrganiserVC *rooms = showCategoriesOnTheFirst();
        QVERIFY(rooms);
        // Reads the colour in the middle of the row's picture, away from its edges. With no
        // picture it returns an invalid colour, whose channels are 0, so it matches neither red
        // nor blue and the waiting goes on.
        auto roomRowColour = [rooms] {
            auto *cell = qobject_cast<ZRCategoryCellView *>(rooms->itemsTableView->viewAtColumn(0, 0, true));
            if (!cell || !cell->thumbnailView || !cell->thumbnailView->hasImage())
                return QColor();
            const QImage shown = cell->thumbnailView->image().toImage();
            return shown.pixelColor(shown.rect().center());
        };
        KAVLO_TRY_VERIFY(kavlo::test::colorNear(roomRowColour(), Qt::red, 40));

        auto *items = showSection<InventoryViewController>("sbCategoryBtn");
        QVERIFY(items);
        clickRow(items->tableViewA, 0);
        QVERIFY(selectDocumentRow(*items, m_store->getDocumentfromID(blueID)));
        QCheckBox *primary = items->itemDetails->tabs->documentPanel->mainDocumentCeckbox;
        QVERIFY(!primary->isChecked());
        // click() toggles the box and emits clicked as a user's click does; setChecked would not
        // emit clicked.
        primary->click();
        // The item is looked up by ID on each try, so the check reads the store's current record
        // and not the one from before the launch.
        KAVLO_TRY_COMPARE(m_store->getInventoryFromID(lampID)->PrimaryDocumentID, blueID);
        QVERIFY(kavlo::test::backgroundWorkDone(shell.window()));
        QVERIFY(!primary->isEnabled()); // until another document is chosen

        QCOMPARE(showSection<ZROrganiserVC>("sbLCategoryBtn"), rooms);
        KAVLO_TRY_VERIFY(kavlo::test::colorNear(roomRowColour(), Qt::blue, 40));
    }
};

KAVLO_TEST_MAIN(ScreensFollowChangesTest)
#include "tst_ScreensFollowChanges.moc"
