#pragma once
// Tables that report every click on a row to an extra delegate, select the row under a right
// click before its menu opens, draw separators on below the last row, and (the editing tables)
// put the keyboard into a row's value field on a click or on request, for spreadsheet-like
// Tab navigation.

#include "Views/DXTableView.h"
#include "Views/ZRClickReportingView.h"

#include <QPointer>

#include <QMenu>

// Focuses the value field of a value-entry or bulk-import cell when it is editable, with its
// whole text selected. Returns whether a field was focused.
bool zrFocusEditableCellField(QWidget *cellView);

class HoverTableView : public ZRClickReportingView<DXTableView>
{
    Q_OBJECT

public:
    explicit HoverTableView(QWidget *parent = nullptr);

    void setExtendedDelegate(HoverTableViewDelegate *delegate) { m_extendedDelegate.set(delegate); }
    HoverTableViewDelegate *extendedDelegate() const { return m_extendedDelegate.get(); }

    // The table's menu, shown on a right click whether or not a row was hit.
    void setMenu(QMenu *menu) { m_menu = menu; }
    QMenu *menu() const { return m_menu; }

    // The bottom edge of the last row in the table's content, 0 with no rows.
    qreal yPositionPastLastRow() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The row a menu event is for: the one under the pointer, or the keyboard's; -1 for none.
    int menuRow(const QContextMenuEvent *event) const;
    void paintOverCells(QPainter &painter) override;

    void reportClick(const QPoint &viewportPos) override;

private:
    ZRDelegateRef<HoverTableViewDelegate> m_extendedDelegate;
    QPointer<QMenu> m_menu;
};

class HoverEditTableView : public HoverTableView
{
    Q_OBJECT

public:
    explicit HoverEditTableView(QWidget *parent = nullptr);

    // Focuses the value field of `row` and selects that row alone; nothing for a row outside the
    // table. A row out of sight (it has no cell view) or a cell without an editable field takes
    // no editing, and a field of another row that has the keyboard lets go of it.
    void startEditModeForRow(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The same editing on a plain table: its own click report, no key, menu or separator behaviour.
class HoverEditTableView2 : public ZRClickReportingView<ZRViewBasedTableView>
{
    Q_OBJECT

public:
    explicit HoverEditTableView2(QWidget *parent = nullptr);

    void setExtendedDelegate(HoverTableViewDelegate *delegate) { m_extendedDelegate.set(delegate); }
    HoverTableViewDelegate *extendedDelegate() const { return m_extendedDelegate.get(); }

    void startEditModeForRow(int row);

protected:
    // Focuses the clicked row's field, then tells the delegate.
    void reportClick(const QPoint &viewportPos) override;

private:
    ZRDelegateRef<HoverTableViewDelegate> m_extendedDelegate;
};
