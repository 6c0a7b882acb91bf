// Money texts: digits, negative pattern, foreign currencies and the short form.

#include "DefaultLocale.h"
#include "Model/ZRCurrencyFormatter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class CurrencyFormatter : public ::testing::Test
{
    kavlo::test::DefaultLocale m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

const QString &parentheses = ZRCurrencyFormatter::parenthesesNegativeFormat;

TEST_F(CurrencyFormatter, OnlyNumbersAreFormatted)
{
    const ZRCurrencyFormatter formatter(2, parentheses);
    EXPECT_TRUE(formatter.stringForObjectValue(QStringLiteral("12")).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QDateTime::currentDateTime()).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant()).isNull());
    EXPECT_EQ(formatter.stringForObjectValue(12), "$12.00");
    EXPECT_EQ(formatter.stringForObjectValue(qint64(1234567)), "$1,234,567.00");
    EXPECT_EQ(formatter.stringForObjectValue(2.5f), "$2.50");
}

TEST_F(CurrencyFormatter, DigitsAndNegativePattern)
{
    struct Case
    {
        int digits;
        QString negativeFormat;
        double amount;
        const char *expected;
    };
    const Case cases[] = {
        {2, parentheses, 1234.567, "$1,234.57"},
        {2, parentheses, -1234.567, "($1,234.57)"},
        {2, parentheses, 1234.5, "$1,234.50"},    // the currency's own two digits stay
        {-1, QString(), 1234.5, "$1,234.50"},
        {0, parentheses, 1234.5, "$1,234"},      // halves round to even
        {0, parentheses, 1235.5, "$1,236"},
        {0, parentheses, -1000.5, "($1,000)"},
        {3, parentheses, 1.2346, "$1.235"},
        {3, parentheses, 1.5, "$1.50"},           // at most three, at least the currency's two
        {2, parentheses, -0.001, "$0.00"},        // rounds to zero: no parentheses
        {2, QStringLiteral("-¤ #,##0.00"), -5, "-$ 5.00"},
    };
    for (const Case &c : cases) {
        ZRCurrencyFormatter formatter(c.digits, c.negativeFormat);
        EXPECT_EQ(formatter.stringFromNumber(c.amount), QString::fromUtf8(c.expected)) << c.amount;
    }

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ZRCurrencyFormatter german(2, parentheses);
    EXPECT_EQ(german.stringFromNumber(-1234.567), QString::fromUtf8("(€1.234,57)"));
    EXPECT_EQ(german.stringFromNumber(1234.567), QString::fromUtf8("1.234,57\u00A0€"));
    // Without a pattern, negatives are the locale's own.
    EXPECT_EQ(ZRCurrencyFormatter(2, QString()).stringFromNumber(-1234.567), QString::fromUtf8("-1.234,57\u00A0€"));

    // A currency without minor units keeps none unless asked.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(ZRCurrencyFormatter().stringFromNumber(1234.4), QString::fromUtf8("￥1,234"));
}

// Locales that group otherwise: a top group of one digit keeps its separator where the locale
// leaves only four-digit numbers whole (Polish, Spanish), Indian groups of two above the first
// three, and a Swiss locale with no sign of its own for its money shows its code also on the
// negative amounts.
TEST_F(CurrencyFormatter, LocalGroupingAndSigns)
{
    struct Case
    {
        QLocale locale;
        double amount;
        const char *expected;
    };
    const Case cases[] = {
        {QLocale(QLocale::Polish, QLocale::Poland), 1234.5, "1234,50\u00A0zł"},
        {QLocale(QLocale::Polish, QLocale::Poland), 1234567.5, "1\u00A0234\u00A0567,50\u00A0zł"},
        {QLocale(QLocale::Polish, QLocale::Poland), -1234567890.0, "(zł1\u00A0234\u00A0567\u00A0890,00)"},
        {QLocale(QLocale::Spanish, QLocale::Spain), 1234567.0, "1.234.567,00\u00A0€"},
        {QLocale(QLocale::Spanish, QLocale::Spain), 12345.0, "12.345,00\u00A0€"},
        {QLocale(QLocale::Hindi, QLocale::India), 1234567.5, "₹12,34,567.50"},
        {QLocale(QLocale::Hindi, QLocale::India), -123456789.0, "(₹12,34,56,789.00)"},
        {QLocale(QLocale::English, QLocale::Switzerland), 1234.5, "CHF\u00A01’234.50"},
        {QLocale(QLocale::English, QLocale::Switzerland), -1234.5, "(CHF1’234.50)"},
        {QLocale(QLocale::Italian, QLocale::Switzerland), -1234567.5, "(CHF1’234’567.50)"},
        {QLocale(QLocale::French, QLocale::Switzerland), -1234567.5, "(CHF1\u202F234\u202F567,50)"},
        {QLocale(QLocale::German, QLocale::Germany), 0.0, "0,00\u00A0€"},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        const QString shown = ZRCurrencyFormatter(2, parentheses).stringFromNumber(c.amount);
        EXPECT_EQ(shown.toStdString(), std::string(c.expected)) << c.locale.name().toStdString() << " " << c.amount;
    }
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(ZRCurrencyFormatter::currencyFormattedString(-2000000.0, true).toStdString(),
              "(zł2\u00A0000\u00A0000)");
}

TEST_F(CurrencyFormatter, ForeignCurrencies)
{
    for (const char *code : {"EUR", "GBP", "JPY", "CHF"})
        EXPECT_EQ(ZRCurrencyFormatter::findLocaleByCurrencyCode(code).currencySymbol(QLocale::CurrencyIsoCode), code);

    ZRCurrencyFormatter formatter(2, parentheses);
    formatter.customCurrency = "EUR";
    const QString euros = formatter.stringFromNumber(1234.567);
    EXPECT_TRUE(euros.contains(QString::fromUtf8("€"))) << euros.toStdString();
    EXPECT_FALSE(euros.contains('$'));
    const QString negativeEuros = formatter.stringFromNumber(-1234.567);
    EXPECT_TRUE(negativeEuros.startsWith(QString::fromUtf8("(€")) && negativeEuros.endsWith(')'))
        << negativeEuros.toStdString();

    // No locale uses the code: it still formats, with the code as the symbol.
    formatter.customCurrency = "XYZ";
    EXPECT_EQ(ZRCurrencyFormatter::findLocaleByCurrencyCode("XYZ"), QLocale::c());
    EXPECT_EQ(formatter.stringFromNumber(1234.567), "1234.57XYZ");
    EXPECT_EQ(formatter.stringFromNumber(-1234.567), "(XYZ1234.57)");
}

TEST_F(CurrencyFormatter, ShortForm)
{
    struct Case
    {
        double amount;
        bool shortFormat;
        const char *expected;
    };
    const Case cases[] = {
        {1000000.0, true, "$1,000K"},
        {1000000.01, true, "$1M"},
        {1234567.0, true, "$1.235M"},
        {9999999.0, true, "$10M"},
        {10000000.0, true, "$10M"},
        {12345678.0, true, "$12.35M"},
        {99999999.0, true, "$100M"},
        {250000000.0, true, "$250M"},
        {1234567890.0, true, "$1,234.6M"},
        {100000.0, true, "$100,000"},
        {100000.01, true, "$100K"},
        {123456.0, true, "$123.5K"},
        {999.4, true, "$999"},
        {-5000000.0, true, "($5,000,000)"},
        {-50.6, true, "($51)"},
        {1234567.8, false, "$1,234,568"},
        {-1234567.8, false, "($1,234,568)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZRCurrencyFormatter::currencyFormattedString(c.amount, c.shortFormat), c.expected) << c.amount;

    // The letter follows the whole text, after the symbol where the locale puts it last.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ZRCurrencyFormatter::currencyFormattedString(1500000.0, true), QString::fromUtf8("1,5\u00A0€M"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ZRCurrencyFormatter::currencyFormattedString(1234567.0, true), "1.235M");
    EXPECT_EQ(ZRCurrencyFormatter::currencyFormattedString(-1234.5, false), "(1234)"); // half to even
}

// The desktop's locale can take its money from another region (LC_MONETARY) than its language
// and numbers (LANG). The system locale is read once per process, so each such desktop is a run
// of this case in a child process; the child, told by KAVLO_MONEY_DIGITS what to find, checks
// the texts. Yen have no minor unit and dinars three, whatever language writes them.
TEST(CurrencyFormatterMixedDesktop, MoneyKeepsItsOwnDigits)
{
    const QByteArray expected = qgetenv("KAVLO_MONEY_DIGITS");
    if (!expected.isEmpty()) {
        const QStringList texts = QString::fromUtf8(expected).split(QLatin1Char('|'));
        ASSERT_EQ(texts.size(), 4);
        const ZRCurrencyFormatter twoDigits(2, parentheses);
        const QStringList shown = {twoDigits.stringFromNumber(899.0), twoDigits.stringFromNumber(24.9),
                                   twoDigits.stringFromNumber(-1234.567), ZRCurrencyFormatter().stringFromNumber(1234.5)};
        EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), texts.join(QLatin1Char('|')).toStdString());
        return;
    }

    struct Desktop
    {
        const char *language;
        const char *money;
        const char *texts; // 899, 24.9, -1234.567 with two digits; 1234.5 with the currency's own
    };
    const Desktop desktops[] = {
        {"en_US.UTF-8", "ja_JP.UTF-8", "￥899|￥24.9|(￥1,234.57)|￥1,234"},
        {"ja_JP.UTF-8", "en_US.UTF-8", "$899.00|$24.90|($1,234.57)|$1,234.50"},
        {"en_US.UTF-8", "fr_TN.UTF-8", "DT899.00|DT24.90|(DT1,234.57)|DT1,234.500"},
        {"de_DE.UTF-8", "ko_KR.UTF-8", "899\u00A0₩|24,9\u00A0₩|(₩1.234,57)|1.234\u00A0₩"},
        {"de_DE.UTF-8", "de_DE.UTF-8", "899,00\u00A0€|24,90\u00A0€|(€1.234,57)|1.234,50\u00A0€"},
    };
    for (const Desktop &desktop : desktops) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only LANG and LC_MONETARY speak: LC_ALL, LC_NUMERIC or LC_MESSAGES of the desktop
        // running the tests would take over the language's part.
        for (const QString &name : environment.keys())
            if (name.startsWith(QLatin1String("LC_")))
                environment.remove(name);
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(desktop.language));
        environment.insert(QStringLiteral("LC_MONETARY"), QString::fromLatin1(desktop.money));
        environment.insert(QStringLiteral("KAVLO_MONEY_DIGITS"), QString::fromUtf8(desktop.texts));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CurrencyFormatterMixedDesktop.MoneyKeepsItsOwnDigits")});
        ASSERT_TRUE(child.waitForFinished(60000)) << desktop.money;
        EXPECT_EQ(child.exitCode(), 0) << desktop.language << " with the money of " << desktop.money << ":\n"
                                       << child.readAll().toStdString();
    }
}

} // namespace

