#include "Views/ZRTableTextField.h"

#include "Model/ZRNotificationCenter.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>

ZRTableCellTextField::ZRTableCellTextField(QWidget *parent) : QLineEdit(parent)
{
}

QAbstractItemView *ZRTableCellTextField::enclosingTable() const
{
    const QWidget *above = this;
    for (int level = 0; level < 3 && above; ++level)
        above = above->parentWidget();
    return qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(above));
}

void ZRTableCellTextField::endEditing(ZRTextMovement movement)
{
    if (!m_editing)
        return;
    // Cleared first: an observer that moves the focus must not end this edit a second time.
    m_editing = false;
    textDidEndEditing(movement);
}

bool ZRTableCellTextField::event(QEvent *event)
{
    // Tab and Shift-Tab end the edit here instead of moving the focus to the next widget.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            m_editing = true;
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            endEditing(back ? ZRTextMovement::Backtab : ZRTextMovement::Tab);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void ZRTableCellTextField::keyPressEvent(QKeyEvent *event)
{
    // A key typed after an edit ended starts the next edit.
    m_editing = true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endEditing(ZRTextMovement::Return);
        event->accept();
        return;
    case Qt::Key_Escape:
        // Left unaccepted so a popover around the table still closes on Escape.
        endEditing(ZRTextMovement::Cancel);
        event->ignore();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void ZRTableCellTextField::focusInEvent(QFocusEvent *event)
{
    m_editing = true;
    QLineEdit::focusInEvent(event);
}

void ZRTableCellTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a menu taking the keyboard for a while does not end the edit.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        endEditing(ZRTextMovement::Other);
}

void ZRTableTextField::textDidEndEditing(ZRTextMovement movement)
{
    QAbstractItemView *table = enclosingTable();
    if (!table)
        return;
    QVariantMap userInfo;
    if (movement == ZRTextMovement::Return || movement == ZRTextMovement::Tab)
        userInfo.insert(ZRTableTextFieldKey::TAB, ZRTableTextFieldKey::TAB);
    if (movement == ZRTextMovement::Return)
        userInfo.insert(ZRTableTextFieldKey::RETURN, ZRTableTextFieldKey::RETURN);
    else if (movement == ZRTextMovement::Backtab)
        userInfo.insert(ZRTableTextFieldKey::SHIFTTAB, ZRTableTextFieldKey::SHIFTTAB);
    ZRNotificationCenter::defaultCenter().post(ZRNotification::CategoryValueEditFinished,
                                               QVariant::fromValue(static_cast<QObject *>(table)), userInfo);
}

void ZRNonTabTableTextField::textDidEndEditing(ZRTextMovement)
{
    QAbstractItemView *table = enclosingTable();
    if (!table)
        return;
    const QVariantMap userInfo{{ZRTableTextFieldKey::OBJ, QVariant::fromValue(static_cast<QObject *>(this))}};
    ZRNotificationCenter::defaultCenter().post(ZRNotification::TableTextFieldEditFinished,
                                               QVariant::fromValue(static_cast<QObject *>(table)), userInfo);
}
