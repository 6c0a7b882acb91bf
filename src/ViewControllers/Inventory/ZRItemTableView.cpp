/*
 * Lets a table's rows be dragged to a new place, with a line showing where they would land. A left
 * press remembers its row, a move past the start distance turns it into a drag whose data is the
 * row numbers as text, and the drag handlers keep the drop position that paintOverCells() draws.
 * The table does not reorder anything itself: it reports the drag through signals, and the
 * receiver must move the items. The remembered rows are plain numbers, with -1 for none.
 */
#include "ViewControllers/Inventory/ZRItemTableView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

ZRItemTableView::ZRItemTableView(QWidget *parent) : HoverTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::NoDragDrop); // the drag is the table's own, not the model's
    // After a reload a remembered row may show another item: it no longer counts as clicked.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        m_clickedRow = -1;
        m_pressedRow = -1;
    });
}

// Returns the gap to insert into, from 0 to the number of rows, not the row under the pointer. The
// upper half of a row means before it, the lower half after it: for a row from y 60 to 90 the
// middle is 75, so 70 gives the row and 80 the next one. Below the last row the result is the row
// count.
int ZRItemTableView::dropRowAt(const QPoint &viewportPos) const
{
    const int rows = numberOfRows();
    const int row = rowAt(viewportPos.y());
    if (row < 0)
        return viewportPos.y() < 0 && rows > 0 ? 0 : rows;
    const int middle = rowViewportPosition(row) + QTableView::rowHeight(row) / 2;
    return viewportPos.y() < middle ? row : row + 1;
}

QByteArray ZRItemTableView::encodeRows(const QList<int> &rows)
{
    QStringList parts;
    for (int row : rows)
        parts << QString::number(row);
    return parts.join(QLatin1Char(',')).toLatin1();
}

// Parts that are not numbers or are negative are skipped, so "3,x,-1,1" gives 1 and 3; empty data
// gives an empty list.
QList<int> ZRItemTableView::decodeRows(const QByteArray &data)
{
    QList<int> rows;
    for (const QByteArray &part : data.split(',')) {
        bool ok = false;
        const int row = part.trimmed().toInt(&ok);
        if (ok && row >= 0)
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> ZRItemTableView::draggedRows(int pressedRow) const
{
    // A selected row drags the whole selection; any other row drags itself.
    if (!selectionModel() || !selectionModel()->isRowSelected(pressedRow, rootIndex()))
        return {pressedRow};
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model does not promise table order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Covers both ends: the flag stops drags from starting in mouseMoveEvent(), the other two calls
// stop drops from arriving.
void ZRItemTableView::setRowDragEnabled(bool enabled)
{
    m_rowDragEnabled = enabled;
    setAcceptDrops(enabled);
    viewport()->setAcceptDrops(enabled);
}

void ZRItemTableView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Set for every button and before the base class handles the press, so code run from there
    // already finds the new row. It is -1 over empty space.
    m_clickedRow = rowAt(pos.y());
    m_pressedRow = event->button() == Qt::LeftButton ? m_clickedRow : -1;
    m_pressPos = pos;
    HoverTableView::mousePressEvent(event);
}

void ZRItemTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_rowDragEnabled && m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // The base class does not see this move, so it cannot extend the selection while a row
        // drag starts.
        startRowDrag();
        return;
    }
    HoverTableView::mouseMoveEvent(event);
}

void ZRItemTableView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedRow = -1;
    HoverTableView::mouseReleaseEvent(event);
}

void ZRItemTableView::contextMenuEvent(QContextMenuEvent *event)
{
    m_clickedRow = menuRow(event);
    HoverTableView::contextMenuEvent(event);
}

void ZRItemTableView::startRowDrag()
{
    const int pressed = m_pressedRow;
    // Cleared before the drag runs, because the drag may swallow the mouse release that would
    // otherwise clear it.
    m_pressedRow = -1;
    if (pressed < 0 || pressed >= numberOfRows())
        return;
    const QList<int> rows = draggedRows(pressed);
    auto *mime = new QMimeData;
    mime->setData(rowsMimeType, encodeRows(rows));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    QWidget *cell = viewAtColumn(0, pressed, false);
    if (cell) {
        const QPixmap picture = cell->grab();
        drag->setPixmap(picture);
        drag->setHotSpot(m_pressPos - cell->pos());
    }
    // exec() below returns only when the drag is over, so a drop on this table emits rowsDropped()
    // between rowDragStarted() and rowDragEnded().
    Q_EMIT rowDragStarted(rows);
    // Moves inside the program; other programs could only link to the rows.
    drag->exec(Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    // A cancelled drag may end without a drop here, so the line is removed in any case.
    setDropRow(-1);
    Q_EMIT rowDragEnded();
}

void ZRItemTableView::setDropRow(int row)
{
    // Moves arrive often; repainting only on a change of gap saves work.
    if (row == m_dropRow)
        return;
    m_dropRow = row;
    viewport()->update();
}

void ZRItemTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(rowsMimeType)) {
        event->acceptProposedAction();
        setDropRow(dropRowAt(event->position().toPoint()));
    } else {
        event->ignore();
    }
}

void ZRItemTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(rowsMimeType)) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Scroll while the drag is held near the top or bottom edge.
    const int margin = 24;
    if (pos.y() < margin)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - rowHeight() / 3);
    else if (pos.y() > viewport()->height() - margin)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rowHeight() / 3);
    // Worked out after the scrolling, which may have put another row under the pointer.
    setDropRow(dropRowAt(pos));
    event->acceptProposedAction();
}

void ZRItemTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropRow(-1);
    event->accept();
}

void ZRItemTableView::dropEvent(QDropEvent *event)
{
    const int dropRow = dropRowAt(event->position().toPoint());
    setDropRow(-1);
    event->acceptProposedAction();
    // Rows of another table, or of another program, mean nothing here.
    if (event->source() != this || !event->mimeData()->hasFormat(rowsMimeType))
        return;
    // The drop row counts gaps in the order before the move, with the dragged rows still in place.
    const QList<int> rows = decodeRows(event->mimeData()->data(rowsMimeType));
    if (!rows.isEmpty())
        Q_EMIT rowsDropped(rows, dropRow);
}

void ZRItemTableView::paintOverCells(QPainter &painter)
{
    HoverTableView::paintOverCells(painter);
    if (m_dropRow < 0)
        return;
    // The gap after the last row has no row of its own, so it is drawn at the last row's bottom
    // edge: with 3 rows, drop row 3 uses the bottom of row 2. An empty table shows the line at the
    // top.
    const int rows = numberOfRows();
    int y = 0;
    if (rows == 0)
        y = 0;
    else if (m_dropRow < rows)
        y = rowViewportPosition(m_dropRow);
    else
        y = rowViewportPosition(rows - 1) + QTableView::rowHeight(rows - 1);
    const QColor orange = QColor::fromRgbF(0.93f, 0.69f, 0.35f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(orange, 2));
    painter.setBrush(Qt::white);
    painter.drawLine(QPointF(10, y), QPointF(viewport()->width() - 4, y));
    painter.drawEllipse(QPointF(6, y), 3.5, 3.5);
    painter.restore();
}
