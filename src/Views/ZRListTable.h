#pragma once
// The one-column lists of the dashboard and of an item's tabs: a HoverTableView whose rows are
// cell views of one class, made and reused by the table; and popovers shown at a list's row.

#include "Views/ZRViewBasedTableView.h"

#include <QString>

class HoverTableView;
class KWTPopover;
class QObject;
class QTableView;
class QWidget;

namespace zrlisttable {

// A list on `parent`: one column of `cellIdentifier` cells, rows of `rowHeight`, no headers and
// no grid, one whole row selected at a time, no horizontal scrolling; `delegate` answers for it.
HoverTableView *makeList(QWidget *parent, const char *objectName, const QString &cellIdentifier, int rowHeight,
                         QObject *delegate);

// A cell view of class Cell for `table`: one the table can reuse, else a new one marked with the
// class's identifier so the table reuses it from then on (also for classes the kit does not know).
template<class Cell>
Cell *reusableCell(ZRViewBasedTableView *table)
{
    QWidget *view = table->makeViewWithIdentifier(Cell::cellIdentifier);
    if (!view) {
        view = new Cell;
        view->setProperty(ZRViewBasedTableView::identifierProperty, Cell::cellIdentifier);
    }
    return qobject_cast<Cell *>(view);
}

// Shows `popover` above `anchor` (a button that asked for it), or with no anchor above `row` of
// `table`, scrolled into view.
void showAtAnchorOrRow(KWTPopover *popover, QWidget *anchor, QTableView *table, int row);

// Selects alone, where the view stands, the first row of `table` for which `isChosen(row)` holds;
// none when no row does. After a reload it gives the selection back to the record that had it.
template<class IsChosen>
void selectRowWhere(ZRViewBasedTableView *table, IsChosen isChosen)
{
    for (int row = 0; row < table->numberOfRows(); ++row) {
        if (isChosen(row)) {
            table->selectRowAloneInPlace(row);
            return;
        }
    }
}

} // namespace zrlisttable
