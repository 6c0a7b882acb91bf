// The value history popover of an item: its rows in snapshot order, their texts, and closing.

#include "AnchorHost.h"
#include "Model/ZRData.h"
#include "Model/ZRMoney.h"
#include "SharedStore.h"
#include "SnapshotRecords.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/ZRCategoryLogsController.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using kavlo::test::itemValue;

// The snapshot's own year and month are set apart from those inside each value, so a test can make
// them disagree. The values keep the order given, which matters when one item appears twice.
ZRM_ZRLogPtr snapshot(int year, int month, QList<ZRM_CategoryLogPtr> values)
{
    auto log = std::make_shared<ZRM_ZRLog>();
    log->year = year;
    log->month = month;
    log->assetLogs = ZRRecordList<ZRM_CategoryLog>(values);
    return log;
}

// Resets the shared store and fills it with two items and five snapshots. Build it before
// showLogsOf runs, because that reads ZRData::shared(). The clock has values in four snapshots,
// the lamp in two.
struct Sample
{
    QV_InventoryItemPtr clock;
    QV_InventoryItemPtr lamp;

    Sample()
    {
        ZRData &store = kavlo::test::freshSharedStore();
        clock = store.insertNewAssetCategory(QStringLiteral("Grandfather clock"), QString());
        lamp = store.insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        // The values refer to items by ID alone, so both items have to be inserted before the
        // snapshots can be built.
        const QString id = clock->ID;
        // Stored newest first. The per-item records carry their own months, which need not be
        // their snapshot's, and the popover keeps the snapshots' order.
        store.appData->zrLogArray = ZRRecordList<ZRM_ZRLog>{
            snapshot(2016, 3, {itemValue(lamp->ID, 10, 2016, 3), itemValue(id, 1234.56, 2016, 3), itemValue(id, 999, 2016, 3)}),
            snapshot(2016, 2, {itemValue(lamp->ID, 11, 2016, 2)}),
            snapshot(2016, 1, {itemValue(id, -250.4, 2014, 7)}),
            snapshot(2015, 12, {itemValue(id, ZRNumber(), 2015, 12)}),
            snapshot(2015, 11, {itemValue(id, 80, 2017, 5)}),
        };
    }
};

// A window with a button for the popover to hang on. It must outlive the popover shown from it, so
// tests declare the Host first and the popover is destroyed before it.
struct Host : kavlo::test::AnchorHost
{
    Host() : AnchorHost({60, 60, 800, 700}, {"History", {300, 60, 100, 28}}) {}

    // The value history of `item` shown at the button, without fades.
    std::unique_ptr<KWTPopover> showLogsOf(const QV_InventoryItemPtr &item)
    {
        // The caller owns the returned popover, and through it reaches the controller with
        // contentViewController().
        std::unique_ptr<KWTPopover> popover(ZRCategoryLogsController::newLogsPopover(ZRData::shared(), item));
        // Set before showing, so that the opening is already covered and not just the closing.
        popover->setAnimates(false);
        popover->showRelativeToRect(QRectF(), anchor, 3);
        return popover;
    }
};

// Reads each row back as a pair of date and amount, taken from the cell's labels and not from the
// data. A cell of another type gives "?" twice, so the comparison fails with readable text instead
// of a null dereference.
QList<QStringList> rowTexts(ZRCategoryLogsController *logs)
{
    QList<QStringList> rows;
    for (int row = 0; row < logs->tableView->numberOfRows(); ++row) {
        auto *cell = qobject_cast<CatLogCellView *>(logs->tableView->viewAtColumn(0, row, true));
        rows << QStringList{cell ? cell->logDate->text() : QStringLiteral("?"),
                            cell ? cell->logAmount->text() : QStringLiteral("?")};
    }
    return rows;
}

} // namespace

class TestZRCategoryLogsController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are in US English, so the default locale is fixed once before the first
    // test, whatever the machine uses.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void showsOneRowPerSnapshotInStoredOrder();
    void itemWithoutValuesAndNoItem();
    void closeButtonClosesThePopover();
    void aLongNameShowsWholeInsideThePopover_data();
    void aLongNameShowsWholeInsideThePopover();
    void theLargestAmountsShowWholeBesideTheirMonth();
};

void TestZRCategoryLogsController::showsOneRowPerSnapshotInStoredOrder()
{
    Sample sample;
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    std::unique_ptr<KWTPopover> popover = host.showLogsOf(sample.clock);
    QVERIFY(popover->isShown());
    auto *logs = qobject_cast<ZRCategoryLogsController *>(popover->contentViewController());
    // A failed cast gives null, and QVERIFY leaves the test here before the pointer is used.
    QVERIFY(logs);

    QCOMPARE(logs->categoryNameLbl->text(), QStringLiteral("Grandfather clock"));
    // The first value of a snapshot only; whole units; negatives in parentheses; a missing value
    // shows nothing; the dates are the records' own.
    const QList<QStringList> expected = {
        {"March 2016", "$1,235"},
        {"July 2014", "($250)"},
        {"December 2015", ""},
        {"May 2017", "$80"},
    };
    // Five snapshots give four rows, because February 2016 holds only the lamp. In March the
    // lamp's 10 is passed over, the clock's 1234.56 becomes $1,235 and its second value, 999, is
    // ignored. The January snapshot shows as July 2014, the month of its record, yet stays second.
    QCOMPARE(rowTexts(logs), expected);

    // Screenshot of the popover beside its button.
    QVERIFY(kavlo::test::saveShot(host.window.get(), popover.get(), QStringLiteral("kavlo-value-history.png")));
}

void TestZRCategoryLogsController::itemWithoutValuesAndNoItem()
{
    Sample sample;
    // This item is never inserted in the store and no value carries its ID, so its history is
    // empty while its name still shows.
    auto newer = std::make_shared<QV_InventoryItem>();
    newer->ID = QStringLiteral("NEW");
    newer->Name = QStringLiteral("Bought today");

    ZRCategoryLogsController logs(ZRData::shared());
    // The controller is used here without a popover, so the table is reloaded by hand after each
    // change before its rows are counted.
    logs.setCategory(newer, true);
    logs.tableView->reloadData();
    QCOMPARE(logs.categoryNameLbl->text(), QStringLiteral("Bought today"));
    QCOMPARE(logs.tableView->numberOfRows(), 0);

    // Without the asset flag only the name changes.
    logs.setCategory(sample.clock, false);
    // The clock has four values in the store, so zero rows here show that the false flag kept them
    // from being gathered.
    logs.tableView->reloadData();
    QCOMPARE(logs.categoryNameLbl->text(), QStringLiteral("Grandfather clock"));
    QCOMPARE(logs.tableView->numberOfRows(), 0);

    // The same item is set again, now with the flag, so setCategory must not skip its work just
    // because the item is unchanged.
    logs.setCategory(sample.clock, true);
    logs.tableView->reloadData();
    QCOMPARE(logs.tableView->numberOfRows(), 4);

    // No item: no rows, the name stays.
    logs.setCategory(nullptr, true);
    logs.tableView->reloadData();
    QCOMPARE(logs.tableView->numberOfRows(), 0);
    QCOMPARE(logs.categoryNameLbl->text(), QStringLiteral("Grandfather clock"));
}

void TestZRCategoryLogsController::closeButtonClosesThePopover()
{
    Sample sample;
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    std::unique_ptr<KWTPopover> popover = host.showLogsOf(sample.lamp);
    auto *logs = qobject_cast<ZRCategoryLogsController *>(popover->contentViewController());
    // The lamp has one value in March 2016 and one in February 2016, hence two rows.
    QCOMPARE(logs->tableView->numberOfRows(), 2);
    QTest::mouseClick(logs->closeButton, Qt::LeftButton);
    // Waits for the popover to close instead of checking once, so a close that finishes in a later
    // event still passes.
    KAVLO_TRY_VERIFY(!popover->isShown());
}

void TestZRCategoryLogsController::aLongNameShowsWholeInsideThePopover_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("words") << QStringLiteral(
        "Grandfather clock with a rather long name that goes on and on, to see whether the value history "
        "cuts it or grows wider than the screen allows");
    // Ten letters repeated 20 times make 200 without a space, so breaking lines between words is
    // not enough to fit this name.
    QTest::newRow("one long word") << QString(QStringLiteral("SerialCode")).repeated(20);
}

void TestZRCategoryLogsController::aLongNameShowsWholeInsideThePopover()
{
    QFETCH(QString, name);
    Sample sample;
    // The name is changed before the popover is built, so its first layout already has to cope
    // with the long text.
    sample.clock->Name = name;
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
    std::unique_ptr<KWTPopover> popover = host.showLogsOf(sample.clock);
    auto *logs = qobject_cast<ZRCategoryLogsController *>(popover->contentViewController());
    QVERIFY(logs);
    QLabel *label = logs->categoryNameLbl;
    QCOMPARE(label->text(), name);
    // The name lies inside the popover and gets the height of every line it takes there; the
    // popover stays narrower than the window.
    QVERIFY(logs->rect().contains(label->geometry()));
    // A minimum width above the actual one would mean that some piece of the text cannot be broken
    // to fit and is cut at the side.
    QVERIFY2(label->minimumSizeHint().width() <= label->width(),
             qPrintable(QStringLiteral("%1 wide for a text of %2").arg(label->width()).arg(label->minimumSizeHint().width())));
    QVERIFY(label->hasHeightForWidth());
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // Taller than two lines of the font, so the name has really wrapped and the checks above were
    // not met by a short text.
    QVERIFY(label->height() > 2 * label->fontMetrics().height());
    QVERIFY(logs->width() < host.window->width());
    QCOMPARE(logs->tableView->numberOfRows(), 4);
}

void TestZRCategoryLogsController::theLargestAmountsShowWholeBesideTheirMonth()
{
    Sample sample;
    const QString id = sample.clock->ID;
    // The largest amounts a price or a value can be typed as, in the longest month names; in
    // German the amount also takes its grouping and the sign after it.
    ZRData::shared().appData->zrLogArray = ZRRecordList<ZRM_ZRLog>{
        snapshot(2026, 9, {itemValue(id, zrmoney::kLargestTypedAmount, 2026, 9)}),
        snapshot(2026, 2, {itemValue(id, -zrmoney::kLargestTypedAmount, 2026, 2)}),
        snapshot(9999, 12, {itemValue(id, 1234.5, 9999, 12)}),
    };
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        // The locale is set before the window and popover are created, and both are made anew in
        // each round, so no text formatted for the previous locale is measured.
        QLocale::setDefault(locale);
        Host host;
        QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
        std::unique_ptr<KWTPopover> popover = host.showLogsOf(sample.clock);
        auto *logs = qobject_cast<ZRCategoryLogsController *>(popover->contentViewController());
        QVERIFY(logs);
        QCOMPARE(logs->tableView->numberOfRows(), 3);
        for (int row = 0; row < 3; ++row) {
            auto *cell = qobject_cast<CatLogCellView *>(logs->tableView->viewAtColumn(0, row, true));
            QVERIFY(cell);
            // The casts give both labels one common type, which the braced list needs for its
            // element type to be deduced.
            for (QLabel *label : {static_cast<QLabel *>(cell->logDate), static_cast<QLabel *>(cell->logAmount)}) {
                // This is the width of the text on a single line. It is compared with the contents
                // rectangle, which leaves out the label's frame and margins, so only space the
                // text can use counts.
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(label->contentsRect().width() >= needed,
                         qPrintable(QStringLiteral("%1 (%2): %3 of %4")
                                        .arg(label->text(), locale.name())
                                        .arg(label->contentsRect().width())
                                        .arg(needed)));
            }
        }
    }
    // The default locale belongs to the whole process and initTestCase runs only once, so it is
    // put back for whatever runs next.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included here, after
// the class.
KAVLO_TEST_MAIN(TestZRCategoryLogsController)
#include "tst_ZRCategoryLogsController.moc"
