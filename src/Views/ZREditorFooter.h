#pragma once

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QObject;
class QPushButton;
class QString;
class QWidget;

// The foot of a record editor: a red plain-text message line, hidden until there is something to
// say, and Cancel / Save with Save the default button. The caller places them.
struct ZREditorFooter
{
    QLabel *errorLabel = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *saveButton = nullptr;

    // `messageLines` > 0 keeps room for that many lines while no message shows: a popover does
    // not grow when a message appears, so the buttons would be pushed out of it.
    static ZREditorFooter make(QWidget *owner, int messageLines = 0);

    // A row holding a stretch, Cancel and Save.
    QHBoxLayout *buttonRow() const;

    // The message line, then the button row, at the end of a column.
    void addBelow(QBoxLayout *column) const;

    // Shows `text` on an editor's message line.
    static void showMessage(QLabel *errorLabel, const QString &text);
    // Shows `text` about the input in `field` and puts the keyboard there; the message goes once
    // a line edit's text changes, or the field is switched off or hidden. The object returned
    // lives as long as the message is about the field: a caller whose field is no line edit
    // hides the message while it is there.
    static QObject *refuse(QLabel *errorLabel, const QString &text, QWidget *field);
};
