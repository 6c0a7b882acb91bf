// Reading typed numbers, money and percentages in the user's locale, and refusing what does not read.

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRLenientNumbers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale french(QLocale::French, QLocale::France);
const QLocale c = QLocale::c();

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
        {german, "20.5", std::nullopt},  // another locale's form is refused, not guessed at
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

// Only digits in the locale's form read: no exponent, no blank inside a number, no separators
// of another locale, no words a general number reader takes.
TEST(LenientNumbers, NumbersReadOnlyInTheLocalesForm)
{
    struct Case
    {
        QLocale locale;
        const char *text;
        std::optional<double> number;  // parseNumber
        std::optional<double> money;   // parseMoney
        std::optional<double> percent; // parsePercent, as a fraction
    };
    const std::nullopt_t no = std::nullopt;
    const Case cases[] = {
        {english, "1e5", no, no, no},
        {english, "1E5", no, no, no},
        {english, "10 20", no, no, no},
        {english, "1,234.5", 1234.5, 1234.5, 12.345},
        {english, "1,2345", no, no, no},          // a group of four is no group
        {english, "1.234,5", no, no, no},
        {english, "12.5", 12.5, 12.5, 0.125},
        {english, "-12.5", -12.5, -12.5, -0.125},
        {english, "+12", 12.0, 12.0, 0.12},
        {english, "inf", no, no, no},
        {english, "nan", no, no, no},
        {english, "0x10", no, no, no},
        {english, "1 2", no, no, no},
        {english, "5-", no, no, no},
        {english, "--5", no, no, no},
        {english, "1,234,567", 1234567.0, 1234567.0, 12345.67},
        {english, ",5", no, no, no},
        {english, "$12$", no, no, no},
        {english, "12$3", no, no, no},
        {english, "7%5", no, no, no},
        {english, "%7", no, no, 0.07}, // the sign before the number (as in Turkish)
        {german, "1e5", no, no, no},
        {german, "10 20", no, no, no},
        {german, "1.234,5", 1234.5, 1234.5, 12.345},
        {german, "1,234", 1.234, 1.234, 0.01234},  // the decimal comma
        {german, "1.234.567", 1234567.0, 1234567.0, 12345.67},
        {german, "12.34", no, no, no},            // misplaced group separator
        {german, "1,234.5", no, no, no},
        {german, "1.234,50 €", no, 1234.5, no},
        {german, "(1.234,50 €)", no, -1234.5, no},
        {german, "€ 5", no, 5.0, no},
        {german, "5 € 5", no, no, no},
        {c, "1e5", no, no, no},
        {c, "10 20", no, no, no},
        {c, "1234.5", 1234.5, 1234.5, 12.345},
        {c, "1,234.5", 1234.5, 1234.5, 12.345},
        {c, "1234,5", no, no, no},
        {c, "(12)", no, -12.0, no},
        {c, "-0.5", -0.5, -0.5, -0.005},
        {french, "1 234,5", 1234.5, 1234.5, 12.345},   // typed with a plain blank for the group
        {french, "10 20", no, no, no},
        {QLocale(QLocale::German, QLocale::Switzerland), "1'234.5", 1234.5, 1234.5, 12.345},
        {QLocale(QLocale::English, QLocale::India), "12,34,567", 1234567.0, 1234567.0, 12345.67},
        // Four digits stay whole in Spanish, yet a million is grouped throughout.
        {QLocale(QLocale::Spanish, QLocale::Spain), "1.234.567,5", 1234567.5, 1234567.5, 12345.675},
        {QLocale(QLocale::Spanish, QLocale::Spain), "1234.567,5", 1234567.5, 1234567.5, 12345.675},
        {QLocale(QLocale::Spanish, QLocale::Spain), "12.34.567", no, no, no},
        {QLocale(QLocale::Polish, QLocale::Poland), "1 234 567 890", 1234567890.0, 1234567890.0, 12345678.9},
        {QLocale(QLocale::Polish, QLocale::Poland), "(1 234 567,50 zł)", no, -1234567.5, no},
    };
    auto same = [](std::optional<double> got, std::optional<double> want) {
        return got.has_value() == want.has_value() && (!got || std::abs(*got - *want) < 1e-9);
    };
    auto show = [](std::optional<double> v) { return v ? std::to_string(*v) : std::string("none"); };
    for (const Case &row : cases) {
        const QString text = QString::fromUtf8(row.text);
        const std::string where = std::string(row.text) + " in " + row.locale.name().toStdString();
        const auto number = zrnumbers::parseNumber(text, row.locale);
        const auto money = zrnumbers::parseMoney(text, row.locale);
        const auto percent = zrnumbers::parsePercent(text, row.locale);
        EXPECT_TRUE(same(number, row.number)) << "number " << where << ": " << show(number);
        EXPECT_TRUE(same(money, row.money)) << "money " << where << ": " << show(money);
        EXPECT_TRUE(same(percent, row.percent)) << "percent " << where << ": " << show(percent);
    }
    EXPECT_FALSE(zrnumbers::parseWholeNumber(QStringLiteral("1e3"), english).has_value());
    EXPECT_FALSE(zrnumbers::parseWholeNumber(QStringLiteral("19 98"), english).has_value());
    EXPECT_EQ(zrnumbers::parseWholeNumber(QStringLiteral(" 1998 "), c), 1998);
}

TEST(LenientNumbers, MoneyReadsBackWhatTheFormShows)
{
    for (const QLocale &locale : {english, german, french, QLocale(QLocale::German, QLocale::Switzerland),
                                  QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::Persian, QLocale::Iran),
                                  QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Hebrew, QLocale::Israel),
                                  QLocale(QLocale::Polish, QLocale::Poland), QLocale(QLocale::Spanish, QLocale::Spain),
                                  QLocale(QLocale::Hindi, QLocale::India), QLocale(QLocale::French, QLocale::Switzerland),
                                  QLocale(QLocale::English, QLocale::Switzerland)}) {
        QLocale::setDefault(locale);
        const ZRCurrencyFormatter formatter(2, ZRCurrencyFormatter::parenthesesNegativeFormat);
        for (const double amount : {0.0, 20.0, 1234.5, -1234.57, 1000000.25, -0.5, 1234567.5, -1234567890.0, 1e15}) {
            const QString shown = formatter.stringFromNumber(amount);
            const auto read = zrnumbers::parseMoney(shown, locale);
            ASSERT_TRUE(read.has_value()) << shown.toStdString();
            EXPECT_NEAR(*read, amount, 0.5) << shown.toStdString(); // yen shows no cents
        }
    }
    QLocale::setDefault(QLocale::system());
}

// Arabic, Hebrew and Persian locales write invisible direction marks into their amounts (the
// Persian rial "\u200Eریال ۱۲", the Egyptian pound's symbol "ج.م.\u200F"); typed, they are left
// out, and pasted, they are there: either way the amount reads.
TEST(LenientNumbers, DirectionMarksAreIgnored)
{
    const QLocale egyptian(QLocale::Arabic, QLocale::Egypt);
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    const QLocale hebrew(QLocale::Hebrew, QLocale::Israel);
    const MoneyCase money[] = {
        {persian, "\u200Eریال ۱٬۲۳۴", 1234.0},
        {persian, "ریال ۱٬۲۳۴", 1234.0},
        {persian, "\u200E(ریال ۱۲)", -12.0},
        {egyptian, "١٬٢٣٤٫٥٠ ج.م.\u200F", 1234.5},
        {egyptian, "١٬٢٣٤٫٥٠ ج.م.", 1234.5},
        {egyptian, "\u061C-١٢٫٥ ج.م.", -12.5},
        {egyptian, "-١٢٫٥", -12.5},
        {hebrew, "\u200E-12.50 ₪", -12.5},
        {hebrew, "\u200F12.50\u200F ₪", 12.5},
    };
    for (const MoneyCase &c : money) {
        const auto read = zrnumbers::parseMoney(QString::fromUtf8(c.text), c.locale);
        EXPECT_EQ(read, c.expected) << c.text << " in " << c.locale.name().toStdString();
    }
    EXPECT_EQ(zrnumbers::parseNumber(QString::fromUtf8("\u200E-12.5"), hebrew), -12.5);
    EXPECT_EQ(zrnumbers::parsePercent(QString::fromUtf8("٥٪\u061C"), egyptian), 0.05);
    EXPECT_EQ(zrnumbers::parsePercent(QString::fromUtf8("٥٪"), egyptian), 0.05);
}

// Spanish, Polish and Portuguese write 1234,5 without a group separator, as their locales say,
// and 1.234,5 all the same; the grouped form was refused as no number.
TEST(LenientNumbers, FourDigitsGroupedWhereTheLocaleLeavesThemUngrouped)
{
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const QLocale portuguese(QLocale::Portuguese, QLocale::Portugal);
    const MoneyCase cases[] = {
        {spanish, "1.234,56", 1234.56},
        {spanish, "1.234,56 €", 1234.56},
        {spanish, "(1.234 €)", -1234.0},
        {spanish, "-1.500", -1500.0},
        {spanish, "1234,56", 1234.56},
        {spanish, "12.345,6", 12345.6},
        {polish, "1 234,5 zł", 1234.5},
        {portuguese, "1\u00A0234,50\u00A0€", 1234.5},
        {spanish, "12.34", std::nullopt},  // still no group where none falls
        {spanish, "1.2345", std::nullopt},
        {spanish, "1.23", std::nullopt},
        {spanish, "1.234.5", std::nullopt},
        {spanish, "1,234.56", std::nullopt},
    };
    for (const MoneyCase &c : cases) {
        const auto read = zrnumbers::parseMoney(QString::fromUtf8(c.text), c.locale);
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text << " in " << c.locale.name().toStdString();
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.expected) << c.text << " in " << c.locale.name().toStdString();
        }
    }
    EXPECT_EQ(zrnumbers::parseWholeNumber(QStringLiteral("1.998"), spanish), 1998);
    EXPECT_EQ(zrnumbers::parsePercent(QStringLiteral("1.250 %"), spanish), 12.5);
}

TEST(LenientNumbers, DecimalTextDropsTrailingZerosAndReadsBack)
{
    const QLocale egyptian(QLocale::Arabic, QLocale::Egypt);
    const struct
    {
        QLocale locale;
        double value;
        int maxDigits;
        const char *expected;
    } cases[] = {
        {english, 2.5, 2, "2.5"},         {english, 3, 2, "3"},
        {english, 0.754, 2, "0.75"},      {english, 1234.5, 3, "1,234.5"},
        {english, 7.25, 0, "7"},
        {german, 1000, 3, "1.000"},       {german, 2.05, 3, "2,05"},
        {egyptian, 989, 3, "٩٨٩"},        {egyptian, 2.5, 3, "٢٫٥"},
        {egyptian, 100.001, 2, "١٠٠"},
    };
    for (const auto &c : cases) {
        const QString text = zrnumbers::decimalText(c.value, c.maxDigits, c.locale);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.expected;
        const auto read = zrnumbers::parseNumber(text, c.locale);
        ASSERT_TRUE(read.has_value()) << c.expected;
        EXPECT_NEAR(*read, c.value, 0.5 * std::pow(10.0, -c.maxDigits)) << c.expected;
    }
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

// The yen and the yuan are written with "¥" or with its full-width form "￥", as the keyboard
// gives; the locale names one of them (Japanese "￥", Chinese "¥"), and the other was refused as
// no amount of money.
TEST(LenientNumbers, TheYenSignReadsInEitherWidth)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const MoneyCase cases[] = {
        {japanese, "¥1,200", 1200.0},
        {japanese, "￥1,200", 1200.0},
        {japanese, "(¥1,200)", -1200.0},
        {chinese, "￥88.50", 88.5},
        {chinese, "¥88.50", 88.5},
        {english, "¥1,200", std::nullopt}, // yen are no dollars
        {english, "￥1,200", std::nullopt},
    };
    for (const MoneyCase &c : cases) {
        const auto read = zrnumbers::parseMoney(QString::fromUtf8(c.text), c.locale);
        EXPECT_EQ(read, c.expected) << c.text << " in " << c.locale.name().toStdString();
    }
    // A price in yen on an English desktop, the currency table naming "¥".
    EXPECT_EQ(zrnumbers::parseMoney(QString::fromUtf8("￥900"), english, {QStringLiteral("JPY"), QString::fromUtf8("¥")},
                                    false),
              900.0);
}

// The Japanese, Chinese and Korean input methods give digits, separators and signs in their
// full-width forms; they read as the ASCII ones, in every locale.
TEST(LenientNumbers, FullWidthFormsReadAsTheirAsciiOnes)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    const MoneyCase money[] = {
        {japanese, "１２３４", 1234.0},
        {japanese, "￥１，２３４", 1234.0},
        {japanese, "１，２３４．５￥", 1234.5},
        {japanese, "（￥１，２３４）", -1234.0},
        {japanese, "－１２", -12.0},
        {japanese, "１２\u3000", 12.0}, // an ideographic space after it
        {chinese, "￥８８．５０", 88.5},
        {korean, "₩１，０００", 1000.0},
        {korean, "￦１，０００", 1000.0}, // the full-width won sign of the Korean input method
        {korean, "￦1,000", 1000.0},
        {english, "￦1,000", std::nullopt}, // won are no dollars
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "￡１２", 12.0},
        {english, "￡5", std::nullopt}, // pounds are no dollars
        {german, "１．２３４，５０ €", 1234.5},
        {english, "＄１２", 12.0},
        {japanese, "１２ａ", std::nullopt},    // a letter is no digit in any width
        {japanese, "１，２，３", std::nullopt}, // nor are groups in the wrong places
    };
    for (const MoneyCase &c : money)
        EXPECT_EQ(zrnumbers::parseMoney(QString::fromUtf8(c.text), c.locale), c.expected)
            << c.text << " in " << c.locale.name().toStdString();
    EXPECT_EQ(zrnumbers::parseNumber(QString::fromUtf8("２．５"), japanese), 2.5);
    EXPECT_EQ(zrnumbers::parseWholeNumber(QString::fromUtf8("２０２７"), japanese), 2027);
    EXPECT_EQ(zrnumbers::parsePercent(QString::fromUtf8("７．５％"), japanese), 0.075);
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
    // Whole numbers are read exactly or not at all: 2^53 + 1 reads as the double 2^53.
    EXPECT_EQ(zrnumbers::parseWholeNumber(QStringLiteral("9007199254740991"), english), Q_INT64_C(9007199254740991));
    EXPECT_EQ(zrnumbers::parseWholeNumber(QStringLiteral("-9007199254740991"), english), -Q_INT64_C(9007199254740991));
    EXPECT_FALSE(zrnumbers::parseWholeNumber(QStringLiteral("9007199254740992"), english).has_value());
    EXPECT_FALSE(zrnumbers::parseWholeNumber(QStringLiteral("9007199254740993"), english).has_value());
}

} // namespace
