/*
 * Loads built-in tables of currencies and tag colours into the store and works out what each
 * foreign currency is worth in the user's local one. The currency records hold rates against the
 * euro; the cross rates are derived from them and kept apart in exchangeRates, which is what
 * lookups read. Setup therefore has to run first, and a changed currency record shows in lookups
 * only after recalculateRates has run again.
 */
#include "Model/ZRData.h"

#include <QLocale>

#include <cmath>

namespace {

struct CurrencyEntry
{
    const char *code;
    const char *symbol;
    const char *fullName;
    // Units of this currency for one euro, so 143.0 for JPY means 143 yen to the euro. It must not
    // be zero, because recalculateRates divides by it.
    double ratePerEuro;
};

// Built-in rates; nothing in the program fetches newer ones. Names are shown as they stand.
const CurrencyEntry kCurrencies[] = {
    {"EUR", "€", "Euro", 1.0},
    {"USD", "$", "US dollar", 1.1915},
    {"JPY", "¥", "Japanese yen", 143.0},
    {"BGN", "лв.", "Bulgarian lev", 1.9558},
    {"CZK", "Kč", "Czech koruna", 27.676},
    {"DKK", "kr", "Danish krone", 7.441},
    {"GBP", "£", "Pound sterling", 0.7827},
    {"HUF", "Ft", "Hungarian forint", 318.32},
    {"PLN", "zł", "Polish zloty", 4.2979},
    {"RON", "L", "Romanian leu", 4.4975},
    {"SEK", "kr", "Swedish krona", 9.4882},
    {"CHF", "CHF", "Swiss franc", 1.2016},
    {"NOK", "kr", "Norwegian krone", 9.1075},
    {"HRK", "kn", "Croatian kuna", 7.6738},
    {"RUB", "₽", "Russian rouble", 70.388},
    {"TRY", "₺", "Turkish lira", 2.7869},
    {"AUD", "$", "Australian dollar", 1.4755},
    {"BRL", "R$", "Brasilian real", 3.2334},
    {"CAD", "$", "Canadian dollar", 1.4041},
    {"CNY", "¥", "Chinese yuan renminbi", 7.4111},
    {"HKD", "HK$", "Hong Kong dollar", 9.2409},
    {"ILS", "₪", "Israeli shekel", 4.712},
    {"INR", "₹", "Indian rupee", 75.6156},
    {"KRW", "₩", "South Korean won", 1323.73},
    {"MXN", "Mex$", "Mexican peso", 17.695},
    {"MYR", "RM", "Malaysian ringgit", 4.2215},
    {"NZD", "$", "New Zealand", 1.5515},
    {"PHP", "₱", "Philippine peso", 53.674},
    {"SGD", "S$", "Singapore dollar", 1.592},
    {"THB", "฿", "Thai baht", 39.297},
    {"ZAR", "R", "South African rand", 13.9739},
};

struct TagColorEntry
{
    const char *name;
    ZRRgba fill;
    ZRRgba text;
};

const ZRRgba kWhite{1.0, 1.0, 1.0, 1.0};
const ZRRgba kBlack{0.0, 0.0, 0.0, 1.0};
const ZRRgba kDarkGrey{0.3, 0.3, 0.3, 1.0};

const TagColorEntry kTagColors[] = {
    {"BLUE", {0.29, 0.75, 0.97, 1.0}, kWhite},
    {"RED", {0.99, 0.38, 0.36, 1.0}, kWhite},
    {"YELLOW", {1.0, 0.83, 0.32, 1.0}, kDarkGrey},
    {"ORANGE", {1.0, 0.66, 0.29, 1.0}, kWhite},
    {"GREEN", {0.53, 0.87, 0.41, 1.0}, kDarkGrey},
    {"PINK", {0.83, 0.57, 0.9, 1.0}, kBlack},
    {"GRAY", {0.64, 0.64, 0.65, 1.0}, kWhite},
    {"WHITE", {0.9, 0.9, 0.9, 1.0}, {0.56, 0.56, 0.57, 1.0}},
};

} // namespace

// Can run again: each table is emptied before it is filled. The currency records are created anew,
// so a rate set earlier through setExchangeRateFor gives way to the built-in one.
void ZRData::setUpTagColorsAndCurrencies()
{
    tagColors.clear();
    for (const TagColorEntry &entry : kTagColors) {
        const QString name = QString::fromLatin1(entry.name);
        const ZRRgba &fill = entry.fill;
        // Outlines are the fill darkened to two thirds.
        const ZRRgba line{fill.red * 2.0 / 3.0, fill.green * 2.0 / 3.0, fill.blue * 2.0 / 3.0, 1.0};
        // Each colour gets three keys: BLUE, BLUE_LINE and BLUE_TEXT, for example. The blue fill's
        // red part of 0.29 becomes about 0.193 in the line colour.
        tagColors.insert(name, fill);
        tagColors.insert(name + QStringLiteral("_LINE"), line);
        tagColors.insert(name + QStringLiteral("_TEXT"), entry.text);
    }

    supportedCurrencies.clear();
    for (const CurrencyEntry &entry : kCurrencies) {
        const QString code = QString::fromLatin1(entry.code);
        supportedCurrencies.insert(code, std::make_shared<ZRM_Currency>(QString::fromUtf8(entry.symbol), code,
                                                                        QString::fromUtf8(entry.fullName), code,
                                                                        entry.ratePerEuro));
    }

    localCurrencyCode = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    // Gives null when the locale's currency code is not in the table, which turns foreign
    // currencies off on the next line.
    localCurrency = supportedCurrencies.value(localCurrencyCode);
    supportsForeignCurrencies = localCurrency != nullptr;
    // Needed here as well, since recalculateRates returns before its own clear when the local
    // currency is not supported and would leave old rates behind.
    exchangeRates.clear();
    recalculateRates();
    exchangeRateIsUpToDate = false;
}

void ZRData::recalculateRates()
{
    if (!supportsForeignCurrencies)
        return;
    exchangeRates.clear();
    const ZRM_CurrencyPtr local = supportedCurrencies.value(localCurrencyCode);
    if (!local)
        return;
    for (auto it = supportedCurrencies.cbegin(); it != supportedCurrencies.cend(); ++it) {
        if (it.key() == localCurrencyCode)
            continue;
        // Local units for one foreign unit: with USD as local currency, GBP gives 1.1915 / 0.7827,
        // so a pound is about 1.52 dollars.
        exchangeRates.insert(it.key(), ZRM_ExchangeRate(it.key(), local->exchangeRate / it.value()->exchangeRate));
    }
}

double ZRData::getExchangeRateFor(const QString &code) const
{
    const auto it = exchangeRates.constFind(code);
    // The local currency has no entry of its own, so it gets 1.0 here, as does an unknown code.
    return it == exchangeRates.cend() ? 1.0 : it->exchangeRate;
}

void ZRData::setExchangeRateFor(const QString &code, const QString &rate)
{
    const ZRM_CurrencyPtr currency = supportedCurrencies.value(code);
    if (!currency)
        return;
    bool ok = false;
    // Reads the number as the default locale writes it: "1,25" is 1.25 under a German one. Empty
    // text leaves ok false, and the old rate stays.
    const double value = QLocale().toDouble(rate.trimmed(), &ok);
    // A zero, negative or endless rate would turn every converted value into nonsense.
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return;
    currency->exchangeRate = value;
}
