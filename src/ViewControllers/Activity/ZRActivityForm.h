#pragma once
// What the event, journal and loan editors share: the column with its title, the captioned grid,
// the date fields with their calendar buttons, the footer, and showing a message in the footer.

#include "Views/ZREditorFooter.h"

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace zractivityform {

// The form's fixed width and its column, the title on top.
struct Column
{
    QVBoxLayout *layout = nullptr;
    QLabel *title = nullptr;
};
Column makeColumn(QWidget *form, int width);

// The grid the captions and fields sit in (rows by zrAddFormRow); the fields take column 1,
// which stretches.
QGridLayout *makeGrid();
// The "…" button beside a date field that opens the calendar.
QToolButton *makeCalendarButton(QWidget *form, const char *name);

// Puts the grid in the column, then the footer below it.
ZREditorFooter finish(QWidget *form, QVBoxLayout *column, QGridLayout *grid);

} // namespace zractivityform
