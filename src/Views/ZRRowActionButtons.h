#pragma once
// "Edit ..." and "Delete" buttons at the right end of the row under the mouse, the desktop's
// stand-in for the swipe actions of a trackpad: the row's cell makes room for them, as a swipe
// slides the row aside. They do not show while a menu is open. A click first selects that row
// alone, then sends the action with the row.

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

    // Gives one of the two buttons another title and colour (a list whose rows offer other
    // actions than edit and delete).
    static void styleButton(QPushButton *button, const QString &title, const QColor &color);

    // Where the buttons stand for a row of `rowRect` (viewport coordinates).
    static QRect frameForRow(const QRect &rowRect);

    int row() const { return m_row; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }

    // Shows the buttons at `row`, or hides them for -1, a row outside the table, or while a menu
    // is open.
    void showForRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void send(const RowAction &action);
    // A context menu opens: the buttons hide until it closes.
    void watchMenu();

    QPointer<ZRViewBasedTableView> m_table;
    RowAction m_editAction;
    RowAction m_deleteAction;
    QPushButton *m_edit;
    QPushButton *m_delete;
    int m_row = -1;
    bool m_menuOpen = false;
};
