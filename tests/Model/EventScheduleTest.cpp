// Schedules and the next date of repeating events; today-dependent rules in two time zones.

#include "Model/ICLScheduleHelper.h"
#include "Model/ZRClock.h"
#include "Model/ZRM_ActivityRecords.h"
#include "ZonedTest.h"

#include <gtest/gtest.h>

#include <memory>

using kavlo::test::localAt;

namespace {

// Checks how repeating dates are worked out, both as the next date of an event relative to today
// and as the list of dates a schedule yields in a window. The event tests pin the current time
// through ZRClock and then call ZRM_Event, so the clock must be set before each question that
// depends on today. The schedule tests pass their window explicitly and don't touch the clock.
// Inputs often carry a time of day while the expected dates are local midnights, which is why the
// tests are parameterised by time zone. The last test covers copying an event and deciding whether
// its schedule differs from another's.
class EventSchedule : public kavlo::test::ZonedTest
{
};
// TEST_P bodies run only for parameters that an instantiation supplies, so the tests below depend
// on this line.
KAVLO_INSTANTIATE_IN_TEST_ZONES(EventSchedule);

// The numbers matter, because they are passed to the event code as plain ints. Unqualified names
// in this file are these event periods; the kinds of a schedule are written with ICLSchedule:: in
// front.
enum Period { Monthly = 0, Yearly = 1, SixMonthly = 2, Quarterly = 3 };

// Each row pins today, then asks for the first occurrence on or after that day. Days are compared,
// not moments: an event of 15 March at 8:00 is still due on 15 March when it is already 18:00.
TEST_P(EventSchedule, NextDateOfARepeatingEvent)
{
    struct Case
    {
        const char *what;
        QDateTime eventDate;
        // An int rather than Period, so that a row can pass 7, a value the enum doesn't have.
        int period;
        QDateTime today;
        QDateTime expected;
    };
    // Occurrences are counted from the event's own date and clamped afresh in each month, not
    // stepped from the last clamped result. From 31 January, February gives the 29th, yet March
    // would be the 31st again and April the 30th. Likewise 29 February 2016 repeated yearly gives
    // 28 February 2017 but returns to the 29th in 2020.
    const Case cases[] = {
        {"monthly clamps to a shorter month", localAt(2016, 1, 31, 9, 0), Monthly, localAt(2016, 4, 10, 12, 0),
         localAt(2016, 4, 30)},
        {"the same day counts, late in the day", localAt(2016, 3, 15, 8, 0), Monthly, localAt(2016, 3, 15, 18, 0),
         localAt(2016, 3, 15)},
        {"monthly, day already passed", localAt(2016, 1, 10), Monthly, localAt(2016, 3, 11, 0, 5),
         localAt(2016, 4, 10)},
        {"yearly from 29 February", localAt(2016, 2, 29), Yearly, localAt(2016, 3, 1), localAt(2017, 2, 28)},
        {"yearly on the day, late in the day", localAt(2014, 6, 5, 9, 0), Yearly, localAt(2016, 6, 5, 21, 0),
         localAt(2016, 6, 5)},
        {"yearly back on 29 February in a leap year", localAt(2016, 2, 29), Yearly, localAt(2019, 3, 1),
         localAt(2020, 2, 29)},
        {"quarterly", localAt(2015, 1, 15), Quarterly, localAt(2016, 3, 10), localAt(2016, 4, 15)},
        {"quarterly from an older start", localAt(2014, 3, 5), Quarterly, localAt(2016, 3, 20), localAt(2016, 6, 5)},
        {"quarterly on the day", localAt(2014, 3, 5), Quarterly, localAt(2016, 6, 5, 23, 0), localAt(2016, 6, 5)},
        // Every six months counts from the event's own date, not from today.
        {"six-monthly, first half", localAt(2016, 1, 15), SixMonthly, localAt(2016, 2, 1), localAt(2016, 7, 15)},
        {"six-monthly, a month later", localAt(2016, 1, 15), SixMonthly, localAt(2016, 3, 1), localAt(2016, 7, 15)},
        {"six-monthly, on the day", localAt(2016, 1, 15), SixMonthly, localAt(2016, 7, 15, 20, 0),
         localAt(2016, 7, 15)},
        {"six-monthly, just passed", localAt(2016, 1, 15), SixMonthly, localAt(2016, 7, 16), localAt(2017, 1, 15)},
        {"six-monthly clamps to February", localAt(2015, 8, 31), SixMonthly, localAt(2016, 1, 10),
         localAt(2016, 2, 29)},
        {"six-monthly, event ahead", localAt(2016, 5, 20, 10, 0), SixMonthly, localAt(2016, 3, 1),
         localAt(2016, 5, 20)},
        {"monthly, event ahead, time dropped", localAt(2016, 5, 20, 10, 0), Monthly, localAt(2016, 3, 1),
         localAt(2016, 5, 20)},
        {"unknown period repeats monthly", localAt(2016, 1, 31), 7, localAt(2016, 2, 10), localAt(2016, 2, 29)},
        // Past the two-year window: the event keeps its own date and time.
        {"three years ahead", localAt(2019, 5, 5, 14, 30), Monthly, localAt(2016, 3, 1), localAt(2019, 5, 5, 14, 30)},
        {"six-monthly, first occurrence beyond the window", localAt(2018, 2, 20), SixMonthly,
         localAt(2016, 3, 1), localAt(2018, 2, 20)},
        // Across the spring change of both zones, still a midnight.
        {"monthly across daylight saving", localAt(2021, 1, 29, 7, 0), Monthly, localAt(2021, 3, 2),
         localAt(2021, 3, 29)},
        // The autumn changes: Berlin on 25 October 2026, New York on 1 November 2026.
        {"monthly onto Berlin's autumn change", localAt(2026, 9, 25, 7, 0), Monthly, localAt(2026, 10, 24, 23, 30),
         localAt(2026, 10, 25)},
        {"monthly onto New York's autumn change", localAt(2026, 8, 1, 7, 0), Monthly, localAt(2026, 10, 31, 12, 0),
         localAt(2026, 11, 1)},
        // Over the year's end.
        {"monthly on the last day of the year", localAt(2015, 10, 31), Monthly, localAt(2016, 12, 31, 23, 59),
         localAt(2016, 12, 31)},
        {"monthly just after New Year", localAt(2015, 12, 31), Monthly, localAt(2017, 1, 1), localAt(2017, 1, 31)},
        {"quarterly into the next February", localAt(2015, 11, 30), Quarterly, localAt(2016, 12, 1),
         localAt(2017, 2, 28)},
        {"yearly on 31 December, a day late", localAt(2010, 12, 31), Yearly, localAt(2017, 1, 1, 0, 30),
         localAt(2017, 12, 31)},
        // Dated a century back: hundreds of occurrences passed, the next one still exact.
        {"monthly from 1900", localAt(1900, 1, 31, 9, 0), Monthly, localAt(2016, 4, 10, 12, 0), localAt(2016, 4, 30)},
        {"quarterly from 1900", localAt(1900, 2, 28), Quarterly, localAt(2016, 3, 1), localAt(2016, 5, 28)},
        {"six-monthly from 1900", localAt(1900, 8, 31), SixMonthly, localAt(2016, 3, 1), localAt(2016, 8, 31)},
        {"yearly from 29 February 1904", localAt(1904, 2, 29), Yearly, localAt(2028, 2, 29, 10, 0),
         localAt(2028, 2, 29)},
    };
    for (const Case &c : cases) {
        // Adds the row's name to a failure, since a failed EXPECT lets the loop run on.
        SCOPED_TRACE(c.what);
        // The call below takes no argument for today, so the pinned clock is its only source for
        // it.
        ZRClock::setNow(c.today);
        const QDateTime next = ZRM_Event::GetNextEventInstanceFromDate(c.eventDate, c.period, true);
        EXPECT_EQ(next, c.expected) << next.toString(Qt::ISODate).toStdString();
    }
}

// The three values of today lie before, after and long after the event. Without repetition none of
// them moves the date, and its 14:00 is kept instead of being cut to midnight.
TEST_P(EventSchedule, EventsThatDoNotRepeatOrHaveNoDateKeepTheirDate)
{
    const QDateTime date = localAt(2010, 6, 30, 14, 0);
    for (const QDateTime &today : {localAt(2010, 1, 1), localAt(2016, 3, 1), localAt(2030, 12, 31)}) {
        ZRClock::setNow(today);
        EXPECT_EQ(ZRM_Event::GetNextEventInstanceFromDate(date, Monthly, false), date);
    }
    // An absent date stays invalid even when the event is marked as repeating.
    EXPECT_FALSE(ZRM_Event::GetNextEventInstanceFromDate(QDateTime(), Monthly, true).isValid());

    // The member form takes the date, the repeat flag and the period from the event itself, so the
    // test changes one field at a time under a fixed today.
    ZRM_Event event;
    event.date = localAt(2016, 1, 31);
    event.repeats = true;
    ZRClock::setNow(localAt(2016, 4, 10));
    EXPECT_EQ(event.GetNextEventInstance(), localAt(2016, 4, 30)) << "an absent period is monthly";
    event.repeatPeriod = int(Quarterly);
    // Three months from 31 January is 30 April, the same day the monthly count reaches here. The
    // yearly check that follows is the one where the period changes the answer.
    EXPECT_EQ(event.GetNextEventInstance(), localAt(2016, 4, 30));
    event.repeatPeriod = int(Yearly);
    EXPECT_EQ(event.GetNextEventInstance(), localAt(2017, 1, 31));
    event.repeats = false;
    EXPECT_EQ(event.GetNextEventInstance(), event.date);
}

// Takes the first dates of a 120-day window. The schedule must yield at least count dates in it,
// because QList::first(n) requires n to be no larger than the list; an expected empty result has
// to be checked on generateScheduleDates directly.
QList<QDateTime> firstDates(const ICLSchedule &schedule, const QDateTime &from, qsizetype count)
{
    return ICLScheduleHelper::generateScheduleDates(schedule, from, from.addDays(120)).first(count);
}

TEST_P(EventSchedule, WeekdaySchedules)
{
    const QDateTime monday = localAt(2021, 3, 1, 9, 30);
    // An empty end date leaves the schedule open, and an empty weekday list makes it follow the
    // weekday of its start, here a Monday.
    ICLSchedule weekly{ICLSchedule::Weekly, monday, {}, {}};
    // The start is never its own first date.
    EXPECT_EQ(firstDates(weekly, monday, 3),
              (QList<QDateTime>{localAt(2021, 3, 8), localAt(2021, 3, 15), localAt(2021, 3, 22)}));
    EXPECT_EQ(firstDates(weekly, localAt(2021, 3, 3), 2), (QList<QDateTime>{localAt(2021, 3, 8), localAt(2021, 3, 15)}));

    // Weekdays are numbered from Monday as 1, so 5 is Friday. The listed day replaces the start's
    // Monday: from Tuesday 9 March the first date is Friday the 12th.
    ICLSchedule onFridays{ICLSchedule::Weekly, monday, {}, {5}};
    EXPECT_EQ(firstDates(onFridays, localAt(2021, 3, 9), 2),
              (QList<QDateTime>{localAt(2021, 3, 12), localAt(2021, 3, 19)}));

    // The two-week rhythm is anchored to the start, wherever the window opens. From 1 March the
    // dates are 15 March, 29 March and 12 April, so a window from 16 March begins with the 29th,
    // not with the 22nd or the 30th.
    ICLSchedule fortnightly{ICLSchedule::EveryTwoWeeks, monday, {}, {}};
    EXPECT_EQ(firstDates(fortnightly, monday, 2), (QList<QDateTime>{localAt(2021, 3, 15), localAt(2021, 3, 29)}));
    EXPECT_EQ(firstDates(fortnightly, localAt(2021, 3, 9), 1).first(), localAt(2021, 3, 15));
    EXPECT_EQ(firstDates(fortnightly, localAt(2021, 3, 16), 2),
              (QList<QDateTime>{localAt(2021, 3, 29), localAt(2021, 4, 12)}));

    ICLSchedule mondaysAndWednesdays{ICLSchedule::ListedWeekdays, localAt(2021, 2, 22), {}, {1, 3}};
    EXPECT_EQ(firstDates(mondaysAndWednesdays, localAt(2021, 3, 2), 4),
              (QList<QDateTime>{localAt(2021, 3, 3), localAt(2021, 3, 8), localAt(2021, 3, 10), localAt(2021, 3, 15)}));
    // From the start itself (a Monday): that Wednesday comes first, the Monday a week on.
    EXPECT_EQ(firstDates(mondaysAndWednesdays, localAt(2021, 2, 22), 2),
              (QList<QDateTime>{localAt(2021, 2, 24), localAt(2021, 3, 1)}));
    // From a listed weekday that is not the start: that very day.
    EXPECT_EQ(firstDates(mondaysAndWednesdays, localAt(2021, 3, 1), 1).first(), localAt(2021, 3, 1));
    // Nothing listed: weekly from the first point.
    ICLSchedule noDays{ICLSchedule::ListedWeekdays, localAt(2021, 2, 22), {}, {}};
    // The dates step by seven days from the window's opening, not from the schedule's start:
    // Tuesday 2 March gives Tuesdays the 9th and 16th, although the start is a Monday. The opening
    // day itself is left out.
    EXPECT_EQ(firstDates(noDays, localAt(2021, 3, 2), 2), (QList<QDateTime>{localAt(2021, 3, 9), localAt(2021, 3, 16)}));
}

TEST_P(EventSchedule, WindowsEndsAndBadSchedules)
{
    const QDateTime start = localAt(2016, 1, 31, 10, 0);
    ICLSchedule monthly{ICLSchedule::Monthly, start, {}, {}};
    // Unlike the weekday kinds, a monthly schedule does include its start day when the window
    // covers it. The window's last day is included too, here the clamped 30 April.
    EXPECT_EQ(ICLScheduleHelper::generateScheduleDates(monthly, localAt(2016, 1, 1), localAt(2016, 4, 30)),
              (QList<QDateTime>{localAt(2016, 1, 31), localAt(2016, 2, 29), localAt(2016, 3, 31), localAt(2016, 4, 30)}));

    // The schedule's own end cuts the window short; an end on a date's day still includes it.
    monthly.endDate = localAt(2016, 3, 31, 8, 0);
    EXPECT_EQ(ICLScheduleHelper::generateScheduleDates(monthly, localAt(2016, 2, 1), localAt(2016, 12, 31)),
              (QList<QDateTime>{localAt(2016, 2, 29), localAt(2016, 3, 31)}));
    EXPECT_TRUE(ICLScheduleHelper::generateScheduleDates(monthly, localAt(2016, 4, 1), localAt(2016, 12, 31)).isEmpty());
    // An end before the start leaves nothing, whatever the kind.
    for (int type = ICLSchedule::ListedWeekdays; type <= ICLSchedule::Yearly; ++type) {
        // The window spans both the end and the start, so only the end date can make the result
        // empty. The loop relies on the kinds from ListedWeekdays to Yearly having consecutive
        // values.
        const ICLSchedule ended{type, start, localAt(2015, 12, 31), {1, 3}};
        EXPECT_TRUE(ICLScheduleHelper::generateScheduleDates(ended, localAt(2015, 1, 1), localAt(2017, 1, 1)).isEmpty())
            << "type " << type;
    }
    // Several weekdays up to an end on a listed day, which is kept.
    const ICLSchedule weekdaysToAnEnd{ICLSchedule::ListedWeekdays, localAt(2021, 3, 1), localAt(2021, 3, 10, 6, 0),
                                      {1, 3, 5}};
    // The window opens a month early, yet the start, Monday 1 March, is missing from the result.
    // Wednesday the 10th stays in although the end falls at 6:00 that day.
    EXPECT_EQ(ICLScheduleHelper::generateScheduleDates(weekdaysToAnEnd, localAt(2021, 2, 1), localAt(2021, 12, 31)),
              (QList<QDateTime>{localAt(2021, 3, 3), localAt(2021, 3, 5), localAt(2021, 3, 8), localAt(2021, 3, 10)}));

    const ICLSchedule yearly{ICLSchedule::Yearly, localAt(2016, 2, 29), {}, {}};
    EXPECT_EQ(ICLScheduleHelper::generateScheduleDates(yearly, localAt(2016, 3, 1), localAt(2020, 3, 1)),
              (QList<QDateTime>{localAt(2017, 2, 28), localAt(2018, 2, 28), localAt(2019, 2, 28), localAt(2020, 2, 29)}));

    const QDateTime from = localAt(2016, 1, 1), to = localAt(2017, 1, 1);
    EXPECT_TRUE(ICLScheduleHelper::generateScheduleDates({ICLSchedule::None, start, {}, {}}, from, to).isEmpty());
    // An unknown kind yields no dates, whereas an unknown event period falls back to monthly.
    EXPECT_TRUE(ICLScheduleHelper::generateScheduleDates({9, start, {}, {}}, from, to).isEmpty());
    EXPECT_TRUE(ICLScheduleHelper::generateScheduleDates({ICLSchedule::Monthly, start, {}, {}}, to, from).isEmpty());
    EXPECT_TRUE(ICLScheduleHelper::generateScheduleDates({ICLSchedule::Monthly, {}, {}, {}}, from, to).isEmpty());
}

// The next date of an event needs only the first fitting date of its window: later dates, each a
// local midnight to work out, are never asked for (the dashboard orders thousands of events).
TEST_P(EventSchedule, FirstScheduleDateStopsAtTheFirstAcceptedDate)
{
    const ICLSchedule monthly{ICLSchedule::Monthly, localAt(2016, 1, 31, 10, 0), {}, {}};
    const QDateTime from = localAt(2016, 3, 10), to = localAt(2018, 3, 10);
    const QList<QDateTime> window = ICLScheduleHelper::generateScheduleDates(monthly, from, to);
    // Month ends from 31 March 2016 to 28 February 2018 make 24 dates. This is an ASSERT because
    // the rows below index the window up to 23.
    ASSERT_EQ(window.size(), 24);
    struct Case
    {
        const char *what;
        int acceptedAt;     // the index in the window of the first date taken; -1 none
        // One more than the accepted index, since the accepted date is asked about as well.
        int expectedAsks;
    };
    const Case cases[] = {
        {"the first date", 0, 1},
        {"the fourth date", 3, 4},
        {"the window's last date", 23, 24},
        {"none: every date is asked", -1, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int asks = 0;
        // Counts each question and accepts only the date at the row's index. The sign is tested
        // first, so that -1 never reaches at().
        const QDateTime found = ICLScheduleHelper::firstScheduleDate(monthly, from, to, [&](const QDateTime &date) {
            ++asks;
            return c.acceptedAt >= 0 && date == window.at(c.acceptedAt);
        });
        EXPECT_EQ(found, c.acceptedAt >= 0 ? window.at(c.acceptedAt) : QDateTime());
        EXPECT_EQ(asks, c.expectedAsks);
    }
    // A window that holds no date asks nothing.
    int asks = 0;
    // The window is reversed. The predicate would accept the first date offered, as ++asks is
    // non-zero, so a single question would show up both in the result and in the count.
    EXPECT_FALSE(ICLScheduleHelper::firstScheduleDate(monthly, to, from, [&](const QDateTime &) { return ++asks; }).isValid());
    EXPECT_EQ(asks, 0);
}

TEST_P(EventSchedule, DeepCopyAndScheduleChanges)
{
    ZRM_Event event;
    event.ID = "E1";
    event.itemID = "I1";
    event.name = "Service";
    event.desc = "Boiler";
    event.date = localAt(2016, 1, 15, 9, 0);
    event.nextDate = localAt(2016, 2, 15);
    event.repeats = true;
    event.acked = true;
    event.repeatPeriod = 3;
    event.numRepeats = 2;
    event.repeatDefID = "E1";
    event.createNotification = true;

    const ZRM_EventPtr copy = event.deepCopy();
    // A copy keeps the identifiers and the repeat settings but starts without a next date and
    // unacknowledged. Both fields were set above so that the reset is visible.
    ZRM_Event expected = event;
    expected.nextDate = QDateTime();
    expected.acked = false;
    EXPECT_EQ(*copy, expected);
    EXPECT_FALSE(event.hasScheduleChangedFromEvent(*copy));

    struct Change
    {
        const char *what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*apply)(ZRM_Event &);
        bool changed;
    };
    // Only the fields that determine the dates or the reminder count as a change, and a date
    // differs even by 60 seconds. Periods are compared as numbers, so 3.0 equals 3.
    const Change changes[] = {
        {"repeats", [](ZRM_Event &e) { e.repeats = false; }, true},
        {"reminder", [](ZRM_Event &e) { e.createNotification = false; }, true},
        {"period", [](ZRM_Event &e) { e.repeatPeriod = 1; }, true},
        {"count", [](ZRM_Event &e) { e.numRepeats = 5; }, true},
        {"date", [](ZRM_Event &e) { e.date = e.date.addSecs(60); }, true},
        {"absent date", [](ZRM_Event &e) { e.date = QDateTime(); }, true},
        {"period as a real", [](ZRM_Event &e) { e.repeatPeriod = 3.0; }, false},
        {"name and text", [](ZRM_Event &e) { e.name = "Other", e.desc = "Other"; }, false},
        {"next date and ack", [](ZRM_Event &e) { e.nextDate = QDateTime(), e.acked = false; }, false},
    };
    for (const Change &change : changes) {
        // A fresh copy for each row keeps the changes from adding up.
        ZRM_Event other = event;
        change.apply(other);
        EXPECT_EQ(event.hasScheduleChangedFromEvent(other), change.changed) << change.what;
        // The answer must be the same whichever event is asked.
        EXPECT_EQ(other.hasScheduleChangedFromEvent(event), change.changed) << change.what;
    }

    // Absent numbers count as 0; two absent dates are never the same.
    ZRM_Event blank, zeroes;
    zeroes.repeatPeriod = 0;
    zeroes.numRepeats = 0;
    // Both need a real date here, or the missing dates alone would count as a change and hide the
    // comparison of absent numbers with 0.
    blank.date = zeroes.date = event.date;
    EXPECT_FALSE(blank.hasScheduleChangedFromEvent(zeroes));
    blank.date = zeroes.date = QDateTime();
    EXPECT_TRUE(blank.hasScheduleChangedFromEvent(zeroes));
}

} // namespace
