/*
 * Finds the topmost fully selected row by comparing them all, since selectedRows promises no
 * order; partly selected rows do not count.
 */
#include "Views/ZRTableSelection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace zrtable {

int firstSelectedRow(const QAbstractItemView *table)
{
    if (!table || !table->selectionModel())
        return -1;
    int first = -1;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

} // namespace zrtable
