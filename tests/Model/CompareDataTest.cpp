// The comparison screen's rules: the two months and their changes, the national bars and their
// captions, and the exchange rate a user types.

#include "Model/ZRCompareData.h"
#include "Model/ZRCurrencyFormatter.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Checks the comparison screen's rules through the zrcompare functions, without any window.
// Monthly logs built by snapshot go through compareMonths, whose texts are matched against amounts
// that money formats the same way. Further tests look up the national bars with the user's own
// value in first place, and take exchange rates from typed text to settings and back to text. The
// rate test writes to the application's real QSettings key, so it clears that key before and after
// use.
ZRM_ZRLogPtr snapshot(int year, int month, double assets, double liabilities, double storedZR = 0)
{
    auto log = std::make_shared<ZRM_ZRLog>();
    log->year = year;
    log->month = month;
    log->assets = assets;
    log->liabilities = liabilities;
    log->zr = storedZR;
    return log;
}

// Expected amounts go through the formatter rather than being written out, so the tests check the
// arithmetic and do not depend on currency symbol or grouping.
QString money(double value)
{
    return ZRCurrencyFormatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat).stringFromNumber(value);
}

} // namespace

TEST(CompareData, StartsWithThePreviousAndTheCurrentMonth)
{
    using zrcompare::Period;
    // Period holds the month first and then the year. In January the previous month belongs to the
    // year before.
    EXPECT_EQ(zrcompare::initialPeriods(QDate(2026, 1, 15)), std::make_pair(Period{12, 2025}, Period{1, 2026}));
    EXPECT_EQ(zrcompare::initialPeriods(QDate(2026, 7, 1)), std::make_pair(Period{6, 2026}, Period{7, 2026}));
    // Row 40 is the current year, so row = year - current + 40. The last row lies 39 years ahead,
    // which makes 80 rows, from 1986 to 2065 here.
    EXPECT_EQ(zrcompare::rowForYear(2026, 2026), 40);
    EXPECT_EQ(zrcompare::rowForYear(2025, 2026), 39);
    EXPECT_EQ(zrcompare::yearForRow(zrcompare::kYearRows - 1, 2026), 2026 + 39);
    EXPECT_EQ(zrcompare::yearForRow(0, 2026), 1986);
}

TEST(CompareData, MonthChangesAndPercentages)
{
    const auto march = snapshot(2026, 3, 10000, 2000, 99); // stored net value is stale
    const auto april = snapshot(2026, 4, 12000, 1000);
    // The list is not in date order and holds March twice. The lookup must return the first match;
    // comparing the pointers shows which one it was.
    const QList<ZRM_ZRLogPtr> logs{april, march, snapshot(2026, 3, 1, 1)};
    EXPECT_EQ(zrcompare::zrLogWithYear(logs, 2026, 3), march);
    EXPECT_EQ(zrcompare::zrLogWithYear(logs, 2026, 5), nullptr);

    const zrcompare::MonthComparison texts = zrcompare::compareMonths(march, april);
    EXPECT_EQ(texts.assets1, money(10000));
    EXPECT_EQ(texts.liabilities1, money(2000));
    // The net value is worked out as 10000 - 2000; the stored 99 must not appear.
    EXPECT_EQ(texts.net1, money(8000));
    EXPECT_EQ(texts.net2, money(11000));
    EXPECT_EQ(texts.assetsChange, money(2000));
    EXPECT_EQ(texts.liabilitiesChange, money(-1000));
    EXPECT_EQ(texts.netChange, money(3000));
    // The number is padded to six characters so that signs and digits line up: a blank stands
    // where the minus sign would be, and 0.00 gets two blanks.
    EXPECT_EQ(texts.assetsPercent, QStringLiteral(" 20.00%"));
    EXPECT_EQ(texts.liabilitiesPercent, QStringLiteral("-50.00%"));
    // A change of 3000 on a first net value of 8000 is 37.5 percent.
    EXPECT_EQ(texts.netPercent, QStringLiteral(" 37.50%"));

    // The same month twice.
    const zrcompare::MonthComparison same = zrcompare::compareMonths(march, march);
    EXPECT_EQ(same.netChange, money(0));
    EXPECT_EQ(same.assetsPercent, QStringLiteral("  0.00%"));
    EXPECT_EQ(same.netPercent, QStringLiteral("  0.00%"));

    // Assets of 0 in the first month: the percentage is 0, the change the whole second value.
    const zrcompare::MonthComparison fromZero = zrcompare::compareMonths(snapshot(2026, 1, 0, 0), april);
    EXPECT_EQ(fromZero.assetsChange, money(12000));
    EXPECT_EQ(fromZero.assetsPercent, QStringLiteral("  0.00%"));
}

TEST(CompareData, APercentageFromANegativeBaseKeepsTheDirection)
{
    struct Case { double change, base, percent; };
    // The change is divided by the magnitude of the base, so the sign of the result is that of the
    // change: 500 on -1000 gives 50, not -50. A base of 0 gives 0 instead of a division by zero.
    for (const Case c : {Case{500, -1000, 50}, Case{-500, -1000, -50}, Case{500, 1000, 50}, Case{-250, 1000, -25},
                         Case{100, 0, 0}})
        EXPECT_DOUBLE_EQ(zrcompare::percentChange(c.change, c.base), c.percent) << c.change << " of " << c.base;

    // A net value rising from −1,000 to −500.
    const zrcompare::MonthComparison rise =
        zrcompare::compareMonths(snapshot(2026, 1, 1000, 2000), snapshot(2026, 2, 1500, 2000));
    EXPECT_EQ(rise.netPercent, QStringLiteral(" 50.00%"));
}

TEST(CompareData, AMissingSideShowsDashes)
{
    const auto april = snapshot(2026, 4, 12000, 1000);
    // Runs twice, with the missing log once on the second side and once on the first.
    for (const auto &[first, second] : {std::pair{april, ZRM_ZRLogPtr()}, std::pair{ZRM_ZRLogPtr(), april}}) {
        const zrcompare::MonthComparison texts = zrcompare::compareMonths(first, second);
        for (const QString &change : {texts.assetsChange, texts.liabilitiesChange, texts.netChange,
                                      texts.assetsPercent, texts.liabilitiesPercent, texts.netPercent})
            EXPECT_EQ(change, QStringLiteral("-"));
        // Dashes are for the changes; the missing month's own net value is an empty text, while
        // the month that exists still shows 12000 - 1000.
        const QString &emptied = first ? texts.net2 : texts.net1;
        EXPECT_TRUE(emptied.isEmpty());
        EXPECT_EQ(first ? texts.net1 : texts.net2, money(11000));
    }
}

TEST(CompareData, NationalBarsAndCaptions)
{
    const QList<zrcompare::NationalChart> &charts = zrcompare::nationalCharts();
    // Must stop the test on a mismatch, because the loop below uses the chart's index on the eight
    // entries of counts.
    ASSERT_EQ(charts.size(), 8);
    // The charts come in pairs that share a group size, with the median at the odd index. The
    // counts include the user's own bar at index 0, so thirteen bars are twelve countries and
    // "You".
    const QList<int> counts{13, 13, 7, 7, 7, 7, 5, 5};
    for (int i = 0; i < charts.size(); ++i) {
        EXPECT_EQ(charts.at(i).values.size(), counts.at(i)) << i;
        EXPECT_EQ(zrcompare::shortNames(charts.at(i).group).size(), counts.at(i)) << i;
        EXPECT_EQ(zrcompare::shortNames(charts.at(i).group).first(), QStringLiteral("You"));
        EXPECT_EQ(charts.at(i).median, i % 2 == 1);
    }
    const zrcompare::NationalChart &countries = charts.first();
    EXPECT_EQ(countries.identifier, QStringLiteral("ZR_BAR_PLOT"));
    // A rate of 2 doubles the national bars, never the user's.
    EXPECT_EQ(zrcompare::barValue(countries, 1, 300000, 2.0), 705992);
    EXPECT_EQ(zrcompare::barValue(countries, 0, 300000, 2.0), 300000);
    EXPECT_EQ(zrcompare::barValue(countries, 0, -20000, 2.0), -20000);
    // The thirteen bars have indexes 0 to 12, so 13 is just past the end and gives no value.
    EXPECT_EQ(zrcompare::barValue(countries, 13, 300000, 2.0), std::nullopt);
    // At a rate of 1 the national figure comes back as it is stored.
    EXPECT_EQ(zrcompare::barValue(charts.at(4), 6, 0, 1.0), 2944100);

    using zrcompare::Group;
    EXPECT_EQ(zrcompare::caption(Group::Country, 0), QStringLiteral("Your Net Worth"));
    EXPECT_EQ(zrcompare::caption(Group::Country, 4), QStringLiteral("Switzerland"));
    // The wording for the user's own bar depends on the group: two groups say "Your Net Worth",
    // Percentile puts a prefix before "You", and Education has "You" alone.
    EXPECT_EQ(zrcompare::caption(Group::Age, 0), QStringLiteral("Your Net Worth"));
    EXPECT_EQ(zrcompare::caption(Group::Age, 2), QStringLiteral("Age group: 35-44 years"));
    EXPECT_EQ(zrcompare::caption(Group::Percentile, 0), QStringLiteral("Percentile of income: You"));
    EXPECT_EQ(zrcompare::caption(Group::Education, 0), QStringLiteral("You"));
    EXPECT_EQ(zrcompare::caption(Group::Education, 3), QStringLiteral("Some college"));
}

TEST(CompareData, ExchangeRateTextMustBeAPositiveNumber)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(zrcompare::parseExchangeRate(QStringLiteral("2"), english), 2.0);
    // Surrounding blanks are ignored. The rate passes through a float, so the result equals
    // double(1.1f), which differs slightly from the double 1.1.
    EXPECT_EQ(zrcompare::parseExchangeRate(QStringLiteral(" 1.1 "), english), double(1.1f));
    EXPECT_EQ(zrcompare::parseExchangeRate(QStringLiteral("0,92"), german), double(0.92f));
    // Text such as "1e5" is refused although it is a valid number in exponent form. Zero and
    // negative rates are refused as well, as is a number followed by other characters.
    for (const char *bad : {"abc", "", "0", "-1.5", "1e5", "2x", "1e40"})
        EXPECT_EQ(zrcompare::parseExchangeRate(QString::fromLatin1(bad), english), std::nullopt) << bad;

    QSettings settings;
    // A value left by an earlier run would hide the default of 1.0 checked next.
    settings.remove(zrcompare::kExchangeRateKey);
    EXPECT_EQ(zrcompare::storedExchangeRate(settings), 1.0);
    zrcompare::storeExchangeRate(settings, 1.25);
    // 1.25 has an exact binary form, so it compares equal even after being stored as a float.
    EXPECT_EQ(zrcompare::storedExchangeRate(settings), 1.25);
    // A 0 left by an unreadable entry of an earlier version is no rate.
    settings.setValue(zrcompare::kExchangeRateKey, 0.0f);
    EXPECT_EQ(zrcompare::storedExchangeRate(settings), 1.0);
    settings.remove(zrcompare::kExchangeRateKey);
    // The float's surplus digits, 1.10000002..., must not reach the text field.
    EXPECT_EQ(zrcompare::exchangeRateText(double(1.1f), english), QStringLiteral("1.1"));
}

// The rate fields show the rate in a form the user can type back: whatever the rate, the text
// reads again, to the rate within the six digits shown.
TEST(CompareData, TheRateShownReadsBack)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        double rate;
        const char *english;
    };
    // Large and small rates are written out in full, since parseExchangeRate refuses exponents:
    // 0.00005 must not turn into 5e-05.
    const Case cases[] = {
        {1.0, "1"},
        {0.92, "0.92"},
        {1110.96935, "1,110.97"},
        {42105.0, "42,105"},
        {1500000.0, "1,500,000"},   // a currency of many units to the dollar
        {123456789.0, "123,457,000"}, // six digits kept
        {0.00005, "0.00005"},
        {0.000123456, "0.000123456"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zrcompare::exchangeRateText(c.rate, english), QString::fromLatin1(c.english)) << c.rate;
        // Both locales are tried because their separators are swapped: a German text for 1500000
        // groups with points, which the parser must not take for decimals.
        for (const QLocale &locale : {english, german}) {
            const QString text = zrcompare::exchangeRateText(c.rate, locale);
            const std::optional<double> read = zrcompare::parseExchangeRate(text, locale);
            ASSERT_TRUE(read.has_value()) << text.toStdString();
            // The ratio is compared, so the tolerance is relative and suits rates of any size.
            // 123456789 shown as 123,457,000 is off by 211, about 2 parts in a million.
            EXPECT_NEAR(*read / c.rate, 1.0, 1e-5) << text.toStdString();
        }
    }
}
