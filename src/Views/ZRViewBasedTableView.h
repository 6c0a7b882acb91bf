#pragma once
// The table that every list of the program is built on: Qt's QTableView showing small cell-view
// widgets over its cells (made, reused and placed by the table, asked of the delegate only for the
// rows in sight) and drawing its rows with the row family of ZRRowViews (hover glow, fading
// separator, orange selection outline) when the delegate names a row look.

#include "Views/DXTableViewDelegate.h"
#include "Views/ZRRowViews.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <optional>

class ZRTableRowsModel;

class ZRViewBasedTableView : public QTableView
{
    Q_OBJECT

public:
    enum class SelectionHighlightStyle { None = -1, Regular = 0 };

    // The dynamic property holding a cell view's identifier (the key of its reuse queue).
    static constexpr const char *identifierProperty = "dxCellIdentifier";

    explicit ZRViewBasedTableView(QWidget *parent = nullptr);
    ~ZRViewBasedTableView() override;

    // The screen that answers for rows, cell views, row looks and keys (see DXTableViewDelegate.h).
    void setDelegate(QObject *delegate);
    QObject *delegate() const { return m_delegate.data(); }
    template<class Interface>
    Interface *delegateAs() const
    {
        return dynamic_cast<Interface *>(m_delegate.data());
    }

    // Column identifiers, as the cell views' columns are known by name. The table's own row model
    // has one column per identifier (at least one).
    void setColumnIdentifiers(const QStringList &identifiers);
    QStringList columnIdentifiers() const { return m_columnIdentifiers; }
    QString columnIdentifier(int column) const { return m_columnIdentifiers.value(column); }

    // One height for every row.
    using QTableView::rowHeight;
    using QTableView::setRowHeight;
    int rowHeight() const;
    void setRowHeight(int height);

    void setModel(QAbstractItemModel *model) override;

    int numberOfRows() const;
    // Asks the delegate for the row count again (when the table keeps its own row model) and
    // remakes every cell view in sight.
    void reloadData();
    // The selected row the user works on (the current one when selected, else the last), or -1.
    int selectedRow() const;
    // Selects `row` alone, dropping any other selected row.
    void selectRowAlone(int row);
    // The same without scrolling to the row: after a reload, the record the user had selected is
    // selected again where the view stands.
    void selectRowAloneInPlace(int row);
    // The whole width of a row, in viewport coordinates.
    QRectF rowBounds(int row) const;

    // A reusable cell view of that identifier, or a new one of the kit's cell classes, or null.
    QWidget *makeViewWithIdentifier(const QString &identifier);
    // The cell view shown in a cell; rows out of sight have none unless `makeIfNecessary`.
    QWidget *viewAtColumn(int column, int row, bool makeIfNecessary) ;
    // The row of a cell view or of a widget inside one, or -1.
    int rowForView(const QWidget *view) const;
    // Places the cell views of the rows in sight, asking the delegate for missing ones.
    void layoutCellViews();
    // Narrows the last cell of `row` by `width` at its right end, so something laid over that
    // end of the row covers none of the cell's values; -1 (or a width of 0) gives every row
    // its whole width back.
    void setTrailingInset(int row, int width);
    int trailingInsetRow() const { return m_insetRow; }

    SelectionHighlightStyle selectionHighlightStyle() const { return m_highlightStyle; }
    void setSelectionHighlightStyle(SelectionHighlightStyle style);

    // The row under the mouse (its row view shows the glow), or -1.
    int hoveredRow() const { return m_hoveredRow; }

    // Whether a row is drawn by the row family in the paint under way (used by the item delegate).
    bool paintsRowView(int row) const { return m_paintedRowKinds.contains(row); }

Q_SIGNALS:
    // The row under the mouse changed (-1: none).
    void hoveredRowChanged(int row);

protected:
    // With no row selected nothing shows where the keyboard stands: Down picks the first row and
    // Up the last, not the row after or before an unseen current one.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Drawn after the cells, in viewport coordinates; HoverTableView adds its separators here.
    virtual void paintOverCells(QPainter &painter);
    void setHoveredRow(int row);

private:
    using CellKey = QPair<int, int>;  // row, column

    QPair<int, int> visibleRowRange() const;
    void adoptCellView(QWidget *view);
    void recycleCellView(QWidget *view);
    void recycleAllCellViews();
    void recycleRows(int first, int last);
    // The keyboard leaves a cell that no longer stands for rows first to last (or columns).
    void releaseKeyboardFromLeavingCell(int first, int last, int columns);
    void scheduleCellLayout();
    void watchModel(QAbstractItemModel *model);
    QWidget *cellViewContaining(const QWidget *widget) const;
    bool cellTakesMouse(QWidget *widget) const;
    void forwardMouseEvent(QWidget *from, QMouseEvent *event);
    void updateRow(int row);

    QPointer<QObject> m_delegate;
    QStringList m_columnIdentifiers;
    ZRTableRowsModel *m_rowsModel = nullptr;
    QHash<CellKey, QPointer<QWidget>> m_cellViews;
    QHash<QString, QList<QPointer<QWidget>>> m_reusePool;
    QHash<int, ZRRowViewKind> m_paintedRowKinds;
    QList<QMetaObject::Connection> m_modelConnections;
    SelectionHighlightStyle m_highlightStyle = SelectionHighlightStyle::Regular;
    int m_hoveredRow = -1;
    int m_insetRow = -1;
    int m_insetWidth = 0;
    bool m_inLayout = false;
    bool m_layoutScheduled = false;
    bool m_mouseGoesToCell = false;
};
