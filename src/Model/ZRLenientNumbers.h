#pragma once
// Reading numbers the user typed into a form. The forms show amounts in the locale's currency
// form, negatives in parentheses, and percentages with a sign; the user may type any of those
// back, or a plain number in the locale's form. Nothing else reads: no exponent ("1e5"), no
// blank inside a number ("10 20") unless the locale groups digits with one, no separators of
// another locale. The invisible direction marks of Arabic, Hebrew and Persian locales' forms are
// ignored, whether there or not, and the full-width digits, separators and signs that Japanese,
// Chinese and Korean input methods give read as the ASCII ones. Each reader answers none for text
// it cannot read, so the caller can say so instead of storing a wrong value.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace zrnumbers {

// A number in the locale's form: an optional sign, digits grouped with the locale's group
// separator in the locale's places ("1.234,5" in German, "1,234.5" in English), and the
// locale's decimal separator. Blanks around it are ignored. None for empty text.
std::optional<double> parseNumber(const QString &text, const QLocale &locale);

// The largest whole number read exactly: 2^53 - 1. Beyond it a double holds only every second
// whole number, so one typed there could be kept as its neighbour.
constexpr qint64 kLargestWholeNumber = 9007199254740991;

// A whole number, read as parseNumber does; none when the text has a fraction, and none beyond
// kLargestWholeNumber either way.
std::optional<qint64> parseWholeNumber(const QString &text, const QLocale &locale);

// An amount of money: a number as parseNumber reads it, with at most one currency sign before
// or after it ("$1,234.50", "1.234,50 €", "USD 20"), negative with a minus sign or in
// parentheses ("($1,234.50)"). The signs read are the locale's symbol and code (unless
// `localeSigns` is false: an amount of another money) and the given `currencySigns`, a yen sign
// among them in either width ("¥" or "￥"); any other currency sign makes the text unreadable
// (none), as does empty text.
std::optional<double> parseMoney(const QString &text, const QLocale &locale,
                                 const QStringList &currencySigns = QStringList(), bool localeSigns = true);

// The number text `number` (digits, separators, a decimal separator; no sign) with its whole
// part grouped as the locale groups it. Qt 6.4 writes no separator before a top group shorter
// than the locale's least grouping, also in numbers long enough to be grouped: one million in
// Polish "1234 567,00", in Spanish "1234.567,00". Here it is "1 234 567,00" and "1.234.567,00";
// a number too short to be grouped (1234 in either) stays whole. parseNumber reads both forms.
QString regroupedNumber(const QString &number, const QLocale &locale);

// A percentage as a fraction: "7.5%", "7,5 %" in German or a plain "7.5" all give 0.075. The
// percent sign may stand before or after the number, once.
std::optional<double> parsePercent(const QString &text, const QLocale &locale);

// A number as the forms, the details and the reports write it: in the locale's form (grouped as
// the locale's number options say) with at most `maxDigits` fraction digits, trailing zeros
// dropped, in the locale's own digits: 2.5, 3, 0.75. parseNumber reads it back.
QString decimalText(double value, int maxDigits, const QLocale &locale);

} // namespace zrnumbers
