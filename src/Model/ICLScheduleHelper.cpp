#include "Model/ICLScheduleHelper.h"

#include "Model/ZRDateUtilities.h"

#include <algorithm>
#include <limits>
#include <utility>

// All the work is on calendar days (QDate); results become local midnights at the end.

namespace {

bool isKnownType(int type)
{
    return type >= ICLSchedule::ListedWeekdays && type <= ICLSchedule::Yearly;
}

QDate dayOf(const QDateTime &date)
{
    return date.isValid() ? date.toLocalTime().date() : QDate();
}

QDateTime midnight(const QDate &date)
{
    return zrdate::localDateTime(date);
}

// Month `month` (carried into the year) of `year`, on the start's day of month or the month's
// last day when it is shorter.
QDate clampedToStartDay(int year, int month, const QDate &start)
{
    const QDate first = QDate(year, 1, 1).addMonths(month - 1);
    return QDate(first.year(), first.month(), std::min(start.day(), first.daysInMonth()));
}

// Listed weekdays as 1 Sunday to 7 Saturday; anything outside a week is not a weekday.
QList<int> listedWeekdays(const QList<int> &options)
{
    QList<int> days;
    for (int option : options)
        if (option >= 0 && option <= 6)
            days.append(option + 1);
    return days;
}

// Days from weekday `w` to the nearest listed weekday; `sameDay` is the distance used when a
// listed weekday is `w` itself. 7 when nothing is listed.
int daysToListedWeekday(int w, const QList<int> &weekdays, int sameDay)
{
    int best = 7;
    for (int listed : weekdays) {
        const int distance = listed > w ? listed - w : listed == w ? sameDay : listed + 7 - w;
        best = std::min(best, distance);
        if (best == 0)
            break;
    }
    return best;
}

QDate toWeekday(const QDate &date, int wanted)
{
    return date.addDays((wanted - zrdate::weekday(date) + 7) % 7);
}

QDate startingDay(const QDate &first, int type, const QDate &start, const QList<int> &options)
{
    switch (type) {
    case ICLSchedule::ListedWeekdays: {
        // The start itself is never its own first date: it counts a whole week on.
        const int sameDay = first == start ? 7 : 0;
        return first.addDays(daysToListedWeekday(zrdate::weekday(first), listedWeekdays(options), sameDay));
    }
    case ICLSchedule::Weekly:
    case ICLSchedule::EveryTwoWeeks: {
        const QList<int> weekdays = listedWeekdays(options);
        const int wanted = weekdays.isEmpty() ? zrdate::weekday(start) : weekdays.first();
        const QDate movedStart = toWeekday(start, wanted);
        const QDate movedFirst = toWeekday(first, wanted);
        if (first == start)
            return movedStart.addDays(type == ICLSchedule::Weekly ? 7 : 14);
        const qint64 days = movedStart.daysTo(movedFirst);
        if (type == ICLSchedule::Weekly || days % 14 == 0)
            return movedFirst;
        return movedFirst.addDays(7);
    }
    case ICLSchedule::Monthly: {
        const QDate candidate = clampedToStartDay(first.year(), first.month(), start);
        return candidate < first ? clampedToStartDay(first.year(), first.month() + 1, start) : candidate;
    }
    case ICLSchedule::Quarterly: {
        // The start plus a whole number of quarters: the last one in or before the first point's
        // month, or the one after when that falls before the first point.
        const int months = (first.year() - start.year()) * 12 + first.month() - start.month();
        int quarters = months < 0 ? 0 : months / 3;
        QDate candidate = clampedToStartDay(start.year(), start.month() + 3 * quarters, start);
        while (candidate < first) {
            ++quarters;
            candidate = clampedToStartDay(start.year(), start.month() + 3 * quarters, start);
        }
        return candidate;
    }
    case ICLSchedule::Yearly: {
        const QDate candidate = clampedToStartDay(first.year(), start.month(), start);
        return candidate < first ? clampedToStartDay(first.year() + 1, start.month(), start) : candidate;
    }
    default:
        return {};
    }
}

QDate nextDay(const QDate &date, int type, const QDate &start, const QList<int> &options)
{
    switch (type) {
    case ICLSchedule::ListedWeekdays:
        return date.addDays(daysToListedWeekday(zrdate::weekday(date), listedWeekdays(options), 7));
    case ICLSchedule::Weekly:
        return date.addDays(7);
    case ICLSchedule::EveryTwoWeeks:
        return date.addDays(14);
    case ICLSchedule::Monthly:
        return clampedToStartDay(date.year(), date.month() + 1, start);
    case ICLSchedule::Quarterly:
        return clampedToStartDay(date.year(), date.month() + 3, start);
    case ICLSchedule::Yearly:
        return clampedToStartDay(date.year() + 1, date.month(), start);
    default:
        return {};
    }
}

} // namespace

namespace {

// The first date of `schedule` inside [from, to], floored to its day, and the window's floored
// end; an invalid first date when the window holds none.
std::pair<QDateTime, QDateTime> firstInWindow(const ICLSchedule &schedule, const QDateTime &from, const QDateTime &to)
{
    if (!isKnownType(schedule.type) || !schedule.startDate.isValid() || !from.isValid() || !to.isValid()
        || from > to)
        return {};
    const QDateTime end = schedule.endDate.isValid() && schedule.endDate < to ? schedule.endDate : to;
    const QDateTime firstPoint = std::max(schedule.startDate, from);

    const QDateTime flooredEnd = zrdate::dateFloor(end);
    const QDateTime first = ICLScheduleHelper::findStartingDateForSchedule(
        zrdate::dateFloor(firstPoint), schedule.type, zrdate::dateFloor(schedule.startDate), flooredEnd,
        schedule.options);
    if (!first.isValid() || first > flooredEnd)
        return {};
    return {first, flooredEnd};
}

// Hands `visit` `firstDate` and each next date while it is not later than `endDate`, until
// `visit` says stop. Each date is a local midnight, which costs a time-zone lookup: a caller
// that needs only the first few stops early.
template<class Visit>
void visitScheduleDates(const QDateTime &firstDate, int scheduleType, const QDateTime &startDate,
                        const QDateTime &endDate, const QList<int> &scheduleOptions, Visit visit)
{
    QDate day = dayOf(firstDate);
    const QDate start = dayOf(startDate);
    if (!isKnownType(scheduleType) || !day.isValid() || !start.isValid() || !endDate.isValid())
        return;
    while (day.isValid()) {
        const QDateTime date = midnight(day);
        if (date > endDate || !visit(date))
            return;
        day = nextDay(day, scheduleType, start, scheduleOptions);
    }
}

} // namespace

QList<QDateTime> ICLScheduleHelper::generateScheduleDates(const ICLSchedule &schedule, const QDateTime &from,
                                                          const QDateTime &to)
{
    const auto [first, flooredEnd] = firstInWindow(schedule, from, to);
    if (!first.isValid())
        return {};
    return buildScheduleDates(first, schedule.type, schedule.startDate, flooredEnd, schedule.options);
}

QDateTime ICLScheduleHelper::firstScheduleDate(const ICLSchedule &schedule, const QDateTime &from,
                                               const QDateTime &to,
                                               const std::function<bool(const QDateTime &)> &accepts)
{
    const auto [first, flooredEnd] = firstInWindow(schedule, from, to);
    if (!first.isValid())
        return {};
    QDateTime found;
    visitScheduleDates(first, schedule.type, schedule.startDate, flooredEnd, schedule.options,
                       [&found, &accepts](const QDateTime &date) {
                           if (!accepts(date))
                               return true;
                           found = date;
                           return false;
                       });
    return found;
}

QDateTime ICLScheduleHelper::findStartingDateForSchedule(const QDateTime &firstPoint, int scheduleType,
                                                         const QDateTime &startDate, const QDateTime &,
                                                         const QList<int> &scheduleOptions)
{
    const QDate first = dayOf(firstPoint);
    const QDate start = dayOf(startDate);
    if (!isKnownType(scheduleType) || !first.isValid() || !start.isValid())
        return {};
    return midnight(startingDay(first, scheduleType, start, scheduleOptions));
}

QDateTime ICLScheduleHelper::findNextDate(const QDateTime &date, int scheduleType, const QDateTime &startDate,
                                          const QDateTime &, const QList<int> &scheduleOptions)
{
    const QDate day = dayOf(date);
    const QDate start = dayOf(startDate);
    if (!isKnownType(scheduleType) || !day.isValid() || !start.isValid())
        return {};
    return midnight(nextDay(day, scheduleType, start, scheduleOptions));
}

QList<QDateTime> ICLScheduleHelper::buildScheduleDates(const QDateTime &firstDate, int scheduleType,
                                                       const QDateTime &startDate, const QDateTime &endDate,
                                                       const QList<int> &scheduleOptions)
{
    QList<QDateTime> dates;
    visitScheduleDates(firstDate, scheduleType, startDate, endDate, scheduleOptions, [&dates](const QDateTime &date) {
        dates.append(date);
        return true;
    });
    return dates;
}
