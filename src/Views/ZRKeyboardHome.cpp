#include "Views/ZRKeyboardHome.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <utility>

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

} // namespace

namespace zrkeyboard {

void setEnabled(QWidget *control, bool enabled, QWidget *home)
{
    setHome(control, home);
    const bool leaves = !enabled && control->isEnabled() && hasWindowKeyboard(control);
    control->setEnabled(enabled);
    if (leaves)
        giveHome(home);
}

void setVisible(QWidget *control, bool visible, QWidget *home)
{
    setHome(control, home);
    const bool leaves = !visible && control->isVisible() && hasWindowKeyboard(control);
    control->setVisible(visible);
    if (leaves)
        giveHome(home);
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
    QWidget *previous = first;
    for (QWidget *w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain())
        if (first->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            previous = w;
    QList<QWidget *> block;
    if (second->focusPolicy() != Qt::NoFocus)
        block.append(second);
    for (QWidget *w = second->nextInFocusChain(); w != second; w = w->nextInFocusChain())
        if (second->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            block.append(w);
    const Qt::FocusPolicy previousPolicy = previous->focusPolicy();
    if (previousPolicy == Qt::NoFocus) // the order is set only from a widget that takes the keyboard
        previous->setFocusPolicy(Qt::TabFocus);
    QWidget *const start = previous;
    for (QWidget *w : std::as_const(block)) {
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
