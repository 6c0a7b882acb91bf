#pragma once
// Money amounts as text, in the current locale or in the locale of a given currency, with an
// optional short form (K, M) for tight labels. Used by screens, reports and the CSV export.

#include <QLocale>
#include <QString>
#include <QVariant>

class ZRCurrencyFormatter
{
public:
    // The negative pattern used throughout the program: the amount in parentheses, no minus.
    static const QString parenthesesNegativeFormat; // "(¤00.0)"

    ZRCurrencyFormatter() = default;
    ZRCurrencyFormatter(int maxFractionDigits, const QString &negativeFormat);

    int numDigits = -1;     // most fraction digits; -1 leaves the currency's own
    QString customCurrency; // ISO 4217 code; empty: the current locale
    QString negativeFormat; // pattern for negative amounts, "¤" standing for the symbol; null: the locale's

    // The text of a number; a null string for anything that is not a number.
    QString stringForObjectValue(const QVariant &value) const;
    QString stringFromNumber(double number) const;

    // Fraction digits of the locale's currency: 2 for dollars, 0 for yen, 3 for Kuwaiti dinars.
    static int currencyFractionDigits(const QLocale &locale = QLocale());

    // A locale whose currency is `code`; when none is, the C locale (the caller shows the code).
    static QLocale findLocaleByCurrencyCode(const QString &code);

    // The amount in the current locale, abbreviated with K or M when `shortFormat` is set.
    static QString currencyFormattedString(double amount, bool shortFormat);

private:
    int m_minDigits = -1;   // fewest fraction digits; -1: the currency's own, at most numDigits
};
