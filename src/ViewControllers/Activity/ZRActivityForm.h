#pragma once
// The parts the event, journal and loan editors share: the form title, the error label that
// keeps its room while hidden, and the Cancel and Save row.

#include <QString>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace zractivityform {

QString localized(const char *text);
QLabel *makeTitle(QWidget *form);
QLabel *makeErrorLabel(QWidget *form);
// Adds Cancel and Save (the default button) at the end of `layout`.
void addButtons(QWidget *form, QBoxLayout *layout, QPushButton *&cancel, QPushButton *&save);
void showError(QLabel *errorLabel, const QString &text);

} // namespace zractivityform
