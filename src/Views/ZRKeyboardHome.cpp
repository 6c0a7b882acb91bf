#include "Views/ZRKeyboardHome.h"

#include <QApplication>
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

void bringForward(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *front = modal && modal->isVisible() && modal != window ? modal : window;
    front->raise();
    front->activateWindow();
}

} // namespace zrkeyboard
