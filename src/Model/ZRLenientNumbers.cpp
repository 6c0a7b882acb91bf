#include "ZRLenientNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zrnumbers {

namespace {

QString withoutWhiteSpace(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            result.append(c);
    return result;
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// A minus sign in any of its forms becomes the ASCII one that both readers take.
QString normalisedSigns(QString text, const QLocale &locale)
{
    text.replace(QChar(0x2212), QLatin1Char('-'));
    if (!locale.negativeSign().isEmpty() && locale.negativeSign() != QLatin1String("-"))
        text.replace(locale.negativeSign(), QStringLiteral("-"));
    return text;
}

} // namespace

std::optional<double> parseNumber(const QString &text, const QLocale &locale)
{
    const QString compact = normalisedSigns(withoutWhiteSpace(text), locale);
    if (!hasDigit(compact))
        return std::nullopt;
    // The locale's own form comes first, so "1.234" is a thousand and more in German; a number
    // written the C way ("20.5" in German) is still read when the locale cannot read it.
    bool ok = false;
    double value = locale.toDouble(compact, &ok);
    if (!ok)
        value = QLocale::c().toDouble(compact, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseWholeNumber(const QString &text, const QLocale &locale)
{
    const std::optional<double> value = parseNumber(text, locale);
    if (!value || std::floor(*value) != *value)
        return std::nullopt;
    // Beyond 2^53 a double no longer tells whole numbers apart.
    constexpr double limit = 9007199254740992.0;
    if (std::fabs(*value) > limit)
        return std::nullopt;
    return static_cast<qint64>(*value);
}

std::optional<double> parseMoney(const QString &text, const QLocale &locale, const QStringList &currencySigns)
{
    QStringList signs = currencySigns;
    signs << locale.currencySymbol(QLocale::CurrencySymbol) << locale.currencySymbol(QLocale::CurrencyIsoCode);
    signs.removeAll(QString());
    // Longer signs first, so "HK$" goes whole before "$" would leave "HK" behind.
    std::sort(signs.begin(), signs.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });

    QString rest = text;
    for (const QString &sign : std::as_const(signs))
        rest.remove(sign);
    // Another currency's sign would be read as this money: "£100" is not 100 dollars.
    if (std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.category() == QChar::Symbol_Currency; }))
        return std::nullopt;
    rest = normalisedSigns(withoutWhiteSpace(rest), locale);

    bool negative = false;
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) {
        rest = rest.mid(1, rest.size() - 2);
        // "(-5)" says negative twice: no reading of it is safe.
        if (rest.startsWith(QLatin1Char('-')) || rest.startsWith(QLatin1Char('+')))
            return std::nullopt;
        negative = true;
    }
    const std::optional<double> value = parseNumber(rest, locale);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<double> parsePercent(const QString &text, const QLocale &locale)
{
    QString rest = text;
    rest.remove(locale.percent());
    rest.remove(QLatin1Char('%'));
    rest.remove(QChar(0x066A)); // Arabic percent sign
    const std::optional<double> value = parseNumber(rest, locale);
    if (!value)
        return std::nullopt;
    return *value / 100.0;
}

} // namespace zrnumbers
