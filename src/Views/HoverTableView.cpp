#include "Views/HoverTableView.h"

#include "Views/ZRCellViews.h"
#include "Views/ZRTableTextField.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

bool zrFocusEditableCellField(QWidget *cellView)
{
    QLineEdit *field = nullptr;
    if (auto *valueCell = qobject_cast<ZRCategoryLogCellView *>(cellView))
        field = valueCell->valueLabel;
    else if (auto *bulkCell = qobject_cast<BulkCellView *>(cellView))
        field = bulkCell->mapTo;
    if (!field || field->isReadOnly() || !field->isEnabled())
        return false;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return true;
}

namespace {

// After Tab, Return or Shift-Tab in a row's field, the editing moves to `row`. A row out of sight
// takes no editing: the field left behind then lets go of the keyboard, or the keys typed next
// would run on in the value just ended. Past either end of the table the field keeps it, so
// typing there corrects that row.
void startEditMode(ZRViewBasedTableView *table, int row)
{
    if (row < 0 || row >= table->numberOfRows())
        return;
    if (zrFocusEditableCellField(table->viewAtColumn(0, row, false))) {
        table->selectRowAlone(row);
        return;
    }
    const int left = table->rowForView(QApplication::focusWidget());
    if (left != -1 && left != row)
        table->setFocus(Qt::OtherFocusReason);
}

// A left click (or double click) on a row puts the keyboard in that row's field.
void focusFieldOfClickedRow(ZRViewBasedTableView *table, const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = table->rowAt(event->position().toPoint().y());
    if (row != -1)
        zrFocusEditableCellField(table->viewAtColumn(0, row, false));
}

} // namespace

// ---- HoverTableView ---------------------------------------------------------------------------

HoverTableView::HoverTableView(QWidget *parent) : ZRClickReportingView<DXTableView>(parent)
{
}

qreal HoverTableView::yPositionPastLastRow() const
{
    const int rows = numberOfRows();
    if (rows == 0)
        return 0;
    return verticalHeader()->sectionPosition(rows - 1) + QTableView::rowHeight(rows - 1);
}

void HoverTableView::reportClick(const QPoint &viewportPos)
{
    const int row = rowAt(viewportPos.y());
    if (row >= 0)
        if (HoverTableViewDelegate *delegate = extendedDelegate())
            delegate->tableView(this, row);
}

void HoverTableView::mousePressEvent(QMouseEvent *event)
{
    // The right button is the menu's: the row under it is selected when the menu opens, and a
    // right click below the rows leaves the selection as it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    ZRClickReportingView<DXTableView>::mousePressEvent(event);
}

int HoverTableView::menuRow(const QContextMenuEvent *event) const
{
    if (event->reason() == QContextMenuEvent::Mouse)
        return rowAt(event->pos().y());
    // The menu key opens the menu for the selected row, and with none for no row. The place Qt
    // gives it is the current cell, which the list takes on quietly when it gets the keyboard
    // (its first row), or with none the middle of the list: no row the user chose.
    return selectedRow();
}

void HoverTableView::contextMenuEvent(QContextMenuEvent *event)
{
    const int row = menuRow(event);
    if (row != -1)
        selectRowAlone(row);
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
}

void HoverTableView::paintOverCells(QPainter &painter)
{
    // Separators continue below the last row, one row height apart, down to the bottom of the
    // table's area, as ZRTableRowView draws them.
    const qreal top = -verticalOffset();
    const qreal boundsHeight = qMax<qreal>(verticalHeader()->length(), verticalOffset() + viewport()->height());
    const qreal width = qMax(horizontalHeader()->length(), viewport()->width());
    const auto lines =
        ZRRowPainter::separatorLinesBelowLastRow(yPositionPastLastRow(), rowHeight(), 0, boundsHeight);
    for (qreal y : lines) {
        const QRectF line(-horizontalOffset(), top + y, width, 1);
        if (line.bottom() < 0 || line.top() > viewport()->height())
            continue;
        ZRRowPainter::drawSeparator(painter, line, ZRRowViewKind::ZRTableRowView);
    }
}

// ---- HoverEditTableView -----------------------------------------------------------------------

HoverEditTableView::HoverEditTableView(QWidget *parent) : HoverTableView(parent)
{
}

void HoverEditTableView::startEditModeForRow(int row)
{
    startEditMode(this, row);
}

void HoverEditTableView::mousePressEvent(QMouseEvent *event)
{
    HoverTableView::mousePressEvent(event);
    focusFieldOfClickedRow(this, event);
}

void HoverEditTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    HoverTableView::mouseDoubleClickEvent(event);
    focusFieldOfClickedRow(this, event);
}

// ---- HoverEditTableView2 ----------------------------------------------------------------------

HoverEditTableView2::HoverEditTableView2(QWidget *parent) : ZRClickReportingView<ZRViewBasedTableView>(parent)
{
}

void HoverEditTableView2::startEditModeForRow(int row)
{
    startEditMode(this, row);
}

void HoverEditTableView2::reportClick(const QPoint &viewportPos)
{
    const int row = rowAt(viewportPos.y());
    if (row == -1)
        return;
    zrFocusEditableCellField(viewAtColumn(0, row, false));
    if (HoverTableViewDelegate *delegate = extendedDelegate())
        delegate->tableView(this, row);
}
