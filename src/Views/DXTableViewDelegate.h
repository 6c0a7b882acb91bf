#pragma once
// What the list tables ask of the screens that own them. A screen (a QObject) implements the
// interfaces it needs and hands itself to the table with setDelegate(); the table looks for each
// interface when it needs it, so a missing one means "the delegate does not answer this".

#include "Views/ZRDelegateRef.h"
#include "Views/ZRRowViews.h"

#include <optional>

class QAbstractItemView;
class QTableView;
class QTreeView;
class QWidget;
class ZRViewBasedTableView;

// Rows, cell views and row views of a view-based table. Every member has a neutral default.
class DXTableViewDelegate
{
public:
    virtual ~DXTableViewDelegate() = default;
    // Row count for a table that keeps its own row model (see ZRViewBasedTableView::reloadData).
    virtual int numberOfRowsInTableView(ZRViewBasedTableView *) { return 0; }
    // The cell view of a cell, usually from table->makeViewWithIdentifier(); null shows none.
    virtual QWidget *viewForTableColumn(ZRViewBasedTableView *, int /*column*/, int /*row*/) { return nullptr; }
    // The row look of a row; none leaves the row to Qt's standard look.
    virtual std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *, int /*row*/) { return std::nullopt; }
};

// Keys the key-press tables hand to their delegate. Each is optional on its own.
class DXDeleteSelectionDelegate
{
public:
    virtual ~DXDeleteSelectionDelegate() = default;
    virtual void deleteSelectionFromTableView(QAbstractItemView *table) = 0;
};

class DXGoLeftDelegate
{
public:
    virtual ~DXGoLeftDelegate() = default;
    virtual void goLeftFromTableView(QAbstractItemView *table) = 0;
};

class DXGoRightDelegate
{
public:
    virtual ~DXGoRightDelegate() = default;
    virtual void goRightFromTableView(QAbstractItemView *table) = 0;
};

// Click reports. The member is named after the first keyword of the report's message.
class HoverTableViewDelegate
{
public:
    virtual ~HoverTableViewDelegate() = default;
    // A left mouse-down on `row` (every click, the two of a double click included).
    virtual void tableView(QTableView *table, int row) = 0;
};

class HoverOutlineViewDelegate
{
public:
    virtual ~HoverOutlineViewDelegate() = default;
    // A left mouse-down on the visible row `row` of the outline.
    virtual void outlineView(QTreeView *outline, int row) = 0;
};
