#pragma once
// A small list for the table tests: a delegate that gives rows, cell views, a row look, click
// reports and keys, and helpers that click like a user (through the window, so Qt makes its
// double clicks itself).

#include "Views/DXTableViewDelegate.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRViewBasedTableView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

class ListDelegate : public QObject,
                     public DXTableViewDelegate,
                     public HoverTableViewDelegate,
                     public DXDeleteSelectionDelegate,
                     public DXGoLeftDelegate,
                     public DXGoRightDelegate
{
public:
    int rows = 3;
    QString identifier = PackingCellView::cellIdentifier;
    std::optional<ZRRowViewKind> rowKind = ZRRowViewKind::ZRTableRowView;
    QList<int> clickedRows;
    QStringList keyCalls;
    int viewRequests = 0;

    int numberOfRowsInTableView(ZRViewBasedTableView *) override { return rows; }
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int, int row) override
    {
        ++viewRequests;
        QWidget *view = table->makeViewWithIdentifier(identifier);
        if (auto *packing = qobject_cast<PackingCellView *>(view))
            packing->nameField->setText(QStringLiteral("Row %1").arg(row));
        return view;
    }
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *, int) override { return rowKind; }
    void tableView(QTableView *, int row) override { clickedRows << row; }
    void deleteSelectionFromTableView(QAbstractItemView *) override { keyCalls << QStringLiteral("delete"); }
    void goLeftFromTableView(QAbstractItemView *) override { keyCalls << QStringLiteral("left"); }
    void goRightFromTableView(QAbstractItemView *) override { keyCalls << QStringLiteral("right"); }
};

// Answers for rows and cells only: no keys, no click reports.
class PlainDelegate : public QObject, public DXTableViewDelegate
{
public:
    int rows = 3;
    int numberOfRowsInTableView(ZRViewBasedTableView *) override { return rows; }
};

// Puts a table on screen with rows 20 points high and a viewport 200 points high.
inline void showTable(ZRViewBasedTableView &table, QObject *delegate)
{
    table.setFrameShape(QFrame::NoFrame);
    table.horizontalHeader()->hide();
    table.setRowHeight(20);
    table.setDelegate(delegate);
    table.resize(300, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.reloadData();
}

// A point of the table's viewport in its window.
inline QPoint inWindow(ZRViewBasedTableView &table, QPoint viewportPos)
{
    return table.viewport()->mapTo(table.window(), viewportPos);
}

inline void clickAt(ZRViewBasedTableView &table, QPoint viewportPos)
{
    QTest::mouseClick(table.window()->windowHandle(), Qt::LeftButton, {}, inWindow(table, viewportPos));
}

inline void doubleClickAt(ZRViewBasedTableView &table, QPoint viewportPos)
{
    QTest::mouseDClick(table.window()->windowHandle(), Qt::LeftButton, {}, inWindow(table, viewportPos));
}

inline QPoint rowPoint(int row)
{
    return QPoint(60, row * 20 + 10);
}
