#pragma once
// A control that turns itself off or hides as it acts (Delete once its record is gone, Remove once
// its item is) would pass the keyboard that pressed it on to the next control of its window, so
// the next key acts somewhere unseen (the sidebar's next section, another list's sort order).
// Changed through these, a control that had its window's keyboard hands it to `home` instead,
// the list it acted on. The window need not be active: a confirmation popover may have the
// keyboard while its OK turns the control off, and the window gets it back from the popover.

class QWidget;

namespace zrkeyboard {

void setEnabled(QWidget *control, bool enabled, QWidget *home);
void setVisible(QWidget *control, bool visible, QWidget *home);

} // namespace zrkeyboard
