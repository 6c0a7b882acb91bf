#include "Model/ZRDateUtilities.h"

#include "Model/ZRClock.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <ctime>
#include <limits>

namespace zrdate {

namespace {

QDate localDate(const QDateTime &date)
{
    return date.toLocalTime().date();
}

// The system zone keepLocalZoneLoaded took TZ from, and the TZ it set; empty while TZ is the user's.
QString g_systemZone;
QByteArray g_zoneSetting;

// The file the system's zone link leads to, read with the C library's own file syntax; the link
// itself when it leads nowhere. The name changes when the system's zone does, which is what makes
// the C library read the new file.
QByteArray zoneSettingFor(const QString &systemZone)
{
    const QString file = QFileInfo(systemZone).canonicalFilePath();
    return ':' + QFile::encodeName(file.isEmpty() ? systemZone : file);
}

// A date with its month moved by `months` and its day kept where that month has it.
QDate clampedMonthStep(const QDate &date, int months)
{
    // Whole years first: QDate::addMonths counts its months in an int, which a count near the
    // int's end would run past. A year beyond what a date holds gives no date.
    const qint64 year = qint64(date.year()) + months / 12;
    if (year < std::numeric_limits<int>::min() / 2 || year > std::numeric_limits<int>::max() / 2)
        return QDate();
    const QDate first = QDate(date.year(), date.month(), 1).addYears(months / 12).addMonths(months % 12);
    return QDate(first.year(), first.month(), std::min(date.day(), first.daysInMonth()));
}

// The day's last second: the one before the next day starts. Where the clocks go back at
// midnight (Santiago, Beirut) the day's last hour comes twice, and 23:59:59 read as a wall-clock
// time is its first pass, an hour early.
QDateTime lastSecondOf(const QDate &day)
{
    const QDateTime beforeNextDay = localDateTime(day.addDays(1)).addSecs(-1);
    if (beforeNextDay.isValid() && beforeNextDay.toLocalTime().date() == day)
        return beforeNextDay;
    return localDateTime(day, QTime(23, 59, 59));
}

} // namespace

QString shortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString shortDateText(const QDate &date, const QLocale &locale)
{
    return date.isValid() ? locale.toString(date, shortDateFormat(locale)) : QString();
}

const QCalendar &gregorianCalendar()
{
    static const QCalendar calendar(QCalendar::System::Gregorian);
    return calendar;
}

void keepLocalZoneLoaded(const QString &systemZone)
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    g_systemZone = systemZone;
    g_zoneSetting = zoneSettingFor(systemZone);
    qputenv("TZ", g_zoneSetting);
    tzset();
}

bool followLocalZone()
{
    // Only a TZ of our own making: one the user set stays.
    if (g_systemZone.isEmpty() || qgetenv("TZ") != g_zoneSetting)
        return false;
    const QByteArray setting = zoneSettingFor(g_systemZone);
    if (setting == g_zoneSetting)
        return false;
    g_zoneSetting = setting;
    // TZ is there already: its value is replaced, the environment is not grown, so a thread
    // reading it meanwhile reads the old or the new value.
    qputenv("TZ", setting);
    tzset();
    return true;
}

QDateTime localDateTime(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    QDateTime result(date, time, Qt::LocalTime);
    if (result.isValid())
        return result;
    // In a daylight-saving gap: read the wall-clock time with the offset in force before the gap.
    const int offsetBefore = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
}

QDateTime dateWithYear(int year, int month, int day)
{
    return dateWithYear(year, month, day, 0, 0);
}

QDateTime dateWithYear(int year, int month, int day, int hour, int minute)
{
    // Carry every part that runs over into the next larger one.
    const qint64 totalMinutes = qint64(hour) * 60 + minute;
    qint64 dayCarry = totalMinutes / 1440;
    qint64 minuteOfDay = totalMinutes % 1440;
    if (minuteOfDay < 0) {
        minuteOfDay += 1440;
        --dayCarry;
    }
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(qint64(day) - 1 + dayCarry);
    return localDateTime(date, QTime(int(minuteOfDay / 60), int(minuteOfDay % 60)));
}

QDateTime dateWithYear(int year, int month)
{
    return dateWithYear(year, month, 1);
}

QDateTime dateFloor(const QDateTime &date)
{
    return date.isValid() ? localDateTime(localDate(date)) : QDateTime();
}

QDateTime dateCeil(const QDateTime &date)
{
    return date.isValid() ? lastSecondOf(localDate(date)) : QDateTime();
}

QDateTime startOfWeek(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = localDate(date);
    return localDateTime(d.addDays(1 - weekday(d)));
}

QDateTime endOfWeek(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = localDate(date);
    return lastSecondOf(d.addDays(7 - weekday(d)));
}

QDateTime startOfMonth(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = localDate(date);
    return localDateTime(QDate(d.year(), d.month(), 1));
}

QDateTime endOfMonth(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = localDate(date);
    return lastSecondOf(QDate(d.year(), d.month(), d.daysInMonth()));
}

QDateTime startOfYear(const QDateTime &date)
{
    return date.isValid() ? localDateTime(QDate(localDate(date).year(), 1, 1)) : QDateTime();
}

QDateTime endOfYear(const QDateTime &date)
{
    return date.isValid() ? lastSecondOf(QDate(localDate(date).year(), 12, 31)) : QDateTime();
}

QDateTime nextMonth(const QDateTime &date, int months)
{
    return date.isValid() ? localDateTime(clampedMonthStep(localDate(date), months)) : QDateTime();
}

QDateTime previousMonth(const QDateTime &date, int months)
{
    return nextMonth(date, -months);
}

QDateTime nextDay(const QDateTime &date)
{
    return dateByAddingDays(date, 1);
}

QDateTime previousDay(const QDateTime &date)
{
    return dateByAddingDays(date, -1);
}

QDateTime nextWeek(const QDateTime &date)
{
    return dateByAddingDays(date, 7);
}

QDateTime previousWeek(const QDateTime &date)
{
    return dateByAddingDays(date, -7);
}

QDateTime dateByAddingDays(const QDateTime &date, qint64 days)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    // Same wall-clock time on the target day: a fixed 86400 s would drift an hour across a change.
    return localDateTime(local.date().addDays(days), local.time());
}

bool isBetweenDates(const QDateTime &date, const QDateTime &start, const QDateTime &end)
{
    return date.isValid() && start.isValid() && end.isValid() && !(date < start) && !(date > end);
}

int monthsAfterDate(const QDateTime &date, const QDateTime &other)
{
    if (!date.isValid() || !other.isValid())
        return 0;
    const int y0 = year(other), m0 = month(other);
    const int y1 = year(date), m1 = month(date);
    if (y0 > y1)
        return 0;
    if (y0 == y1)
        return m1 > m0 ? m1 - m0 : 0;
    return 12 * (y1 - y0) + m1 - m0;
}

qint64 daysAfterDate(const QDateTime &date, const QDateTime &other)
{
    if (!date.isValid() || !other.isValid())
        return 0;
    const QDateTime from = other.toLocalTime();
    const QDateTime to = date.toLocalTime();
    qint64 days = from.date().daysTo(to.date());
    // A day counts only once it has fully passed at the same wall-clock time.
    if (days > 0 && dateByAddingDays(from, days) > to)
        --days;
    else if (days < 0 && dateByAddingDays(from, days) < to)
        ++days;
    return days;
}

QString monthLabel(const QDateTime &date, QLocale::FormatType format, const QLocale &locale)
{
    return date.isValid() ? locale.standaloneMonthName(month(date), format) : QString();
}

bool isInFuture(const QDateTime &date)
{
    return date.isValid() && date > ZRClock::now();
}

bool isInPast(const QDateTime &date)
{
    return date.isValid() && date < ZRClock::now();
}

int year(const QDateTime &date)
{
    return date.isValid() ? localDate(date).year() : 0;
}

int month(const QDateTime &date)
{
    return date.isValid() ? localDate(date).month() : 0;
}

int day(const QDateTime &date)
{
    return date.isValid() ? localDate(date).day() : 0;
}

int hour(const QDateTime &date)
{
    return date.isValid() ? date.toLocalTime().time().hour() : 0;
}

int minute(const QDateTime &date)
{
    return date.isValid() ? date.toLocalTime().time().minute() : 0;
}

int weekday(const QDate &date)
{
    // Qt counts Monday 1 to Sunday 7.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

int weekday(const QDateTime &date)
{
    return date.isValid() ? weekday(localDate(date)) : 0;
}

} // namespace zrdate
