#include "Views/ZRKeyboardHome.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kHomeProperty[] = "zrKeyboardHome";

bool hasWindowKeyboard(const QWidget *control)
{
    return control->window()->focusWidget() == control;
}

bool canTakeKeyboard(const QWidget *widget)
{
    return widget && widget->isEnabled() && widget->isVisible();
}

void giveHome(QWidget *home)
{
    if (canTakeKeyboard(home))
        home->setFocus(Qt::OtherFocusReason);
}

// Turns `control` on or off through `set`; turned off while it had its window's keyboard, it hands
// the keyboard to `home`.
void changeKeepingKeyboard(QWidget *control, bool on, bool wasOn, void (QWidget::*set)(bool), QWidget *home)
{
    zrkeyboard::setHome(control, home);
    const bool leaves = !on && wasOn && hasWindowKeyboard(control);
    (control->*set)(on);
    if (leaves)
        giveHome(home);
}

// `block` (when it takes the keyboard) and the widgets inside it that take it, in Tab's order.
QList<QWidget *> keyboardBlock(QWidget *block)
{
    QList<QWidget *> widgets;
    if (block->focusPolicy() != Qt::NoFocus)
        widgets.append(block);
    for (QWidget *w = block->nextInFocusChain(); w != block; w = w->nextInFocusChain())
        if (block->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            widgets.append(w);
    return widgets;
}

} // namespace

namespace zrkeyboard {

void setEnabled(QWidget *control, bool enabled, QWidget *home)
{
    changeKeepingKeyboard(control, enabled, control->isEnabled(), &QWidget::setEnabled, home);
}

void setVisible(QWidget *control, bool visible, QWidget *home)
{
    changeKeepingKeyboard(control, visible, control->isVisible(), &QWidget::setVisible, home);
}

void setHome(QWidget *control, QWidget *home)
{
    control->setProperty(kHomeProperty, QVariant::fromValue(QPointer<QWidget>(home)));
}

QWidget *homeOf(const QWidget *control)
{
    return control->property(kHomeProperty).value<QPointer<QWidget>>();
}

QWidget *returnPoint(QWidget *control)
{
    if (!control || canTakeKeyboard(control))
        return control;
    QWidget *home = homeOf(control);
    return canTakeKeyboard(home) ? home : nullptr;
}

void setTabOrder(QWidget *first, QWidget *second)
{
    // QWidget::setTabOrder moves a widget alone, not the ones inside it, and passes over widgets
    // that take no keyboard: the block's widgets that take it are placed one by one, in their order.
    const QList<QWidget *> before = keyboardBlock(first);
    QWidget *previous = before.isEmpty() ? first : before.last();
    const QList<QWidget *> block = keyboardBlock(second);
    const Qt::FocusPolicy previousPolicy = previous->focusPolicy();
    if (previousPolicy == Qt::NoFocus) // the order is set only from a widget that takes the keyboard
        previous->setFocusPolicy(Qt::TabFocus);
    QWidget *const start = previous;
    for (QWidget *w : block) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    start->setFocusPolicy(previousPolicy);
}

void bringForward(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *front = modal && modal->isVisible() && modal != window ? modal : window;
    front->raise();
    front->activateWindow();
}

} // namespace zrkeyboard
