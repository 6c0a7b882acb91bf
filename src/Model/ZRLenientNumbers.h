#pragma once
// Reading numbers the user typed into a form. The forms show amounts in the locale's currency
// form, negatives in parentheses, and percentages with a sign; the user may type any of those
// back, or a plain number. Each reader answers none for text it cannot read, so the caller can
// say so instead of storing a wrong value.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace zrnumbers {

// A plain number in the locale's form ("1.234,5" in German), else in the C form ("1234.5").
// White space (the French group separator among it) is ignored. None for empty text.
std::optional<double> parseNumber(const QString &text, const QLocale &locale);

// A whole number, read as parseNumber does; none when the text has a fraction.
std::optional<qint64> parseWholeNumber(const QString &text, const QLocale &locale);

// An amount of money: a plain number, the locale's currency form ("$1,234.50", "1.234,50 €"),
// or a negative one in parentheses ("($1,234.50)") or with a minus sign. The locale's symbol
// and code and the given `currencySigns` are ignored; any other currency sign makes the text
// unreadable (none), as does empty text.
std::optional<double> parseMoney(const QString &text, const QLocale &locale,
                                 const QStringList &currencySigns = QStringList());

// A percentage as a fraction: "7.5%", "7,5 %" in German or a plain "7.5" all give 0.075.
std::optional<double> parsePercent(const QString &text, const QLocale &locale);

} // namespace zrnumbers
