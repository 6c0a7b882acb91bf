#pragma once
// "Edit ..." and "Delete" buttons over the right end of the row under the mouse, the desktop's
// stand-in for the swipe actions of a trackpad. A click first selects that row alone, then sends
// the action with the row.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class ZRViewBasedTableView;

class ZRRowActionButtons : public QWidget
{
    Q_OBJECT

public:
    using RowAction = std::function<void(int row)>;

    // Lives in the table's viewport and follows its hovered row.
    ZRRowActionButtons(ZRViewBasedTableView *table, RowAction edit, RowAction remove);

    static QColor editColor();   // red 0.93, green 0.69, blue 0.35, alpha 0.6
    static QColor deleteColor(); // red 0.93, green 0, blue 0, alpha 0.6

    // Where the buttons stand for a row of `rowRect` (viewport coordinates).
    static QRect frameForRow(const QRect &rowRect);

    int row() const { return m_row; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }

    // Shows the buttons over `row`, or hides them for -1 or a row outside the table.
    void showForRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void send(const RowAction &action);

    QPointer<ZRViewBasedTableView> m_table;
    RowAction m_editAction;
    RowAction m_deleteAction;
    QPushButton *m_edit;
    QPushButton *m_delete;
    int m_row = -1;
};
