#pragma once
// Date helpers shared by the screens, reports, charts and recurrence rules. Dates are moments
// (QDateTime); parts are read in local time, and every step by days, weeks or months is calendar
// arithmetic, so a daylight-saving change never shifts a date off its day.

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace zrdate {

// Local times are converted by the C library, which, while TZ is unset, looks at the zone file
// on disk again at every conversion (a load converts thousands). Naming in TZ the zone file that
// `systemZone` leads to makes it read once, and every conversion stays exactly what it was. A TZ
// already set is left alone. Call at start-up, before any thread runs.
void keepLocalZoneLoaded(const QString &systemZone = QStringLiteral("/etc/localtime"));
// After keepLocalZoneLoaded took the system's zone: when the system's zone has changed since (the
// laptop taken to another zone), TZ names the new one, so "today" and the reminders' times are
// where the user is. Returns whether it changed. Main thread only.
bool followLocalZone();

// The locale's short date format with the year in four digits: a two-digit year reads the same
// for 1932 and 2032, or 1700 and 2100.
QString shortDateFormat(const QLocale &locale = QLocale());
// `date` in that format; empty for an invalid date.
QString shortDateText(const QDate &date, const QLocale &locale = QLocale());

// The one Gregorian calendar behind the bounds and the month stepping.
const QCalendar &gregorianCalendar();

// `time` on `date` in local time. A wall-clock time that a daylight-saving change skips moves
// forward by the size of the gap (02:30 becomes 03:30), as a calendar does.
QDateTime localDateTime(const QDate &date, const QTime &time = QTime(0, 0));

// Parts that run over are carried: month 13 of 2020 is January 2021, day 0 the last day of the
// month before, minute 60 the next hour.
QDateTime dateWithYear(int year, int month, int day);
QDateTime dateWithYear(int year, int month, int day, int hour, int minute);
QDateTime dateWithYear(int year, int month); // the first of the month

// Bounds: each a new date in local time; an invalid date gives an invalid one.
QDateTime dateFloor(const QDateTime &date);    // 00:00:00
QDateTime dateCeil(const QDateTime &date);     // 23:59:59
QDateTime startOfWeek(const QDateTime &date);  // the Sunday, 00:00:00
QDateTime endOfWeek(const QDateTime &date);    // the Saturday, 23:59:59
QDateTime startOfMonth(const QDateTime &date);
QDateTime endOfMonth(const QDateTime &date);
QDateTime startOfYear(const QDateTime &date);
QDateTime endOfYear(const QDateTime &date);

// Month steps keep the day of month where the target month has it, else its last day, and drop
// the time of day: 31 January + 1 month is 28 (29) February at 00:00.
QDateTime nextMonth(const QDateTime &date, int months = 1);
QDateTime previousMonth(const QDateTime &date, int months = 1);

// Day and week steps keep the wall-clock time.
QDateTime nextDay(const QDateTime &date);
QDateTime previousDay(const QDateTime &date);
QDateTime nextWeek(const QDateTime &date);
QDateTime previousWeek(const QDateTime &date);
QDateTime dateByAddingDays(const QDateTime &date, qint64 days);

// Both ends inclusive.
bool isBetweenDates(const QDateTime &date, const QDateTime &start, const QDateTime &end);
// Calendar months from `other`'s month to `date`'s month; 0 when `date`'s month is not later.
int monthsAfterDate(const QDateTime &date, const QDateTime &other);
// Whole calendar days from `other` to `date`, truncated toward zero (negative when earlier).
qint64 daysAfterDate(const QDateTime &date, const QDateTime &other);

// The name of `date`'s month standing alone, as a label, a column or a list shows it, not inside a
// date: Russian "март", not "марта" (of March); Catalan "març", not "de març". Empty for an
// invalid date.
QString monthLabel(const QDateTime &date, QLocale::FormatType format, const QLocale &locale = QLocale());

// Against ZRClock::now().
bool isInFuture(const QDateTime &date);
bool isInPast(const QDateTime &date);

// Parts in local time; 0 for an invalid date. weekday: 1 Sunday to 7 Saturday.
int year(const QDateTime &date);
int month(const QDateTime &date);
int day(const QDateTime &date);
int hour(const QDateTime &date);
int minute(const QDateTime &date);
int weekday(const QDate &date);
int weekday(const QDateTime &date);

} // namespace zrdate
