#pragma once
// Names a screen reader announces for controls that show a picture instead of words.

class QWidget;

namespace zraccess {

// The control is read out by its tooltip (as plain text), now and whenever the tooltip changes,
// so a picture-only button says what its tooltip says ("Lock", "Ascending").
void nameAfterToolTip(QWidget *control);

} // namespace zraccess

namespace zraccess {

// What a cell view shows, as a screen reader reads its row: the texts of its shown labels and
// fields and the names of its shown parts, in the order they were made, joined by commas.
// Buttons are left out: they act on the row, they do not tell about it.
QString shownText(const QWidget *view);

} // namespace zraccess
