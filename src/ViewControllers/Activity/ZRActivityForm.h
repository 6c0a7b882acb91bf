#pragma once
// What the event, journal and loan editors share beyond the editor footer: the form title and
// showing a message in the footer's error label.

#include <QString>

class QLabel;
class QWidget;

namespace zractivityform {

QLabel *makeTitle(QWidget *form);
void showError(QLabel *errorLabel, const QString &text);

} // namespace zractivityform
