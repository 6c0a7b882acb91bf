/*
 * Pushes four maps of object names to states onto the widgets and actions below one root: enabled,
 * then visible, checked and image name.
 */
#include "ViewControllers/Inventory/ZRControlStatesApply.h"

#include "Views/ZRImageButton.h"
#include "Views/ZRKeyboardHome.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

void zrApplyControlStates(QWidget *root, const ZRControlStates &states)
{
    // A null root leaves nothing to search, so the call does nothing.
    if (!root)
        return;
    for (auto it = states.enabled.cbegin(); it != states.enabled.cend(); ++it) {
        // findChildren looks through the whole tree below root but not at root itself, and each
        // widget sharing the name gets the state.
        for (QWidget *widget : root->findChildren<QWidget *>(it.key()))
            zrkeyboard::setEnabled(widget, it.value(), zrkeyboard::homeOf(widget));
        // Menu items are actions, enabled with their menus' other items.
        for (QAction *action : root->findChildren<QAction *>(it.key()))
            action->setEnabled(it.value());
    }
    for (auto it = states.visible.cbegin(); it != states.visible.cend(); ++it)
        for (QWidget *widget : root->findChildren<QWidget *>(it.key()))
            zrkeyboard::setVisible(widget, it.value(), zrkeyboard::homeOf(widget));
    // setChecked emits toggled on a change but never clicked, so slots connected to clicked do not
    // run.
    for (auto it = states.checked.cbegin(); it != states.checked.cend(); ++it)
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>(it.key()))
            button->setChecked(it.value());
    for (auto it = states.imageNames.cbegin(); it != states.imageNames.cend(); ++it)
        for (ZRImageButton *button : root->findChildren<ZRImageButton *>(it.key()))
            button->setImageName(it.value());
}
