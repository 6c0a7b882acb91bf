#include "Views/ZRKeyboardHome.h"

#include <QWidget>

namespace {

bool hasWindowKeyboard(const QWidget *control)
{
    return control->window()->focusWidget() == control;
}

void giveHome(QWidget *home)
{
    if (home && home->isEnabled() && home->isVisible())
        home->setFocus(Qt::OtherFocusReason);
}

} // namespace

namespace zrkeyboard {

void setEnabled(QWidget *control, bool enabled, QWidget *home)
{
    const bool leaves = !enabled && control->isEnabled() && hasWindowKeyboard(control);
    control->setEnabled(enabled);
    if (leaves)
        giveHome(home);
}

void setVisible(QWidget *control, bool visible, QWidget *home)
{
    const bool leaves = !visible && control->isVisible() && hasWindowKeyboard(control);
    control->setVisible(visible);
    if (leaves)
        giveHome(home);
}

} // namespace zrkeyboard
