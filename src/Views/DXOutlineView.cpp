/*
 * Numbers the visible rows of a tree by walking it from the top, and uses that numbering to report
 * clicks to a delegate. Keys go to the delegate through the shared handler first, and to QTreeView
 * only when that handler declines them.
 */
#include "Views/DXOutlineView.h"

#include "Views/DXTableView.h"

#include <QKeyEvent>
#include <QMouseEvent>

int zrOutlineRowForIndex(const QTreeView *outline, const QModelIndex &index)
{
    if (!index.isValid() || !outline->model())
        return -1;
    // The walk stays in column 0, so an index from another column is moved there to match. With A
    // open over A1 and followed by B, B is row 2; with A closed, B is row 1 and A1 gives -1.
    const QModelIndex target = index.siblingAtColumn(0);
    int row = 0;
    for (QModelIndex at = outline->model()->index(0, 0, outline->rootIndex()); at.isValid();
         at = outline->indexBelow(at), ++row) {
        if (at == target)
            return row;
    }
    return -1;
}

QModelIndex zrOutlineIndexAtRow(const QTreeView *outline, int row)
{
    if (row < 0 || !outline->model())
        return QModelIndex();
    QModelIndex at = outline->model()->index(0, 0, outline->rootIndex());
    // Past the last row the walk ends on an invalid index, which is what the caller gets.
    for (int i = 0; i < row && at.isValid(); ++i)
        at = outline->indexBelow(at);
    return at;
}

DXOutlineView::DXOutlineView(QWidget *parent) : QTreeView(parent)
{
}

void DXOutlineView::keyPressEvent(QKeyEvent *event)
{
    const bool hasSelectedRow = selectionModel() && selectionModel()->hasSelection();
    if (DX_performKeyPressFromKeyDown(this, delegate(), hasSelectedRow, event)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

HoverTableOutlineView::HoverTableOutlineView(QWidget *parent) : ZRClickReportingView<QTreeView>(parent)
{
}

void HoverTableOutlineView::reportClick(const QPoint &viewportPos)
{
    const int row = zrOutlineRowForIndex(this, indexAt(viewportPos));
    if (row >= 0)
        if (HoverOutlineViewDelegate *delegate = extendedDelegate())
            delegate->outlineView(this, row);
}
