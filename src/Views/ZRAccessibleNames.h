#pragma once
// Names a screen reader announces for controls that show a picture instead of words.

class QWidget;

namespace zraccess {

// The control is read out by its tooltip (as plain text), now and whenever the tooltip changes,
// so a picture-only button says what its tooltip says ("Lock", "Ascending").
void nameAfterToolTip(QWidget *control);

} // namespace zraccess
