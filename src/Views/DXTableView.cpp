/*
 * Routes Delete, Left and Right to whichever delegate interface answers them, and Space to a
 * button inside the selected row's cell. The table offers each key to its delegate first, then
 * tries the row's button, and leaves the rest to the base table.
 */
#include "Views/DXTableView.h"

#include "Views/ZRBeep.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool DX_performKeyPressFromKeyDown(QAbstractItemView *view, QObject *delegate, bool hasSelectedRow,
                                   const QKeyEvent *event)
{
    // Modifiers do not matter: Ctrl-Backspace counts as Delete. Backspace and the Delete key both
    // delete, so every list answers the key a Linux keyboard labels "Delete".
    switch (event->key()) {
    case Qt::Key_Left:
        // The interface is unrelated to QObject, hence dynamic_cast; a null delegate or one
        // without the interface gives null, and the key goes on to the view.
        if (auto *left = dynamic_cast<DXGoLeftDelegate *>(delegate)) {
            left->goLeftFromTableView(view);
            return true;
        }
        return false;
    case Qt::Key_Right:
        if (auto *right = dynamic_cast<DXGoRightDelegate *>(delegate)) {
            right->goRightFromTableView(view);
            return true;
        }
        return false;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        auto *deleter = dynamic_cast<DXDeleteSelectionDelegate *>(delegate);
        if (!deleter)
            return false;
        // With nothing selected the key still counts as handled, so the beep is its only effect.
        if (!hasSelectedRow) {
            zrBeep();
            return true;
        }
        deleter->deleteSelectionFromTableView(view);
        return true;
    }
    default:
        return false;
    }
}

DXTableView::DXTableView(QWidget *parent) : ZRViewBasedTableView(parent)
{
}

void DXTableView::keyPressEvent(QKeyEvent *event)
{
    if (DX_performKeyPressFromKeyDown(this, delegate(), selectedRow() != -1, event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        const int row = selectedRow();
        QWidget *cell = row >= 0 ? viewAtColumn(0, row, false) : nullptr;
        const auto buttons = cell ? cell->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            // Only the first marked button that is enabled and not hidden within its cell is
            // clicked.
            if (button->property(kPressedBySpace).toBool() && button->isVisibleTo(cell) && button->isEnabled()) {
                button->click();
                event->accept();
                return;
            }
        }
    }
    ZRViewBasedTableView::keyPressEvent(event);
}
