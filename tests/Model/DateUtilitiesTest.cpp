// Date helpers: building dates, bounds, month steps, counts; run in two time zones.

#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRJsonMapping.h"
#include "ZonedTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using kavlo::test::localAt;
using kavlo::test::LocalZone;
using kavlo::test::SystemZoneFile;

namespace {

class DateUtilities : public kavlo::test::ZonedTest
{
};
KAVLO_INSTANTIATE_IN_TEST_ZONES(DateUtilities);

// A month shown on its own takes the name a month has alone, not the one it has inside a date:
// "марта 2027" and "de març" read "of March".
TEST(MonthLabel, IsTheNameOfTheMonthStandingAlone)
{
    const QDateTime march = zrdate::dateWithYear(2027, 3, 1);
    const struct
    {
        QLocale locale;
        QLocale::FormatType format;
        const char *expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::ShortFormat, "Mar"},
        {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::LongFormat, "March"},
        {QLocale(QLocale::Russian, QLocale::Russia), QLocale::LongFormat, "март"},
        {QLocale(QLocale::Polish, QLocale::Poland), QLocale::LongFormat, "marzec"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), QLocale::LongFormat, "březen"},
        {QLocale(QLocale::Catalan, QLocale::Spain), QLocale::LongFormat, "març"},
        {QLocale(QLocale::Catalan, QLocale::Spain), QLocale::ShortFormat, "març"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrdate::monthLabel(march, c.format, c.locale), QString::fromUtf8(c.expected))
            << c.locale.name().toStdString();
    EXPECT_TRUE(zrdate::monthLabel(QDateTime(), QLocale::LongFormat).isEmpty());
}

TEST_P(DateUtilities, MonthStepsClampTheDayAndDropTheTime)
{
    struct Case
    {
        QDateTime from;
        int months;
        QDateTime expected;
    };
    const Case cases[] = {
        {localAt(2021, 1, 31), 1, localAt(2021, 2, 28)},
        {localAt(2024, 1, 31), 1, localAt(2024, 2, 29)},
        {localAt(2024, 2, 29), 12, localAt(2025, 2, 28)},
        {localAt(2020, 12, 15), 2, localAt(2021, 2, 15)},
        {localAt(2020, 11, 15), 3, localAt(2021, 2, 15)},
        {localAt(2021, 5, 10, 14, 30), 1, localAt(2021, 6, 10)},
        {localAt(2021, 3, 31, 23, 59), 0, localAt(2021, 3, 31)},
        // Across the March daylight-saving change of either zone.
        {localAt(2021, 2, 28, 0, 30), 1, localAt(2021, 3, 28)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.months));
        EXPECT_EQ(zrdate::nextMonth(c.from, c.months), c.expected);
    }

    EXPECT_EQ(zrdate::previousMonth(localAt(2021, 3, 30, 9, 0)), localAt(2021, 2, 28));
    EXPECT_EQ(zrdate::previousMonth(localAt(2024, 3, 30)), localAt(2024, 2, 29));
    EXPECT_EQ(zrdate::previousMonth(localAt(2021, 1, 15), 13), localAt(2019, 12, 15));
    EXPECT_FALSE(zrdate::nextMonth(QDateTime(), 1).isValid());
}

// A count of months near the int's end (a term read from a file) steps as far as it says, or
// gives no date, but never wraps round into the far past.
TEST_P(DateUtilities, MonthStepsNearTheIntsEndDoNotWrap)
{
    const int most = std::numeric_limits<int>::max(); // 178,956,970 years and 7 months
    const QDateTime forward = zrdate::nextMonth(localAt(2021, 3, 31), most);
    if (forward.isValid()) {
        EXPECT_EQ(forward.toLocalTime().date(), QDate(2021 + 178956970, 10, 31));
    }
    const QDateTime back = zrdate::previousMonth(localAt(2021, 3, 31), most);
    if (back.isValid()) {
        EXPECT_EQ(back.toLocalTime().date(), QDate(2021 - 178956970 - 2, 8, 31)); // no year 0
    }
}

TEST_P(DateUtilities, MonthsAfterDateCountsCalendarMonths)
{
    struct Case
    {
        QDateTime other;
        QDateTime date;
        int expected;
    };
    const Case cases[] = {
        {localAt(2020, 11, 30), localAt(2020, 12, 1), 1},
        {localAt(2020, 12, 31, 23, 0), localAt(2021, 1, 1), 1},
        {localAt(2019, 3, 1), localAt(2021, 2, 28), 23},
        {localAt(2021, 5, 1), localAt(2021, 3, 1), 0},  // later month to an earlier one
        {localAt(2022, 1, 1), localAt(2021, 12, 1), 0}, // later year
        {localAt(2021, 5, 1), localAt(2021, 5, 31), 0}, // same month
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrdate::monthsAfterDate(c.date, c.other), c.expected) << c.other.toString(Qt::ISODate).toStdString();
}

TEST_P(DateUtilities, BoundsOfDayWeekMonthAndYear)
{
    const QDateTime tuesday = localAt(2021, 3, 2, 15, 45, 10);
    EXPECT_EQ(zrdate::dateFloor(tuesday), localAt(2021, 3, 2));
    EXPECT_EQ(zrdate::dateCeil(tuesday), localAt(2021, 3, 2, 23, 59, 59));
    EXPECT_EQ(zrdate::startOfWeek(tuesday), localAt(2021, 2, 28));
    EXPECT_EQ(zrdate::endOfWeek(tuesday), localAt(2021, 3, 6, 23, 59, 59));
    EXPECT_EQ(zrdate::startOfMonth(tuesday), localAt(2021, 3, 1));
    EXPECT_EQ(zrdate::endOfMonth(localAt(2023, 2, 14, 8, 0)), localAt(2023, 2, 28, 23, 59, 59));
    EXPECT_EQ(zrdate::endOfMonth(localAt(2024, 2, 1)), localAt(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(zrdate::startOfYear(tuesday), localAt(2021, 1, 1));
    EXPECT_EQ(zrdate::endOfYear(tuesday), localAt(2021, 12, 31, 23, 59, 59));
    // A Sunday starts its own week; a Saturday ends it.
    EXPECT_EQ(zrdate::startOfWeek(localAt(2021, 2, 28, 12, 0)), localAt(2021, 2, 28));
    EXPECT_EQ(zrdate::endOfWeek(localAt(2021, 3, 6, 1, 0)), localAt(2021, 3, 6, 23, 59, 59));
    // The day of a daylight-saving change (Berlin 28 March, New York 14 March 2021) still floors to 00:00.
    for (const QDateTime &changeDay : {localAt(2021, 3, 28, 12, 0), localAt(2021, 3, 14, 12, 0)})
        EXPECT_EQ(zrdate::dateFloor(changeDay).time(), QTime(0, 0));
}

TEST_P(DateUtilities, BuildingFromPartsCarriesOverflow)
{
    EXPECT_EQ(zrdate::dateWithYear(2021, 3, 15), localAt(2021, 3, 15));
    EXPECT_EQ(zrdate::dateWithYear(2021, 3, 0), localAt(2021, 2, 28));
    EXPECT_EQ(zrdate::dateWithYear(2020, 13, 1), localAt(2021, 1, 1));
    EXPECT_EQ(zrdate::dateWithYear(2021, 2, 29), localAt(2021, 3, 1));
    EXPECT_EQ(zrdate::dateWithYear(2021, 7), localAt(2021, 7, 1));
    EXPECT_EQ(zrdate::dateWithYear(2021, 7, 4, 18, 5), localAt(2021, 7, 4, 18, 5));
    EXPECT_EQ(zrdate::dateWithYear(2021, 12, 31, 23, 60), localAt(2022, 1, 1));
}

TEST_P(DateUtilities, DayStepsAndCountsFollowTheCalendarAcrossDaylightSaving)
{
    // 1 to 31 March 2021 holds the spring change of both zones: 30 calendar days are 719 hours.
    const QDateTime first = localAt(2021, 3, 1, 12, 0);
    const QDateTime last = localAt(2021, 3, 31, 12, 0);
    ASSERT_EQ(first.secsTo(last), 30 * 86400 - 3600);
    EXPECT_EQ(zrdate::dateByAddingDays(first, 30), last);
    EXPECT_EQ(zrdate::dateByAddingDays(last, -30), first);
    EXPECT_EQ(zrdate::daysAfterDate(last, first), 30);
    EXPECT_EQ(zrdate::daysAfterDate(first, last), -30);
    EXPECT_EQ(zrdate::nextWeek(localAt(2021, 3, 25, 8, 0)), localAt(2021, 4, 1, 8, 0));
    EXPECT_EQ(zrdate::previousWeek(localAt(2021, 4, 1, 8, 0)), localAt(2021, 3, 25, 8, 0));
    EXPECT_EQ(zrdate::nextDay(localAt(2021, 10, 30, 8, 0)), localAt(2021, 10, 31, 8, 0)); // Berlin autumn change
    EXPECT_EQ(zrdate::previousDay(localAt(2021, 11, 7, 8, 0)), localAt(2021, 11, 6, 8, 0)); // New York autumn change

    // Part days are cut off toward zero.
    const QDateTime noon = localAt(2021, 6, 10, 12, 0);
    EXPECT_EQ(zrdate::daysAfterDate(noon.addSecs(23 * 3600), noon), 0);
    EXPECT_EQ(zrdate::daysAfterDate(noon.addSecs(-25 * 3600), noon), -1);
    EXPECT_EQ(zrdate::daysAfterDate(noon.addSecs(-23 * 3600), noon), 0);
    EXPECT_EQ(zrdate::daysAfterDate(noon.addSecs(49 * 3600), noon), 2);
}

TEST_P(DateUtilities, ComparisonsAgainstBoundsAndTheClock)
{
    const QDateTime start = localAt(2021, 1, 1);
    const QDateTime end = localAt(2021, 1, 31, 23, 59, 59);
    EXPECT_TRUE(zrdate::isBetweenDates(start, start, end));
    EXPECT_TRUE(zrdate::isBetweenDates(end, start, end));
    EXPECT_FALSE(zrdate::isBetweenDates(end.addSecs(1), start, end));
    EXPECT_FALSE(zrdate::isBetweenDates(start.addSecs(-1), start, end));

    ZRClock::setNow(localAt(2021, 6, 1, 12, 0));
    EXPECT_TRUE(zrdate::isInFuture(localAt(2021, 6, 1, 12, 1)));
    EXPECT_FALSE(zrdate::isInPast(localAt(2021, 6, 1, 12, 1)));
    EXPECT_TRUE(zrdate::isInPast(localAt(2021, 6, 1, 11, 59)));
    EXPECT_FALSE(zrdate::isInFuture(localAt(2021, 6, 1, 12, 0)));
    EXPECT_FALSE(zrdate::isInPast(localAt(2021, 6, 1, 12, 0)));
}

TEST_P(DateUtilities, PartsAreReadInLocalTime)
{
    const QDateTime date = localAt(2021, 3, 6, 23, 30); // a Saturday, late evening
    const QDateTime asUtc = date.toUTC();
    EXPECT_EQ(zrdate::year(asUtc), 2021);
    EXPECT_EQ(zrdate::month(asUtc), 3);
    EXPECT_EQ(zrdate::day(asUtc), 6);
    EXPECT_EQ(zrdate::hour(asUtc), 23);
    EXPECT_EQ(zrdate::minute(asUtc), 30);
    EXPECT_EQ(zrdate::weekday(asUtc), 7);
    EXPECT_EQ(zrdate::weekday(localAt(2021, 3, 7)), 1);
}

// Some zones once moved their clocks at midnight, so that day had no 00:00.
TEST(DateUtilitiesGap, MidnightInADaylightSavingGapIsTheDaysFirstMoment)
{
    LocalZone zone("America/Sao_Paulo");
    ASSERT_FALSE(QDateTime(QDate(2016, 10, 16), QTime(0, 0), Qt::LocalTime).isValid()) << "zone data lacks the gap";
    const QDateTime floor = zrdate::dateWithYear(2016, 10, 16);
    ASSERT_TRUE(floor.isValid());
    EXPECT_EQ(floor.date(), QDate(2016, 10, 16));
    EXPECT_EQ(floor.time(), QTime(1, 0));
    EXPECT_EQ(zrdate::nextMonth(localAt(2016, 9, 16, 12, 0)), floor);
    EXPECT_EQ(zrdate::dateFloor(localAt(2016, 10, 16, 15, 0)), floor);
}

// Where the clocks go back at midnight, a day's last hour comes twice: Santiago's Saturday
// 6 April 2024 ran to 00:00 -03, then again from 23:00 to 24:00 -04. A moment in the second pass
// is still Saturday, so the day's, week's bounds reach the end of that pass.
TEST(DateUtilitiesFallBack, TheRepeatedLastHourBelongsToItsDay)
{
    LocalZone zone("America/Santiago");
    const QDateTime secondPass = QDateTime::fromString("2024-04-07T03:30:00Z", Qt::ISODate);
    ASSERT_EQ(secondPass.toLocalTime().date(), QDate(2024, 4, 6)) << "zone data lacks the change";
    const QDateTime lastSecond = QDateTime::fromString("2024-04-07T03:59:59Z", Qt::ISODate);
    const QDateTime saturday = localAt(2024, 4, 6, 12, 0);
    EXPECT_EQ(zrdate::dateCeil(saturday), lastSecond);
    EXPECT_EQ(zrdate::dateCeil(secondPass), lastSecond);
    EXPECT_EQ(zrdate::endOfWeek(localAt(2024, 4, 2, 9, 0)), lastSecond);
    EXPECT_LE(secondPass, zrdate::dateCeil(saturday));
    // The next day starts one second later, and the days around keep 23:59:59.
    EXPECT_EQ(zrdate::dateFloor(localAt(2024, 4, 7, 12, 0)), lastSecond.addSecs(1));
    EXPECT_EQ(zrdate::dateCeil(localAt(2024, 4, 5, 12, 0)), localAt(2024, 4, 5, 23, 59, 59));
    EXPECT_EQ(zrdate::dateCeil(localAt(2024, 4, 7, 12, 0)), localAt(2024, 4, 7, 23, 59, 59));
    // A day whose midnight is skipped (September's change) ends at its 23:59:59 as well.
    EXPECT_EQ(zrdate::dateCeil(localAt(2024, 9, 7, 12, 0)), localAt(2024, 9, 7, 23, 59, 59));
}

} // namespace

namespace {

struct Converted
{
    bool valid;
    qint64 msecs;
    int offset;
    QString written;
    friend bool operator==(const Converted &, const Converted &) = default;
};

// Data-file times on both sides of each zone's changes, the skipped and the doubled hour included.
std::vector<Converted> convertDataFileTimes()
{
    static const char *const texts[] = {
        "2021-03-28T01:59:59.999Z", "2021-03-28T02:00:00.000Z", "2021-03-28T02:30:00.000Z",
        "2021-03-28T03:00:00.000Z", "2021-10-31T01:59:59.999Z", "2021-10-31T02:00:00.000Z",
        "2021-10-31T02:30:00.000Z", "2021-10-31T03:00:00.000Z", "2021-03-14T01:59:59.999Z",
        "2021-03-14T02:30:00.000Z", "2021-03-14T03:00:00.000Z", "2021-11-07T00:59:59.999Z",
        "2021-11-07T01:30:00.000Z", "2021-11-07T02:00:00.000Z", "2021-06-15T12:00:00.250Z",
        "1900-01-01T00:00:00.000Z", "2040-12-31T23:59:59.999Z",
    };
    std::vector<Converted> out;
    for (const char *text : texts) {
        const QDateTime date = zrjson::parseDate(QString::fromLatin1(text));
        out.push_back({date.isValid(), date.isValid() ? date.toMSecsSinceEpoch() : 0,
                       date.isValid() ? date.offsetFromUtc() : 0, zrjson::formatDate(date)});
    }
    return out;
}

} // namespace

// The zone named by its file, as keepLocalZoneLoaded names it, converts exactly as the zone does.
TEST_P(DateUtilities, AZoneNamedByItsFileConvertsAsTheZone)
{
    const std::vector<Converted> byName = convertDataFileTimes();
    std::vector<Converted> byFile;
    {
        const LocalZone file((":/usr/share/zoneinfo/" + std::string(GetParam())).c_str());
        byFile = convertDataFileTimes();
    }
    ASSERT_EQ(byName.size(), byFile.size());
    for (size_t i = 0; i < byName.size(); ++i) {
        EXPECT_EQ(byName[i].msecs, byFile[i].msecs) << i;
        EXPECT_EQ(byName[i].offset, byFile[i].offset) << i;
        EXPECT_EQ(byName[i].written, byFile[i].written) << i;
        EXPECT_EQ(byName[i].valid, byFile[i].valid) << i;
    }
    // The table crosses a change: not every offset is the same.
    EXPECT_TRUE(std::any_of(byName.begin(), byName.end(), [&](const Converted &c) { return c.offset != byName[0].offset; }));
}

TEST(KeepLocalZoneLoaded, LeavesASetZoneAloneAndKeepsTheSystemZonesConversions)
{
    {
        const LocalZone zone("America/New_York");
        zrdate::keepLocalZoneLoaded();
        EXPECT_EQ(qgetenv("TZ"), QByteArray("America/New_York"));
    }
    std::vector<Converted> unset, kept;
    {
        const LocalZone systemZone(nullptr);
        unset = convertDataFileTimes();
        zrdate::keepLocalZoneLoaded();
        EXPECT_EQ(qgetenv("TZ"), ':' + QFile::encodeName(QFileInfo(QStringLiteral("/etc/localtime")).canonicalFilePath()));
        kept = convertDataFileTimes();
    }
    EXPECT_TRUE(unset == kept);
}

// A laptop taken from Berlin to Auckland with the program running kept Berlin's day and hours
// (new records dated a day early, reminders at night) until it was started again; the system's
// zone is now followed, and a zone the user set stays theirs.
TEST(KeepLocalZoneLoaded, FollowsTheSystemsZoneWhenItChanges)
{
    SystemZoneFile systemZone;
    const auto pointTo = [&](const char *zone) { ASSERT_TRUE(systemZone.pointTo(zone)); };
    const QDateTime moment(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const LocalZone unset(nullptr);
    pointTo("Europe/Berlin");
    zrdate::keepLocalZoneLoaded(systemZone.path());
    EXPECT_EQ(moment.toLocalTime(), localAt(2026, 12, 15, 13));
    EXPECT_FALSE(zrdate::followLocalZone());

    pointTo("Pacific/Auckland");
    EXPECT_TRUE(zrdate::followLocalZone());
    EXPECT_EQ(moment.toLocalTime().date(), QDate(2026, 12, 16));
    EXPECT_EQ(moment.toLocalTime().time(), QTime(1, 0));
    EXPECT_FALSE(zrdate::followLocalZone());

    const LocalZone users("Asia/Kolkata");
    pointTo("Europe/Berlin");
    EXPECT_FALSE(zrdate::followLocalZone());
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Asia/Kolkata"));
}
