// Reading typed numbers, money and percentages in the user's locale, and refusing what does not read.

#include "ZRCurrencyFormatter.h"
#include "ZRLenientNumbers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale french(QLocale::French, QLocale::France);

struct MoneyCase
{
    QLocale locale;
    const char *text;
    std::optional<double> expected;
};

TEST(LenientNumbers, MoneyInTwoLocales)
{
    const MoneyCase cases[] = {
        // plain numbers, with and without grouping
        {english, "20", 20.0},
        {english, "20.5", 20.5},
        {english, " 1,234.56 ", 1234.56},
        {german, "20", 20.0},
        {german, "20,5", 20.5},
        {german, "1.234,56", 1234.56},
        {german, "20.5", 20.5},          // the C form still reads where the locale's does not
        {french, "1 234,5", 1234.5},
        // the locale's currency form and the form's own negative form
        {english, "$1,234.50", 1234.5},
        {english, "($1,234.57)", -1234.57},
        {english, "-$20", -20.0},
        {english, "$-20", -20.0},
        {english, "USD 20", 20.0},
        {english, "(20)", -20.0},
        {german, "1.234,50\u00A0€", 1234.5},
        {german, "(€1.234,57)", -1234.57},
        {german, "-1.234,50 €", -1234.5},
        {german, "(1.234,57 €)", -1234.57},
        {german, "EUR 3", 3.0},
        // what still does not read
        {english, "abc", std::nullopt},
        {english, "$", std::nullopt},
        {english, "()", std::nullopt},
        {english, "(-5)", std::nullopt},
        {english, "12abc", std::nullopt},
        {english, "20,5", std::nullopt},  // ambiguous between the two forms: refused
        {english, "1.2.3", std::nullopt},
        {german, "1,2,3", std::nullopt},
        {english, "", std::nullopt},
    };
    for (const MoneyCase &c : cases) {
        const auto value = zrnumbers::parseMoney(QString::fromUtf8(c.text), c.locale);
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text << " in " << c.locale.name().toStdString();
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.expected) << c.text << " in " << c.locale.name().toStdString();
        }
    }
}

TEST(LenientNumbers, MoneyReadsBackWhatTheFormShows)
{
    for (const QLocale &locale : {english, german, french, QLocale(QLocale::German, QLocale::Switzerland),
                                  QLocale(QLocale::Japanese, QLocale::Japan)}) {
        QLocale::setDefault(locale);
        const ZRCurrencyFormatter formatter(2, ZRCurrencyFormatter::parenthesesNegativeFormat);
        for (const double amount : {0.0, 20.0, 1234.5, -1234.57, 1000000.25, -0.5}) {
            const QString shown = formatter.stringFromNumber(amount);
            const auto read = zrnumbers::parseMoney(shown, locale);
            ASSERT_TRUE(read.has_value()) << shown.toStdString();
            EXPECT_NEAR(*read, amount, 0.5) << shown.toStdString(); // yen shows no cents
        }
    }
    QLocale::setDefault(QLocale::system());
}

TEST(LenientNumbers, ForeignCurrencySignsAreReadOnlyWhenGiven)
{
    EXPECT_FALSE(zrnumbers::parseMoney(QStringLiteral("HK$20"), english).has_value());
    const auto value = zrnumbers::parseMoney(QStringLiteral("HK$20"), english, {QStringLiteral("HKD"), QStringLiteral("HK$")});
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, 20.0);
    // Another currency's sign is no amount of this money.
    EXPECT_FALSE(zrnumbers::parseMoney(QString::fromUtf8("£7"), german).has_value());
    EXPECT_FALSE(zrnumbers::parseMoney(QString::fromUtf8("£100"), english).has_value());
    EXPECT_FALSE(zrnumbers::parseMoney(QString::fromUtf8("7 €"), english).has_value());
    EXPECT_DOUBLE_EQ(zrnumbers::parseMoney(QString::fromUtf8("7 €"), german).value_or(0), 7.0);
}

TEST(LenientNumbers, PercentagesAndWholeNumbers)
{
    struct Case
    {
        QLocale locale;
        const char *text;
        std::optional<double> expected;
    };
    const Case percents[] = {
        {english, "7.5%", 0.075}, {english, "7.5", 0.075}, {english, "12.5 %", 0.125},
        {german, "7,5 %", 0.075}, {german, "0,0%", 0.0},   {english, "-2%", -0.02},
        {english, "%", std::nullopt}, {english, "seven", std::nullopt},
    };
    for (const Case &c : percents) {
        const auto value = zrnumbers::parsePercent(QString::fromUtf8(c.text), c.locale);
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.expected) << c.text;
        }
    }

    EXPECT_EQ(zrnumbers::parseWholeNumber(QStringLiteral("1998"), english), 1998);
    EXPECT_EQ(zrnumbers::parseWholeNumber(QStringLiteral("1.998"), german), 1998);
    EXPECT_EQ(zrnumbers::parseWholeNumber(QStringLiteral("-3"), english), -3);
    EXPECT_FALSE(zrnumbers::parseWholeNumber(QStringLiteral("1998.5"), english).has_value());
    EXPECT_FALSE(zrnumbers::parseWholeNumber(QStringLiteral("19x8"), english).has_value());
    EXPECT_FALSE(zrnumbers::parseWholeNumber(QStringLiteral("1e300"), english).has_value());
}

} // namespace
