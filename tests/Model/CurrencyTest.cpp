// The currency table, the local currency from the locale, exchange rates and tag colours.

#include "DefaultLocale.h"
#include "Model/ZRData.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A store made while `locale` is the current one; the old default comes back afterwards.
class CurrencyStore : public ::testing::Test
{
protected:
    // The locale goes in before the store is built, because the store takes its local currency
    // from the default locale. The returned reference lasts only until the next call, which
    // replaces the store.
    ZRData &storeIn(const QLocale &locale)
    {
        // emplace destroys the guard of an earlier call before building the new one, so guards
        // never nest within a test.
        m_locale.emplace(locale);
        // On a second call the new store is built over the same folder while the previous one
        // still exists; the assignment then destroys the old one.
        m_store = std::make_unique<ZRData>(m_folder.path());
        return *m_store;
    }

private:
    // Members are destroyed in reverse order: the store first, then its folder, and the locale
    // last.
    std::optional<kavlo::test::DefaultLocale> m_locale;
    QTemporaryDir m_folder;
    std::unique_ptr<ZRData> m_store;
};

TEST_F(CurrencyStore, TableHoldsThirtyOneCurrenciesNamedByCode)
{
    const ZRData &store = storeIn(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(store.supportedCurrencies.size(), 31);
    for (auto it = store.supportedCurrencies.cbegin(); it != store.supportedCurrencies.cend(); ++it) {
        EXPECT_EQ(it.value()->ShortName, it.key());
        EXPECT_EQ(it.value()->ImageName, it.key());
        // Rates are units per euro and serve as divisors when one currency is expressed in
        // another, so zero must not occur.
        EXPECT_GT(it.value()->exchangeRate, 0.0) << it.key().toStdString();
    }
    const ZRM_Currency &bgn = *store.supportedCurrencies.value("BGN");
    EXPECT_EQ(bgn.Symbol, QString::fromUtf8("лв."));
    EXPECT_EQ(bgn.FullName, "Bulgarian lev");
    EXPECT_DOUBLE_EQ(bgn.exchangeRate, 1.9558);
    // Names are compared letter for letter, so a changed wording in the table must be changed here
    // too.
    EXPECT_EQ(store.supportedCurrencies.value("BRL")->FullName, "Brasilian real");
    EXPECT_EQ(store.supportedCurrencies.value("NZD")->FullName, "New Zealand");
    EXPECT_EQ(store.supportedCurrencies.value("INR")->Symbol, QString::fromUtf8("₹"));
    EXPECT_DOUBLE_EQ(store.supportedCurrencies.value("KRW")->exchangeRate, 1323.73);
    EXPECT_FALSE(store.exchangeRateIsUpToDate);
}

TEST_F(CurrencyStore, RatesAgainstTheLocalCurrency)
{
    {
        const ZRData &store = storeIn(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(store.localCurrencyCode, "USD");
        // Stops the test here if the pointer is null, since the next check dereferences it.
        ASSERT_TRUE(store.localCurrency);
        EXPECT_EQ(store.localCurrency->FullName, "US dollar");
        EXPECT_TRUE(store.supportsForeignCurrencies);
        // The 31 supported currencies less the local one, which gets no entry of its own.
        EXPECT_EQ(store.exchangeRates.size(), 30);
        EXPECT_FALSE(store.exchangeRates.contains("USD"));
        EXPECT_DOUBLE_EQ(store.getExchangeRateFor("EUR"), 1.1915);
        // A rate is the local currency's units per euro divided by the foreign one's: 1.1915 /
        // 0.7827 is about 1.5223 dollars for a pound.
        EXPECT_DOUBLE_EQ(store.getExchangeRateFor("GBP"), 1.1915 / 0.7827);
        EXPECT_EQ(store.exchangeRates.value("GBP").ShortName, "GBP");
        // The local currency and an unknown code both answer 1, so a result of 1 does not show
        // that the code is supported.
        EXPECT_DOUBLE_EQ(store.getExchangeRateFor("USD"), 1.0);
        EXPECT_DOUBLE_EQ(store.getExchangeRateFor("ARS"), 1.0);
        // 100 pounds are worth about 152 dollars.
        EXPECT_NEAR(100 * store.getExchangeRateFor("GBP"), 152.23, 0.01);
    }
    {
        const ZRData &store = storeIn(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(store.localCurrencyCode, "EUR");
        EXPECT_EQ(store.exchangeRates.size(), 30);
        // With the euro as local currency the dividend is 1, so a yen is worth 1 / 143, about
        // 0.007 euros.
        EXPECT_DOUBLE_EQ(store.getExchangeRateFor("JPY"), 1.0 / 143.0);
        EXPECT_DOUBLE_EQ(store.getExchangeRateFor("EUR"), 1.0);
    }
}

TEST_F(CurrencyStore, UnsupportedAndCLocalesHaveNoForeignCurrencies)
{
    for (const QLocale &locale : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        ZRData &store = storeIn(locale);
        EXPECT_EQ(store.localCurrencyCode, locale.currencySymbol(QLocale::CurrencyIsoCode));
        EXPECT_FALSE(store.localCurrency);
        EXPECT_FALSE(store.supportsForeignCurrencies);
        EXPECT_TRUE(store.exchangeRates.isEmpty());
        EXPECT_EQ(store.supportedCurrencies.size(), 31);
        // Without a local currency even EUR and USD, which are in the table, answer 1.
        for (const char *code : {"EUR", "USD", "ARS", ""})
            EXPECT_DOUBLE_EQ(store.getExchangeRateFor(code), 1.0) << code;

        // Setting a rate and recalculating must not create entries when there is no local currency
        // to rate against.
        store.setExchangeRateFor("GBP", "0.9");
        store.recalculateRates();
        EXPECT_TRUE(store.exchangeRates.isEmpty());
    }
}

TEST_F(CurrencyStore, SettingARateTakesOnlyPositiveNumbersOfKnownCodes)
{
    ZRData &store = storeIn(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        const char *code;
        const char *text;
        double expectedPerEuro; // the GBP rate afterwards, or that code's
    };
    // The cases share one store and run in order: a rejected text leaves the rate of the case
    // before it, so 0.9 stays from the second case until "1,234.5" is read with its group
    // separator. Reordering them changes the expected values.
    const Case cases[] = {
        {"GBP", "0.85", 0.85},    {"GBP", " 0.9 ", 0.9}, {"GBP", "abc", 0.9}, {"GBP", "0", 0.9},
        {"GBP", "-1.5", 0.9},     {"GBP", "", 0.9},      {"GBP", "inf", 0.9}, {"GBP", "1,234.5", 1234.5},
    };
    for (const Case &c : cases) {
        store.setExchangeRateFor(c.code, c.text);
        EXPECT_DOUBLE_EQ(store.supportedCurrencies.value(c.code)->exchangeRate, c.expectedPerEuro) << c.text;
    }

    // Unknown codes are ignored and add nothing to the table.
    store.setExchangeRateFor("ARS", "900");
    EXPECT_FALSE(store.supportedCurrencies.contains("ARS"));
    EXPECT_EQ(store.supportedCurrencies.size(), 31);

    // The rates follow only once recalculated.
    store.setExchangeRateFor("GBP", "0.8");
    EXPECT_DOUBLE_EQ(store.getExchangeRateFor("GBP"), 1.1915 / 0.7827);
    store.recalculateRates();
    EXPECT_DOUBLE_EQ(store.getExchangeRateFor("GBP"), 1.1915 / 0.8);
    // A new rate for the local currency moves the others too: the euro becomes 1.2 / 1. The
    // localCurrency object must show the new value as well, and repeated recalculation must leave
    // 30 entries.
    store.setExchangeRateFor("USD", "1.2");
    store.recalculateRates();
    EXPECT_DOUBLE_EQ(store.getExchangeRateFor("EUR"), 1.2);
    EXPECT_DOUBLE_EQ(store.localCurrency->exchangeRate, 1.2);
    EXPECT_EQ(store.exchangeRates.size(), 30);
}

TEST_F(CurrencyStore, RatesAreReadInTheCurrentLocale)
{
    ZRData &store = storeIn(QLocale(QLocale::German, QLocale::Germany));
    // The comma is the German decimal sign. The table starts yen at 143, so a rejected text would
    // not pass unnoticed.
    store.setExchangeRateFor("JPY", "150,5");
    EXPECT_DOUBLE_EQ(store.supportedCurrencies.value("JPY")->exchangeRate, 150.5);
}

TEST_F(CurrencyStore, TagColorTable)
{
    const ZRData &store = storeIn(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList names = {"BLUE", "RED", "YELLOW", "ORANGE", "GREEN", "PINK", "GRAY", "WHITE"};
    // Eight names with three entries each: the fill, its _LINE and its _TEXT.
    ASSERT_EQ(store.tagColors.size(), 24);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // Checked before the reads below, because value() returns a default colour for a missing
        // key instead of failing.
        ASSERT_TRUE(store.tagColors.contains(name) && store.tagColors.contains(name + "_LINE")
                    && store.tagColors.contains(name + "_TEXT"));
        const ZRRgba fill = store.tagColors.value(name);
        const ZRRgba line = store.tagColors.value(name + "_LINE");
        // The line colour is the fill darkened to two thirds per channel, so a blue fill's red of
        // 0.29 gives about 0.193. Alpha is not scaled and stays 1.
        EXPECT_DOUBLE_EQ(line.red, fill.red * 2 / 3);
        EXPECT_DOUBLE_EQ(line.green, fill.green * 2 / 3);
        EXPECT_DOUBLE_EQ(line.blue, fill.blue * 2 / 3);
        EXPECT_EQ(fill.alpha, 1.0);
        EXPECT_EQ(line.alpha, 1.0);
    }
    // The outer parentheses keep the macro from splitting the braced values at their commas.
    EXPECT_EQ(store.tagColors.value("BLUE"), (ZRRgba{0.29, 0.75, 0.97, 1.0}));
    EXPECT_NEAR(store.tagColors.value("YELLOW_LINE").red, 0.6667, 1e-4);
    // Text colours follow no formula from the fill, so they are checked as separate values.
    EXPECT_EQ(store.tagColors.value("PINK_TEXT"), (ZRRgba{0, 0, 0, 1}));
    EXPECT_EQ(store.tagColors.value("WHITE_TEXT"), (ZRRgba{0.56, 0.56, 0.57, 1}));
    EXPECT_EQ(store.tagColors.value("GREEN_TEXT"), (ZRRgba{0.3, 0.3, 0.3, 1}));
    EXPECT_EQ(store.tagColors.value("RED_TEXT"), (ZRRgba{1, 1, 1, 1}));
}

} // namespace
