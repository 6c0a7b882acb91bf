#pragma once
// The day picker of the activity editors: a calendar in a popup window that a click outside
// closes, opened above the button that asks for it (below when the screen has no room there).
// It carries a free tag so one picker can serve two date fields, and reports the picked day.
//
// The date and time texts of those editors are written and read here too: the locale's short
// date with a four-digit year, and the locale's short time of day.

#include <QDate>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QLineEdit;

class ZRCalendarPopup : public QWidget
{
    Q_OBJECT

public:
    explicit ZRCalendarPopup(QWidget *parent);

    QCalendarWidget *calendar = nullptr;
    // Which field the picked day belongs to; the opener's choice.
    QString tag;

    // Shows `day` (today when invalid) as the shown month and the selected day, beside `anchor`.
    void showFor(const QDate &day, QWidget *anchor);

    // The picker of an editor with one date field: made under `owner` on first use into `popup`,
    // opened on the field's day beside `anchor`; the picked day is written into the field.
    static void openForField(QPointer<ZRCalendarPopup> &popup, QWidget *owner, QLineEdit *field, QWidget *anchor);

    // Texts of the date and time fields.
    static QString dateFormat();
    static QString timeFormat();
    static QString dateText(const QDate &day);
    static QString timeText(const QTime &time);
    // The field's text read back: the locale's short form, its long year form, or ISO
    // (2024-03-31), a day or month with or without its leading zero; blanks around it are
    // ignored. None for anything else, empty text included, and for a year the data file cannot
    // hold (before 1 or after 9999).
    static std::optional<QDate> readDate(const QString &text);
    // What a field says of a typed text readDate cannot read.
    static QString notADateMessage(const QString &text);
    // The locale's short time, or 24-hour "H:mm"; none for anything else.
    static std::optional<QTime> readTime(const QString &text);

Q_SIGNALS:
    // The user picked a day; the popup has closed.
    void datePicked(const QDate &day);

private:
    void picked(const QDate &day);
    // Moves the popup (at its size hint) above `anchor`, centred on it; below it when the screen
    // has no room above, and kept inside the screen sideways.
    void placeAbove(QWidget *anchor);
};
