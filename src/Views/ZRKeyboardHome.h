#pragma once
// A control that turns itself off or hides as it acts (Delete once its record is gone, Remove once
// its item is) would pass the keyboard that pressed it on to the next control of its window, so
// the next key acts somewhere unseen (the sidebar's next section, another list's sort order).
// Changed through these, a control that had its window's keyboard hands it to `home` instead,
// the list it acted on. The window need not be active: a confirmation popover may have the
// keyboard while its OK turns the control off, and the window gets it back from the popover.
// The home is kept with the control, for the keyboard given back to it later (by the progress
// overlay that took it while a save ran).

class QWidget;

namespace zrkeyboard {

void setEnabled(QWidget *control, bool enabled, QWidget *home);
void setVisible(QWidget *control, bool visible, QWidget *home);

// For controls turned on and off by name (the Items screen's control states): the home kept with
// the control, none until set.
void setHome(QWidget *control, QWidget *home);
QWidget *homeOf(const QWidget *control);

// Where the keyboard goes back to for `control`: the control itself, or its home once it has
// gone off or out of sight; none when neither can take it.
QWidget *returnPoint(QWidget *control);

// Tab meets `second` and the widgets inside it right after `first` and the widgets inside it;
// either may be a container that takes no keyboard itself (a page, a filter bar).
void setTabOrder(QWidget *first, QWidget *second);

// Raises `window` and makes it active, or the dialog that blocks it (the welcome sheet, a
// message) when one does: made active under that dialog, the window takes no key and no click.
void bringForward(QWidget *window);

} // namespace zrkeyboard
