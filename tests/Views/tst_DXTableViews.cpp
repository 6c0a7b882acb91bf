// The click-reporting and key-press tables: click reports, right clicks, keys handed to the
// delegate, separators below the rows, hover, and cell views only for the rows in sight.

#include "ListKitFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/DXOutlineView.h"
#include "Views/HoverTableView.h"
#include "Views/ZRBeep.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRThumbnailCache.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <functional>

// A list between a line edit and a button, in one shown window: where Tab and Shift-Tab lead.
struct ListBetweenTwoControls
{
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    DXTableView *table = new DXTableView(&window);
    QPushButton *after = new QPushButton(QStringLiteral("Edit"), &window);
    ListDelegate delegate;

    explicit ListBetweenTwoControls(const QString &cellIdentifier = QString(), int rowHeight = 20)
    {
        table->setGeometry(0, 30, 300, 100);
        after->move(0, 140);
        if (!cellIdentifier.isEmpty())
            delegate.identifier = cellIdentifier;
        table->setRowHeight(rowHeight);
        table->setDelegate(&delegate);
        window.resize(320, 180);
    }
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        table->reloadData();
        return true;
    }
};

// Item rows that show a thumbnail each, filled as the item screens fill theirs: from the cache at
// once, else when the picture comes in.
class ThumbnailRows : public ListDelegate
{
public:
    QStringList paths; // by row; a row past the end shows none

    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int, int row) override
    {
        auto *cell = qobject_cast<ZRCategoryCellView *>(table->makeViewWithIdentifier(ZRCategoryCellView::cellIdentifier));
        if (cell)
            zritemcell::showThumbnail(cell, cell->thumbnailView, paths.value(row));
        return cell;
    }
};

class TestDXTableViews : public QObject
{
    Q_OBJECT

    int m_beeps = 0;

private Q_SLOTS:
    void initTestCase()
    {
        zrSetBeepHandler([this] { ++m_beeps; });
    }
    void init() { m_beeps = 0; }

    void everyClickOnARowIsReportedAndClicksBelowTheRowsAreNot()
    {
        HoverTableView table;
        ListDelegate delegate;
        table.setExtendedDelegate(&delegate);
        showTable(table, &delegate);

        doubleClickAt(table, rowPoint(1));
        QCOMPARE(delegate.clickedRows, QList<int>({1, 1}));

        clickAt(table, rowPoint(1));  // the row already selected is reported again
        clickAt(table, rowPoint(2));
        QCOMPARE(table.selectedRow(), 2);
        clickAt(table, QPoint(60, 150));  // below the last row
        QCOMPARE(delegate.clickedRows, QList<int>({1, 1, 1, 2}));
    }

    void clicksOnACellsLabelReachTheTable()
    {
        HoverTableView table;
        ListDelegate delegate;
        table.setExtendedDelegate(&delegate);
        showTable(table, &delegate);

        auto *cell = qobject_cast<PackingCellView *>(table.viewAtColumn(0, 2, false));
        QVERIFY(cell);
        QWidget *label = cell->nameField;
        const QPoint onLabel = label->mapTo(table.window(), label->rect().center());
        QTest::mouseClick(table.window()->windowHandle(), Qt::LeftButton, {}, onLabel);
        QCOMPARE(delegate.clickedRows, QList<int>({2}));
        QCOMPARE(table.selectedRow(), 2);
    }

    void aDelegateThatGoesAwayIsNotCalled()
    {
        HoverTableView table;
        ListDelegate rows;
        auto *reporter = new ListDelegate;
        table.setExtendedDelegate(reporter);
        showTable(table, &rows);
        delete reporter;
        QCOMPARE(table.extendedDelegate(), nullptr);
        clickAt(table, rowPoint(0));  // must not crash
        QCOMPARE(table.selectedRow(), 0);
    }

    void rightClickSelectsTheRowAloneAndShowsTheMenu()
    {
        HoverTableView table;
        ListDelegate delegate;
        table.setSelectionMode(QAbstractItemView::ExtendedSelection);
        QMenu menu;
        menu.addAction(QStringLiteral("Edit"));
        table.setMenu(&menu);
        showTable(table, &delegate);
        table.selectAll();

        auto rightClick = [&](QPoint pos) {
            QTest::mousePress(table.window()->windowHandle(), Qt::RightButton, {}, inWindow(table, pos));
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table.viewport()->mapToGlobal(pos));
            QCoreApplication::sendEvent(table.viewport(), &event);
            QTest::mouseRelease(table.window()->windowHandle(), Qt::RightButton, {}, inWindow(table, pos));
        };

        rightClick(rowPoint(1));
        KAVLO_TRY_VERIFY(menu.isVisible());
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table.selectedRow(), 1);
        menu.close();

        rightClick(QPoint(60, 150));
        KAVLO_TRY_VERIFY(menu.isVisible());
        QCOMPARE(table.selectedRow(), 1);
        QVERIFY(delegate.clickedRows.isEmpty());  // right clicks are not click reports
        menu.close();
    }

    // The menu key opens the menu for the selected row, and with none selected it selects none.
    // Qt places the event at the current cell: the first row, which a list takes as current
    // without selecting it when it gets the keyboard, or with no current cell the list's middle.
    void theMenuKeyOpensTheMenuForTheSelectedRowOnly()
    {
        HoverTableView table;
        ListDelegate delegate;
        QMenu menu;
        menu.addAction(QStringLiteral("Delete"));
        table.setMenu(&menu);
        showTable(table, &delegate);

        auto menuKey = [&] {
            const QPoint at = table.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, table.mapToGlobal(at));
            QCoreApplication::sendEvent(&table, &event);
            KAVLO_TRY_VERIFY(menu.isVisible());
            menu.close();
        };

        table.selectRowAlone(2);
        menuKey();
        QCOMPARE(table.selectedRow(), 2);

        struct Case { const char *what; std::function<void()> leave; };
        const QList<Case> cases{
            {"no current cell", [&] { table.reloadData(); }},
            {"the current cell the keyboard gave", [&] {
                 table.reloadData();
                 table.selectionModel()->setCurrentIndex(table.model()->index(0, 0), QItemSelectionModel::NoUpdate);
             }}};
        for (const Case &c : cases) {
            c.leave();
            QVERIFY2(table.selectedRow() == -1, c.what);
            menuKey();
            QVERIFY2(table.selectedRow() == -1, c.what);
        }
    }

    void keysGoToTheDelegate_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("rowSelected");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("beeps");
        QTest::newRow("Delete on a selected row") << int(Qt::Key_Backspace) << 0 << true << QStringList{"delete"} << 0;
        QTest::newRow("Ctrl-Delete counts as Delete")
            << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << true << QStringList{"delete"} << 0;
        QTest::newRow("Delete with no selection beeps") << int(Qt::Key_Backspace) << 0 << false << QStringList{} << 1;
        QTest::newRow("the Delete key deletes too") << int(Qt::Key_Delete) << 0 << true << QStringList{"delete"} << 0;
        QTest::newRow("the Delete key with no selection beeps") << int(Qt::Key_Delete) << 0 << false << QStringList{} << 1;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << false << QStringList{"left"} << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << true << QStringList{"right"} << 0;
        QTest::newRow("other keys") << int(Qt::Key_Down) << 0 << true << QStringList{} << 0;
    }
    void keysGoToTheDelegate()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, rowSelected);
        QFETCH(QStringList, calls);
        QFETCH(int, beeps);

        DXTableView table;
        ListDelegate delegate;
        showTable(table, &delegate);
        if (rowSelected)
            table.selectRowAlone(1);
        table.setFocus();
        QTest::keyClick(&table, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(delegate.keyCalls, calls);
        QCOMPARE(m_beeps, beeps);
    }

    void keysADelegateDoesNotAnswerDoWhatTheStandardTableDoes()
    {
        DXTableView table;
        PlainDelegate delegate;
        showTable(table, &delegate);
        table.setFocus();
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QVERIFY(!DX_performKeyPressFromKeyDown(&table, &delegate, false, &backspace));
        QTest::keyClick(&table, Qt::Key_Backspace);
        QCOMPARE(m_beeps, 0);

        // Down still moves the selection.
        table.selectRowAlone(0);
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.selectedRow(), 1);
    }

    // In a list with no row selected (a picker as it opens), Down chose the second row: the
    // first was the unseen current one, so the keyboard skipped it.
    void theFirstArrowKeyPicksAnEndRow()
    {
        struct Case
        {
            Qt::Key key;
            int current; // the row the keyboard stands on unseen, unselected; -1: none
            int selectedBefore;
            int selectedAfter;
        };
        const Case cases[] = {{Qt::Key_Down, 0, -1, 0}, {Qt::Key_Down, -1, -1, 0}, {Qt::Key_Up, 0, -1, 2},
                              {Qt::Key_Up, 2, -1, 2},   {Qt::Key_Down, 0, 0, 1},   {Qt::Key_Up, 2, 2, 1}};
        for (const Case &c : cases) {
            DXTableView table;
            PlainDelegate delegate;
            showTable(table, &delegate);
            table.setFocus();
            table.selectionModel()->setCurrentIndex(table.model()->index(c.current, 0), QItemSelectionModel::NoUpdate);
            if (c.selectedBefore >= 0)
                table.selectRowAlone(c.selectedBefore);
            QTest::keyClick(&table, c.key);
            QCOMPARE(table.selectedRow(), c.selectedAfter);
        }
    }

    // Tab leaves a list for the next control and Shift-Tab for the one before; the arrow keys
    // move through the rows. Tab walking the rows kept the keyboard in the list for good.
    void tabLeavesTheListAndKeepsItsSelection()
    {
        ListBetweenTwoControls list;
        QVERIFY(list.show());
        auto *before = list.before;
        auto *table = list.table;
        auto *after = list.after;
        table->selectRowAlone(1);
        table->setFocus();

        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(table->selectedRow(), 1);
        QTest::keyClick(after, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), table);
        QTest::keyClick(table, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(table->selectedRow(), 1);
    }

    // The item rows show their tags in token fields. Made after the screen's controls, they
    // stood next in the Tab order, so Tab from the last control went into one row's tokens after
    // another with nothing on screen showing where the keyboard was.
    void tabGoesPastTheTokensOfTheRows()
    {
        ListBetweenTwoControls list(ZRCategoryCellView::cellIdentifier, 30);
        QVERIFY(list.show());
        auto *before = list.before;
        auto *table = list.table;
        auto *after = list.after;
        for (int row = 0; row < list.delegate.rows; ++row) {
            auto *cell = qobject_cast<ZRCategoryCellView *>(table->viewAtColumn(0, row, false));
            QVERIFY(cell && cell->tokenField);
            cell->tokenField->setObjectValue({QStringLiteral("Fragile")});
        }
        after->setFocus();

        QTest::keyClick(after, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), before);
        QTest::keyClick(before, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), after);
    }

    void outlineHandsDeleteToItsDelegateToo()
    {
        DXOutlineView outline;
        ListDelegate delegate;
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("Parent")));
        model.item(0)->appendRow(new QStandardItem(QStringLiteral("Child")));
        outline.setModel(&model);
        outline.setDelegate(&delegate);
        outline.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outline));
        outline.setFocus();
        outline.selectionModel()->clearSelection();
        QTest::keyClick(&outline, Qt::Key_Backspace);
        QCOMPARE(m_beeps, 1);
        outline.expandAll();
        outline.selectionModel()->select(model.item(0)->child(0)->index(), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(zrOutlineRowForIndex(&outline, model.item(0)->child(0)->index()), 1);
        QTest::keyClick(&outline, Qt::Key_Backspace);
        QCOMPARE(delegate.keyCalls, QStringList{"delete"});
    }

    void outlineReportsTheVisibleRowClicked()
    {
        struct Reporter : HoverOutlineViewDelegate
        {
            QList<int> rows;
            void outlineView(QTreeView *, int row) override { rows << row; }
        } reporter;
        HoverTableOutlineView outline;
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("First")));
        model.item(0)->appendRow(new QStandardItem(QStringLiteral("Child")));
        model.appendRow(new QStandardItem(QStringLiteral("Second")));
        outline.setModel(&model);
        outline.expandAll();
        outline.setExtendedDelegate(&reporter);
        outline.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outline));
        const QRect second = outline.visualRect(model.item(1)->index());
        QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, QPoint(5, outline.viewport()->height() - 2));
        QCOMPARE(reporter.rows, QList<int>({2}));
    }

    void separatorsContinueBelowTheLastRow()
    {
        HoverTableView table;
        ListDelegate delegate;
        delegate.rowKind = std::nullopt;  // rows in Qt's own look: only the table's lines show
        showTable(table, &delegate);
        QCOMPARE(table.yPositionPastLastRow(), 60.0);

        const QImage image = table.viewport()->grab().toImage();
        auto isLine = [&](int y) {
            const QColor c = image.pixelColor(image.width() / 2, y);
            return c.red() < 230 && c.red() > 180;
        };
        for (int y = 80; y < 200; y += 20)
            QVERIFY2(isLine(y), qPrintable(QStringLiteral("no line at %1").arg(y)));
        QVERIFY(!isLine(70));
        QVERIFY(!isLine(81));
        QVERIFY(!isLine(image.height() - 1));  // y = 200 is the bottom edge: no line there
        const QColor end = image.pixelColor(0, 80);
        QVERIFY2(end.red() > 245, qPrintable(end.name()));  // faded out at the left end

        delegate.rows = 0;
        table.reloadData();
        QCOMPARE(table.yPositionPastLastRow(), 0.0);
        const QImage empty = table.viewport()->grab().toImage();
        QVERIFY(empty.pixelColor(empty.width() / 2, 20).red() < 230);
    }

    void theRowUnderTheMouseIsHovered()
    {
        HoverTableView table;
        ListDelegate delegate;
        showTable(table, &delegate);
        QTest::mouseMove(table.window()->windowHandle(), inWindow(table, QPoint(250, 30)));
        KAVLO_TRY_COMPARE(table.hoveredRow(), 1);
        // Over a cell's label the row stays hovered.
        auto *cell = qobject_cast<PackingCellView *>(table.viewAtColumn(0, 2, false));
        QTest::mouseMove(table.window()->windowHandle(),
                         cell->nameField->mapTo(table.window(), cell->nameField->rect().center()));
        KAVLO_TRY_COMPARE(table.hoveredRow(), 2);
        QTest::mouseMove(table.window()->windowHandle(), inWindow(table, QPoint(250, 150)));
        KAVLO_TRY_COMPARE(table.hoveredRow(), -1);
    }

    // The wheel scrolls the rows under a still mouse: the glow and the row's Edit and Delete go
    // to the row now under the pointer, not with the row that was there, out from under it.
    void aScrollUnderAStillMouseHoversTheRowNowUnderIt()
    {
        HoverTableView table;
        ListDelegate delegate;
        delegate.rows = 50;
        showTable(table, &delegate);
        ZRRowActionButtons buttons(&table, nullptr, nullptr);
        const QPoint pointer(150, 30);
        QCursor::setPos(table.viewport()->mapToGlobal(pointer));
        QTest::mouseMove(table.window()->windowHandle(), inWindow(table, pointer));
        KAVLO_TRY_COMPARE(table.hoveredRow(), 1);
        QCOMPARE(buttons.row(), 1);

        table.verticalScrollBar()->setValue(table.verticalScrollBar()->value() + table.verticalScrollBar()->singleStep());
        const int under = table.rowAt(pointer.y());
        QVERIFY(under != 1);
        QCOMPARE(table.hoveredRow(), under);
        QCOMPARE(buttons.row(), under);
        QVERIFY(buttons.isVisible());
        QCOMPARE(buttons.geometry().top(), table.rowViewportPosition(under));

        // The mouse gone from the table, a scroll hovers nothing.
        QCursor::setPos(table.window()->geometry().bottomRight() + QPoint(40, 40));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(table.viewport(), &leave);
        QCOMPARE(table.hoveredRow(), -1);
        table.verticalScrollBar()->setValue(0);
        QCOMPARE(table.hoveredRow(), -1);
        QVERIFY(!buttons.isVisible());
    }

    // A table closing under the mouse: its cells, going with the table's base classes, send the
    // viewport a leave, which reached the row buttons' filter and their calls into a table that was
    // no longer one. The buttons go while the table is still whole.
    void rowButtonsGoBeforeTheTableTheyWatch()
    {
        auto *table = new HoverTableView;
        ListDelegate delegate;
        showTable(*table, &delegate);
        auto *buttons = new ZRRowActionButtons(table, nullptr, nullptr);
        const QPoint pointer(150, 30);
        QCursor::setPos(table->viewport()->mapToGlobal(pointer));
        QTest::mouseMove(table->window()->windowHandle(), inWindow(*table, pointer));
        KAVLO_TRY_COMPARE(buttons->row(), 1);
        bool tableWhole = false;
        connect(buttons, &QObject::destroyed, this,
                [&tableWhole, table] { tableWhole = qobject_cast<ZRViewBasedTableView *>(table) != nullptr; });
        delete table;
        QVERIFY(tableWhole);
    }

    void onlyRowsInSightHaveCellViewsAndViewsAreReused()
    {
        HoverTableView table;
        ListDelegate delegate;
        delegate.rows = 50;
        showTable(table, &delegate);
        QVERIFY(table.viewAtColumn(0, 9, false));
        QCOMPARE(table.viewAtColumn(0, 30, false), nullptr);
        const int requests = delegate.viewRequests;
        QVERIFY(requests <= 11);

        QWidget *firstRowView = table.viewAtColumn(0, 0, false);
        table.scrollTo(table.model()->index(40, 0));
        QCoreApplication::processEvents();
        QVERIFY(table.viewAtColumn(0, 40, false));
        QCOMPARE(table.viewAtColumn(0, 0, false), nullptr);
        auto *reused = qobject_cast<PackingCellView *>(table.viewAtColumn(0, 40, false));
        QCOMPARE(reused->nameField->text(), QStringLiteral("Row 40"));
        // The views scrolled away were handed out again instead of new ones being made.
        const auto made = table.viewport()->findChildren<PackingCellView *>(Qt::FindDirectChildrenOnly);
        QVERIFY(made.size() <= 11);
        QVERIFY(made.contains(firstRowView));
    }

    void clickingARowFocusesItsValueField()
    {
        HoverEditTableView table;
        ListDelegate delegate;
        delegate.identifier = ZRCategoryLogCellView::cellIdentifier;
        showTable(table, &delegate);
        table.setRowHeight(20);
        auto *cell = qobject_cast<ZRCategoryLogCellView *>(table.viewAtColumn(0, 1, false));
        QVERIFY(cell);
        cell->valueLabel->setText(QStringLiteral("1200"));
        clickAt(table, QPoint(20, 30));  // on the row, left of the field
        KAVLO_TRY_VERIFY(cell->valueLabel->hasFocus());
        QCOMPARE(cell->valueLabel->selectedText(), QStringLiteral("1200"));
        QCOMPARE(table.selectedRow(), 1);

        // A field that is not editable is left alone.
        auto *other = qobject_cast<ZRCategoryLogCellView *>(table.viewAtColumn(0, 2, false));
        other->valueLabel->setReadOnly(true);
        clickAt(table, QPoint(20, 50));
        QCOMPARE(table.selectedRow(), 2);
        QVERIFY(!other->valueLabel->hasFocus());
    }

    void startEditModeOnlyForRowsInSight()
    {
        HoverEditTableView table;
        ListDelegate delegate;
        delegate.identifier = BulkCellView::cellIdentifier;
        delegate.rows = 40;
        showTable(table, &delegate);

        table.startEditModeForRow(2);
        auto *cell = qobject_cast<BulkCellView *>(table.viewAtColumn(0, 2, false));
        KAVLO_TRY_VERIFY(cell->mapTo->hasFocus());
        QCOMPARE(table.selectedRow(), 2);

        table.startEditModeForRow(40);  // Tab on the last row: the field keeps the keyboard
        table.startEditModeForRow(-1);
        QVERIFY(cell->mapTo->hasFocus());
        // Out of sight: no view, no scrolling, and the field left behind lets go of the keyboard.
        table.startEditModeForRow(35);
        QCOMPARE(table.selectedRow(), 2);
        QVERIFY(!cell->mapTo->hasFocus());
        QVERIFY(table.hasFocus());
        QCOMPARE(table.verticalScrollBar()->value(), 0);
    }

    // Pictures read off the GUI thread reach every row in sight that waits for them, two rows of
    // the same picture among them, and no other; a row made after the picture came shows it at once.
    void aLateThumbnailReachesEveryRowWaitingForIt()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto picture = [&folder](const QString &name, Qt::GlobalColor colour) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(colour);
            const QString path = folder.filePath(name);
            return image.save(path) ? path : QString();
        };
        const QString red = picture(QStringLiteral("red.png"), Qt::red);
        const QString blue = picture(QStringLiteral("blue.png"), Qt::blue);
        QVERIFY(!red.isEmpty() && !blue.isEmpty());

        HoverTableView table;
        ThumbnailRows rows;
        rows.rows = 50;
        for (int row = 0; row < rows.rows; ++row)
            rows.paths << (row == 0 || row == 3 || row == 40 ? red : row == 5 ? blue : QString());
        connect(&ZRThumbnailCache::shared(), &ZRThumbnailCache::thumbnailLoaded, &table, [&table](const QString &path) {
            zritemcell::showLateThumbnail(&table, path, &ZRCategoryCellView::thumbnailView);
        });
        showTable(table, &rows);
        const auto shown = [&table](int row) {
            auto *cell = qobject_cast<ZRCategoryCellView *>(table.viewAtColumn(0, row, false));
            if (!cell || !cell->thumbnailView->hasImage())
                return QColor();
            return cell->thumbnailView->image().toImage().pixelColor(0, 0);
        };
        // The rows in sight were made before the pictures were read.
        QVERIFY(table.viewAtColumn(0, 9, false));
        for (int row = 0; row < 10; ++row)
            QVERIFY2(!shown(row).isValid(), qPrintable(QString::number(row)));

        ZRThumbnailCache::shared().waitForDone();
        for (int row = 0; row < 10; ++row) {
            const QColor expected = row == 0 || row == 3 ? QColor(Qt::red) : row == 5 ? QColor(Qt::blue) : QColor();
            QCOMPARE(shown(row), expected);
        }

        table.scrollTo(table.model()->index(40, 0));
        QCoreApplication::processEvents();
        QCOMPARE(shown(40), QColor(Qt::red));
    }
};

KAVLO_TEST_MAIN(TestDXTableViews)
#include "tst_DXTableViews.moc"
