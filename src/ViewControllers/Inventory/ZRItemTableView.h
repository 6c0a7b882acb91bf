#pragma once
// The item table of the Items screen: a hover table whose rows can be dragged to a new place in
// the user's order, that remembers the row last clicked, and that takes the forward Delete key
// like Backspace.

#include "Views/HoverTableView.h"

#include <QList>
#include <QPoint>

class ZRItemTableView : public HoverTableView
{
    Q_OBJECT

public:
    // The private type of a drag of item rows: the dragged rows, comma-separated.
    static inline const QString rowsMimeType = QStringLiteral("application/x-kavlo-item-rows");

    explicit ZRItemTableView(QWidget *parent = nullptr);

    // Whether rows can be dragged to a new place (on at first); off, the table neither starts a
    // row drag nor takes one.
    bool rowDragEnabled() const { return m_rowDragEnabled; }
    void setRowDragEnabled(bool enabled);

    // The row of the last click (either button) or context menu; -1 when it hit no row.
    int clickedRow() const { return m_clickedRow; }

    // The drop row for a point of the viewport: above the row in whose upper half it lies, below
    // the row in whose lower half it lies, after the last row below every row.
    int dropRowAt(const QPoint &viewportPos) const;

    // The drop row shown while a drag is over the table, -1 otherwise.
    int dropIndicatorRow() const { return m_dropRow; }

    // What a drag of the table carries: the rows dragged, lowest first.
    static QByteArray encodeRows(const QList<int> &rows);
    static QList<int> decodeRows(const QByteArray &data);

Q_SIGNALS:
    // A drag of `rows` (lowest first) starts, and ends (dropped or not). The table may reload in
    // between (a phone's sync), and the rows then stand for other records.
    void rowDragStarted(const QList<int> &rows);
    void rowDragEnded();
    // A drag that started in this table was dropped on it: `rows` (lowest first) onto `dropRow`.
    void rowsDropped(const QList<int> &rows, int dropRow);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintOverCells(QPainter &painter) override;

private:
    QList<int> draggedRows(int pressedRow) const;
    void startRowDrag();
    void setDropRow(int row);

    int m_clickedRow = -1;
    int m_pressedRow = -1;
    QPoint m_pressPos;
    int m_dropRow = -1;
    bool m_rowDragEnabled = true;
};
