/*
 * Sets up the plain one-column list shared by several screens, and places a popover at a button
 * or, without one, at a row of such a list.
 */
#include "Views/ZRListTable.h"

#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"

#include <QHeaderView>

namespace zrlisttable {

HoverTableView *makeList(QWidget *parent, const char *objectName, const QString &cellIdentifier, int rowHeight,
                         QObject *delegate)
{
    auto *table = new HoverTableView(parent);
    table->setObjectName(QLatin1String(objectName));
    table->setFrameShape(QFrame::NoFrame);
    table->setColumnIdentifiers({cellIdentifier});
    table->setRowHeight(rowHeight);
    table->horizontalHeader()->hide();
    // The only column takes the full width, so nothing is cut off by having no horizontal scroll
    // bar.
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setDelegate(delegate);
    return table;
}

void showAtAnchorOrRow(KWTPopover *popover, QWidget *anchor, QTableView *table, int row)
{
    if (anchor) {
        popover->showRelativeToRect(QRectF(anchor->rect()), anchor, KWTPopoverEdgeAbove);
        return;
    }
    // A row scrolled out of sight is brought back first: the popover points at it.
    const QModelIndex index = table->model()->index(row, 0);
    table->scrollTo(index);
    // visualRect() depends on the scroll position and counts from the viewport's corner, so it is
    // read after scrollTo() and passed with the viewport, not the table.
    popover->showRelativeToRect(QRectF(table->visualRect(index)), table->viewport(), KWTPopoverEdgeAbove);
}

} // namespace zrlisttable
