#include "Model/ZRM_ActivityRecords.h"

#include "Model/ICLScheduleHelper.h"
#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"

namespace {

enum RepeatPeriod { Monthly = 0, Yearly = 1, SixMonthly = 2, Quarterly = 3 };

int monthsBetween(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

} // namespace

QDateTime ZRM_Event::GetNextEventInstanceFromDate(const QDateTime &date, int repeatType, bool isRepeatable)
{
    if (!isRepeatable || !date.isValid())
        return date;

    const QDateTime now = ZRClock::now();
    const QDate today = now.toLocalTime().date();
    const QDateTime windowEnd = zrdate::dateWithYear(today.year() + 2, today.month(), today.day());

    ICLSchedule schedule;
    schedule.type = repeatType == Yearly      ? ICLSchedule::Yearly
                    : repeatType == Quarterly ? ICLSchedule::Quarterly
                                              : ICLSchedule::Monthly;
    schedule.startDate = date;
    schedule.endDate = windowEnd;
    // Only the first date that fits is worked out: each date is a local midnight, and the
    // dashboard, the Items screen and the hourly timer ask this of every event.
    if (repeatType == SixMonthly) {
        // Every six months counted from the event's own date: of the monthly dates from today on,
        // the first that is a whole number of half-years after it.
        const QDate start = date.toLocalTime().date();
        const QDateTime next = ICLScheduleHelper::firstScheduleDate(
            schedule, now, windowEnd,
            [&start](const QDateTime &candidate) { return monthsBetween(start, candidate.date()) % 6 == 0; });
        return next.isValid() ? next : date;
    }
    const QDateTime next = ICLScheduleHelper::firstScheduleDate(schedule, now, windowEnd,
                                                                [](const QDateTime &) { return true; });
    return next.isValid() ? next : date;
}

QDateTime ZRM_Event::GetNextEventInstance() const
{
    return GetNextEventInstanceFromDate(date, int(repeatPeriod.toInt()), repeats);
}

std::shared_ptr<ZRM_Event> ZRM_Event::deepCopy() const
{
    auto copy = std::make_shared<ZRM_Event>(*this);
    copy->nextDate = QDateTime();
    copy->acked = false;
    return copy;
}

bool ZRM_Event::hasScheduleChangedFromEvent(const ZRM_Event &other) const
{
    if (repeats != other.repeats || createNotification != other.createNotification
        || repeatPeriod.toInt() != other.repeatPeriod.toInt() || numRepeats.toInt() != other.numRepeats.toInt())
        return true;
    // An absent date never counts as the same date, not even as another absent one.
    return !date.isValid() || !other.date.isValid() || date != other.date;
}
