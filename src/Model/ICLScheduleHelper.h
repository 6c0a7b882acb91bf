#pragma once
// Lists the dates of a repeating schedule inside a window of time. Events use the monthly,
// quarterly and yearly kinds; the weekday kinds complete the set.

#include <QDateTime>
#include <QList>

#include <functional>

struct ICLSchedule
{
    enum Type {
        None = 0,
        ListedWeekdays = 1,
        Weekly = 2,
        EveryTwoWeeks = 3,
        Monthly = 4,
        Quarterly = 5,
        Yearly = 6,
    };

    int type = None;
    QDateTime startDate;  // the first date of the series
    QDateTime endDate;    // invalid: no end
    QList<int> options;   // weekdays, 0 Sunday to 6 Saturday (the weekday kinds only)
};

class ICLScheduleHelper
{
public:
    // The schedule's dates inside [from, to], ascending, each a local midnight.
    static QList<QDateTime> generateScheduleDates(const ICLSchedule &schedule, const QDateTime &from,
                                                  const QDateTime &to);

    // The first of those dates that `accepts` takes, or none; no later date is worked out.
    static QDateTime firstScheduleDate(const ICLSchedule &schedule, const QDateTime &from, const QDateTime &to,
                                       const std::function<bool(const QDateTime &)> &accepts);

    // The first date of the series on or after `firstPoint` (see the kinds in the .cpp).
    static QDateTime findStartingDateForSchedule(const QDateTime &firstPoint, int scheduleType,
                                                 const QDateTime &startDate, const QDateTime &endDate,
                                                 const QList<int> &scheduleOptions);
    // The date of the series that follows `date`.
    static QDateTime findNextDate(const QDateTime &date, int scheduleType, const QDateTime &startDate,
                                  const QDateTime &endDate, const QList<int> &scheduleOptions);
    // `firstDate` and each next date while it is not later than `endDate`.
    static QList<QDateTime> buildScheduleDates(const QDateTime &firstDate, int scheduleType,
                                               const QDateTime &startDate, const QDateTime &endDate,
                                               const QList<int> &scheduleOptions);
};
