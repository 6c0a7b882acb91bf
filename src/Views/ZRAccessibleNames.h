#pragma once
// Names a screen reader announces for controls that show no label of their own: a picture, a
// placeholder, small views drawn over a list's row.

class QLineEdit;
class QString;
class QWidget;

namespace zraccess {

// Shows `text` in the empty field and names the field by it for a screen reader: for a field
// whose only label is its placeholder ("Search", "Enter Your Password").
void setPlaceholder(QLineEdit *field, const QString &text);

// The control is read out by its tooltip (as plain text), now and whenever the tooltip changes,
// so a picture-only button says what its tooltip says ("Lock", "Ascending").
void nameAfterToolTip(QWidget *control);

// What a cell view shows, as a screen reader reads its row: the texts of its shown labels and
// fields, the names of its shown parts and the items of its lists (tag tokens), in the order they
// were made, joined by commas.
// Buttons are left out: they act on the row, they do not tell about it.
QString shownText(const QWidget *view);

} // namespace zraccess
