#include "Model/ZRCurrencyFormatter.h"

#include "Model/ZRLenientNumbers.h"

#include <QHash>
#include <QMetaType>
#include <QMutex>

#include <algorithm>
#include <cmath>

const QString ZRCurrencyFormatter::parenthesesNegativeFormat = QStringLiteral(u"(\u00A4" "00.0)");

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Fraction digits the locale writes money with (2 for dollars, 0 for yen).
int writtenDigits(const QLocale &locale)
{
    const QString sample = locale.toCurrencyString(1.0, QStringLiteral("X"));
    const qsizetype point = sample.indexOf(locale.decimalPoint());
    if (point < 0)
        return 0;
    int digits = 0;
    for (qsizetype i = point + locale.decimalPoint().size(); i < sample.size() && sample.at(i).isDigit(); ++i)
        ++digits;
    return digits;
}

// Fraction digits of the locale's currency (2 for dollars, 0 for yen, 3 for Kuwaiti dinars). The
// desktop's locale may take its money from another region (LC_MONETARY) than its language and
// numbers (LANG), and then writes the money with the digits of the language's region: yen with
// two, dollars with none. The digits belong to the currency, so they are taken from a locale
// whose own currency it is, once per currency.
int currencyDigits(const QLocale &locale)
{
    const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
    if (code.isEmpty()
        || QLocale(locale.language(), locale.script(), locale.territory()).currencySymbol(QLocale::CurrencyIsoCode) == code)
        return writtenDigits(locale);

    static QMutex mutex;
    static QHash<QString, int> digitsByCode;
    const QMutexLocker lock(&mutex);
    auto found = digitsByCode.constFind(code);
    if (found == digitsByCode.cend()) {
        const QLocale owner = ZRCurrencyFormatter::findLocaleByCurrencyCode(code);
        found = digitsByCode.insert(code, owner.currencySymbol(QLocale::CurrencyIsoCode) == code
                                              ? writtenDigits(owner) : writtenDigits(locale));
    }
    return *found;
}

// Fewest digits in [minDigits, maxDigits] that show the value as maxDigits would.
int shownDigits(double magnitude, int minDigits, int maxDigits)
{
    if (maxDigits <= minDigits)
        return maxDigits;
    const QString text = QString::number(magnitude, 'f', maxDigits);
    int digits = maxDigits;
    for (qsizetype i = text.size() - 1; digits > minDigits && text.at(i) == QLatin1Char('0'); --i)
        --digits;
    return digits;
}

// Whether Qt writes the locale's numbers grouped otherwise than the locale (a million in Polish
// or Spanish), asked once per locale and thread: most locales need no second look.
bool groupsOtherwise(const QLocale &locale)
{
    thread_local QLocale last = QLocale::c();
    thread_local bool otherwise = false;
    thread_local bool known = false;
    if (!known || !(locale == last)) {
        const QString million = locale.toString(1e6, 'f', 0);
        otherwise = zrnumbers::regroupedNumber(million, locale) != million;
        last = locale;
        known = true;
    }
    return otherwise;
}

// The locale's text of a whole amount, with the number grouped as the locale groups it.
QString withNumberRegrouped(const QString &text, double magnitude, int digits, const QLocale &locale)
{
    if (!std::isfinite(magnitude) || !groupsOtherwise(locale))
        return text;
    const QString written = locale.toString(magnitude, 'f', digits);
    const QString grouped = zrnumbers::regroupedNumber(written, locale);
    if (grouped == written)
        return text;
    QString fixed = text;
    const qsizetype at = fixed.indexOf(written);
    return at < 0 ? text : fixed.replace(at, written.size(), grouped);
}

// The text around the digits of a number pattern, with the currency sign replaced.
void affixesOf(const QString &pattern, const QString &symbol, QString *prefix, QString *suffix)
{
    static const QString numeric = QStringLiteral("0123456789#.,@");
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (numeric.contains(pattern.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    *prefix = first < 0 ? pattern : pattern.left(first);
    *suffix = first < 0 ? QString() : pattern.mid(last + 1);
    prefix->replace(QChar(0x00A4), symbol);
    suffix->replace(QChar(0x00A4), symbol);
}

} // namespace

ZRCurrencyFormatter::ZRCurrencyFormatter(int maxFractionDigits, const QString &negativeFormat)
    : numDigits(maxFractionDigits), negativeFormat(negativeFormat)
{
}

QString ZRCurrencyFormatter::stringForObjectValue(const QVariant &value) const
{
    if (!isNumber(value))
        return {};
    return stringFromNumber(value.toDouble());
}

QString ZRCurrencyFormatter::stringFromNumber(double number) const
{
    QLocale locale;
    QString symbol; // null: the locale's own
    if (!customCurrency.isEmpty()) {
        locale = findLocaleByCurrencyCode(customCurrency);
        symbol = locale.currencySymbol(QLocale::CurrencyIsoCode) == customCurrency ? locale.currencySymbol()
                                                                                   : customCurrency;
    }

    const int ownDigits = currencyDigits(locale);
    const int maxDigits = numDigits >= 0 ? numDigits : ownDigits;
    const int minDigits = std::min(m_minDigits >= 0 ? m_minDigits : ownDigits, maxDigits);
    const int digits = shownDigits(std::fabs(number), minDigits, maxDigits);
    // Money rounds half to even at the last shown digit, as number formatters do by default.
    if (std::isfinite(number)) {
        const double scale = std::pow(10.0, digits);
        const double scaled = std::fabs(number) * scale;
        if (scaled < 1e15)
            number = std::copysign(std::nearbyint(scaled) / scale, number);
    }

    // An amount that rounds to zero is shown as zero, never as a negative zero.
    const QString magnitude = QString::number(std::fabs(number), 'f', digits);
    const bool roundsToZero = std::isfinite(number) && std::none_of(magnitude.cbegin(), magnitude.cend(),
                                           [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (roundsToZero)
        number = 0.0;

    if (number < 0 && !negativeFormat.isNull()) {
        // A locale without a sign of its own for its money (English or Italian in Switzerland)
        // writes its code, as its positive amounts do ("CHF 1’234.50"): "(CHF1’234.50)", not a
        // bare "(1’234.50)".
        QString sign = symbol.isNull() ? locale.currencySymbol() : symbol;
        if (sign.isEmpty())
            sign = locale.currencySymbol(QLocale::CurrencyIsoCode);
        QString prefix, suffix;
        affixesOf(negativeFormat, sign, &prefix, &suffix);
        return withNumberRegrouped(prefix + locale.toString(-number, 'f', digits) + suffix, -number, digits, locale);
    }
    return withNumberRegrouped(locale.toCurrencyString(number, symbol, digits), std::fabs(number), digits, locale);
}

int ZRCurrencyFormatter::currencyFractionDigits(const QLocale &locale)
{
    return currencyDigits(locale);
}

QLocale ZRCurrencyFormatter::findLocaleByCurrencyCode(const QString &code)
{
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales)
        if (locale.currencySymbol(QLocale::CurrencyIsoCode) == code)
            return locale;
    return QLocale::c();
}

QString ZRCurrencyFormatter::currencyFormattedString(double amount, bool shortFormat)
{
    ZRCurrencyFormatter formatter(0, parenthesesNegativeFormat);
    if (!shortFormat)
        return formatter.stringFromNumber(amount);

    // Abbreviated amounts show at most the given digits: 1,000K and 250M, not 1,000.0K.
    auto abbreviated = [&formatter](double value, int digits, QChar suffix) {
        formatter.numDigits = digits;
        formatter.m_minDigits = 0;
        return formatter.stringFromNumber(value) + suffix;
    };
    if (amount > 1000000.0 && amount < 10000000.0)
        return abbreviated(amount / 1000000.0, 3, QLatin1Char('M'));
    if (amount >= 10000000.0 && amount < 100000000.0)
        return abbreviated(amount / 1000000.0, 2, QLatin1Char('M'));
    if (amount >= 100000000.0)
        return abbreviated(amount / 1000000.0, 1, QLatin1Char('M'));
    if (amount > 100000.0 && amount <= 1000000.0)
        return abbreviated(amount / 1000.0, 1, QLatin1Char('K'));
    return formatter.stringFromNumber(amount);
}
