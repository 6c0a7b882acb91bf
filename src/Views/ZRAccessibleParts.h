#pragma once
// Controls drawn by their own classes as a screen reader meets them: a control drawn in parts (a
// segmented control's segments, a token field's tokens) in one role, each part a child in
// another, named, selected or not, and pressed by the reader's action as by a click; and a
// picture that acts as a button (a form's photo) or a radio button (a report tile), a chart.

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace zraccess {

struct Parts
{
    QAccessible::Role role;      // the control's
    QAccessible::Role partRole;  // each part's
    std::function<int()> count;
    std::function<QString(int)> name;
    std::function<QRect(int)> rect;  // in the control's coordinates
    std::function<bool(int)> selected;
    std::function<void(int)> press;
};

// Gives `control` to screen readers as `parts` tells; call it before anything asks (its
// constructor). The functions are called while the control lives.
void describeParts(QWidget *control, Parts parts);

// Gives `control` to screen readers in `role` (a picture that acts as a button or a radio button, a
// chart), pressed by the reader's action through `press` (as a click does) when it is given, and
// checkable, checked while `checked` says so, when that is given.
void describeControl(QWidget *control, QAccessible::Role role, std::function<void()> press = {},
                     std::function<bool()> checked = {});

// Tells a screen reader that `part` is now the selected one, and with the keyboard in the
// control, that the keyboard is on it.
void announceSelectedPart(QWidget *control, int part);

} // namespace zraccess
