#include "Model/ZRLenientNumbers.h"

#include "Model/ZRStringUtilities.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zrnumbers {

namespace {

constexpr QChar kMinusSign(0x2212);
constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kNarrowNoBreakSpace(0x202F);
constexpr QChar kRightSingleQuote(0x2019);
constexpr QChar kYenSign(0x00A5);
constexpr QChar kFullWidthYenSign(0xFFE5);

bool isBlank(QChar c)
{
    return c.isSpace();
}

// The text as typed, with the invisible direction marks of right-to-left locales left out and
// the full-width forms that Japanese, Chinese and Korean input methods give (digits, "，", "．",
// "－", "（）", "％", "＄" and the ideographic space) made their ASCII ones. The full-width won
// and pound signs ("￦", "￡") are made the narrow ones the locales name ("₩", "£"), as both the
// text and the currency signs it is compared with pass through here. The full-width yen sign
// stays: the locales name either width, and both are looked for.
QString typedText(const QString &text)
{
    QString plain = zrstring::withoutDirectionMarks(text);
    for (QChar &c : plain) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u == 0xFFE6)
            c = QChar(0x20A9);
        else if (u == 0xFFE1)
            c = QChar(0x00A3);
    }
    return plain;
}

QString trimmedBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isMinus(const QString &text, qsizetype at, const QLocale &locale, qsizetype *length)
{
    const QChar c = text.at(at);
    if (c == QLatin1Char('-') || c == kMinusSign) {
        *length = 1;
        return true;
    }
    const QString sign = zrstring::withoutDirectionMarks(locale.negativeSign());
    if (!sign.isEmpty() && QStringView(text).mid(at).startsWith(sign)) {
        *length = sign.size();
        return true;
    }
    return false;
}

bool isPlus(const QString &text, qsizetype at, const QLocale &locale, qsizetype *length)
{
    if (text.at(at) == QLatin1Char('+')) {
        *length = 1;
        return true;
    }
    const QString sign = zrstring::withoutDirectionMarks(locale.positiveSign());
    if (!sign.isEmpty() && QStringView(text).mid(at).startsWith(sign)) {
        *length = sign.size();
        return true;
    }
    return false;
}

// The separators a user may type for the locale's group separator: the separator itself, any
// blank where the locale groups with a blank (French), and the ASCII apostrophe for the Swiss one.
bool isGroupSeparator(QChar c, const QString &group)
{
    if (group.size() != 1)
        return false;
    const QChar g = group.at(0);
    if (c == g)
        return true;
    if (isBlank(g))
        return c == QLatin1Char(' ') || c == kNoBreakSpace || c == kNarrowNoBreakSpace;
    return g == kRightSingleQuote && c == QLatin1Char('\'');
}

// The unsigned digits of a number: digits, group separators before the decimal separator, and
// at most one decimal separator. Returns the text with the locale's own separators, or none.
// Where the groups fall is left to QLocale, which knows each locale's grouping.
std::optional<QString> unsignedDigits(const QString &text, const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    QString out;
    out.reserve(text.size());
    bool digits = false;
    bool fraction = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            digits = true;
            out.append(c);
        } else if (!fraction && !point.isEmpty() && QStringView(text).mid(i).startsWith(point)) {
            fraction = true;
            out.append(point);
            i += point.size() - 1;
        } else if (!fraction && digits && isGroupSeparator(c, group)) {
            out.append(group);
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return out;
}

// Spanish, Polish and a few other locales leave a number of four digits ungrouped (1234,5), and
// QLocale refuses "1.234,5" in them, though people write it so: such a number with its one
// separator after the first digit is given without it.
QString withoutFourDigitGroup(const QString &digits, const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    const qsizetype end = point.isEmpty() || digits.indexOf(point) < 0 ? digits.size() : digits.indexOf(point);
    if (group.isEmpty() || end != 1 + group.size() + 3 || QStringView(digits).mid(1, group.size()) != group)
        return digits;
    return QString(digits).remove(1, group.size());
}

// How a locale groups the digits of a whole number: the group next to the decimal point
// (`primary`), the groups above it (`secondary`: 2 in India, 3 elsewhere), and how many digits
// must stand above the first group before any separator is written (`least`: 2 in Polish and
// Spanish, where 1234 stays whole but 12 345 is grouped).
struct Grouping
{
    int primary = 0; // 0: the locale writes no separators
    int secondary = 0;
    int least = 1;
};

// Group sizes of a text that Qt grouped, from the decimal point up.
QList<int> groupSizes(const QString &text, const QLocale &locale)
{
    const int digitWidth = int(std::max<qsizetype>(1, locale.zeroDigit().size()));
    QList<int> sizes;
    const QStringList parts = text.split(locale.groupSeparator());
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        sizes.append(int(it->size() / digitWidth));
    return sizes;
}

// Read off Qt's own texts of numbers whose top group is long enough for Qt to write it right.
Grouping groupingOf(const QLocale &locale)
{
    Grouping grouping;
    if (locale.groupSeparator().isEmpty() || (locale.numberOptions() & QLocale::OmitGroupSeparator))
        return grouping;
    int firstGrouped = 0;
    for (int n = 2; n <= 9 && !firstGrouped; ++n)
        if (locale.toString(std::pow(10.0, n - 1), 'f', 0).contains(locale.groupSeparator()))
            firstGrouped = n;
    if (!firstGrouped)
        return grouping;
    const QList<int> first = groupSizes(locale.toString(std::pow(10.0, firstGrouped - 1), 'f', 0), locale);
    grouping.primary = first.value(0);
    grouping.least = std::max(1, firstGrouped - grouping.primary);
    // Fifteen digits make a top group of two or three digits for groups of two or three.
    const QList<int> many = groupSizes(locale.toString(1e14, 'f', 0), locale);
    grouping.secondary = many.size() >= 3 ? many.at(1) : grouping.primary;
    if (grouping.primary <= 0 || grouping.secondary <= 0)
        grouping.primary = 0;
    return grouping;
}

Grouping cachedGroupingOf(const QLocale &locale)
{
    static QMutex mutex;
    static QHash<QString, Grouping> groupings;
    const QString key = locale.name() + QLatin1Char('|') + locale.groupSeparator() + QLatin1Char('|')
        + locale.zeroDigit() + QLatin1Char('|') + QString::number(int(locale.numberOptions()));
    const QMutexLocker lock(&mutex);
    auto found = groupings.constFind(key);
    if (found == groupings.cend())
        found = groupings.insert(key, groupingOf(locale));
    return *found;
}

} // namespace

QString regroupedNumber(const QString &number, const QLocale &locale)
{
    const Grouping grouping = cachedGroupingOf(locale);
    if (grouping.primary <= 0)
        return number;
    const QString separator = locale.groupSeparator();
    const qsizetype point = number.indexOf(locale.decimalPoint());
    QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point);
    whole.remove(separator);
    const qsizetype digitWidth = std::max<qsizetype>(1, locale.zeroDigit().size());
    if (whole.size() % digitWidth != 0)
        return number;
    const qsizetype digits = whole.size() / digitWidth;
    if (digits < grouping.primary + grouping.least)
        return number;
    QStringList groups;
    qsizetype end = digits;
    int size = grouping.primary;
    while (end > size) {
        groups.prepend(whole.mid((end - size) * digitWidth, size * digitWidth));
        end -= size;
        size = grouping.secondary;
    }
    groups.prepend(whole.left(end * digitWidth));
    return groups.join(separator) + fraction;
}

namespace {

// A number grouped as the locale groups it, where Qt 6.4 reads only its own form without the
// separator before a short top group (see regroupedNumber): given ungrouped.
QString withoutRightGroups(const QString &digits, const QLocale &locale)
{
    QString whole = digits;
    const QString point = locale.decimalPoint();
    const qsizetype end = point.isEmpty() || digits.indexOf(point) < 0 ? digits.size() : digits.indexOf(point);
    whole.truncate(end);
    const QString group = locale.groupSeparator();
    if (group.isEmpty() || !whole.contains(group) || regroupedNumber(QString(whole).remove(group), locale) != whole)
        return digits;
    return QString(whole).remove(group) + digits.mid(end);
}

} // namespace

std::optional<double> parseNumber(const QString &text, const QLocale &locale)
{
    const QString rest = trimmedBlanks(typedText(text));
    if (rest.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype signLength = 0;
    if (isMinus(rest, 0, locale, &signLength))
        negative = true;
    else if (!isPlus(rest, 0, locale, &signLength))
        signLength = 0;
    const std::optional<QString> digits = unsignedDigits(rest.mid(signLength), locale);
    if (!digits)
        return std::nullopt;
    bool ok = false;
    double value = locale.toDouble(*digits, &ok);
    if (!ok)
        value = locale.toDouble(withoutFourDigitGroup(*digits, locale), &ok);
    if (!ok)
        value = locale.toDouble(withoutRightGroups(*digits, locale), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<qint64> parseWholeNumber(const QString &text, const QLocale &locale)
{
    const std::optional<double> value = parseNumber(text, locale);
    if (!value || std::floor(*value) != *value)
        return std::nullopt;
    // 9007199254740993 reads as 2^53, the double nearest to it: 2^53 itself is therefore refused
    // too, as it may have been typed as its neighbour.
    if (std::fabs(*value) > static_cast<double>(kLargestWholeNumber))
        return std::nullopt;
    return static_cast<qint64>(*value);
}

std::optional<double> parseMoney(const QString &text, const QLocale &locale, const QStringList &currencySigns,
                                 bool localeSigns)
{
    QStringList signs = currencySigns;
    if (localeSigns)
        signs << locale.currencySymbol(QLocale::CurrencySymbol) << locale.currencySymbol(QLocale::CurrencyIsoCode);
    // Compared as the text is: without the direction marks that Arabic locales put into their
    // symbols, in ASCII where a form is full-width.
    for (QString &sign : signs)
        sign = typedText(sign);
    signs.removeAll(QString());
    // The yen (and yuan) sign comes in two widths, and a keyboard gives either.
    for (qsizetype i = 0, count = signs.size(); i < count; ++i) {
        for (const auto &[from, to] : {std::pair{kYenSign, kFullWidthYenSign}, std::pair{kFullWidthYenSign, kYenSign}})
            if (signs.at(i).contains(from))
                signs << QString(signs.at(i)).replace(from, to);
    }
    // Longer signs first, so "HK$" goes whole before "$" would leave "HK" behind.
    std::sort(signs.begin(), signs.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });

    QString rest = trimmedBlanks(typedText(text));
    bool parenthesised = false;
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) {
        rest = trimmedBlanks(rest.mid(1, rest.size() - 2));
        parenthesised = true;
    }

    // A sign may come before the currency sign ("-$20"); it then moves behind it.
    qsizetype signLength = 0;
    const bool leadingMinus = !rest.isEmpty() && isMinus(rest, 0, locale, &signLength);
    const QString unsignedRest = leadingMinus ? trimmedBlanks(rest.mid(signLength)) : rest;
    for (const QString &currency : std::as_const(signs)) {
        QString number;
        if (unsignedRest.startsWith(currency))
            number = trimmedBlanks(unsignedRest.mid(currency.size()));
        else if (unsignedRest.endsWith(currency))
            number = trimmedBlanks(unsignedRest.left(unsignedRest.size() - currency.size()));
        else
            continue;
        if (leadingMinus) {
            // "-$-20" says negative twice.
            if (number.isEmpty() || isMinus(number, 0, locale, &signLength) || isPlus(number, 0, locale, &signLength))
                return std::nullopt;
            number.prepend(QLatin1Char('-'));
        }
        rest = number;
        break;
    }
    // "(-5)" says negative twice: no reading of it is safe.
    if (parenthesised && !rest.isEmpty()
        && (isMinus(rest, 0, locale, &signLength) || isPlus(rest, 0, locale, &signLength)))
        return std::nullopt;
    // Another currency's sign is no amount of this money ("£100" is not 100 dollars); parseNumber
    // refuses it as it refuses any letter.
    const std::optional<double> value = parseNumber(rest, locale);
    if (!value)
        return std::nullopt;
    return parenthesised ? -*value : *value;
}

std::optional<double> parsePercent(const QString &text, const QLocale &locale)
{
    QString rest = trimmedBlanks(typedText(text));
    const QString percents[] = {zrstring::withoutDirectionMarks(locale.percent()), QStringLiteral("%"), QString(QChar(0x066A))};
    for (const QString &percent : percents) {
        if (percent.isEmpty())
            continue;
        if (rest.endsWith(percent)) {
            rest.chop(percent.size());
            break;
        }
        if (rest.startsWith(percent)) {
            rest.remove(0, percent.size());
            break;
        }
    }
    const std::optional<double> value = parseNumber(rest, locale);
    if (!value)
        return std::nullopt;
    return *value / 100.0;
}

QString decimalText(double value, int maxDigits, const QLocale &locale)
{
    QString text = locale.toString(value, 'f', std::max(maxDigits, 0));
    const QString point = locale.decimalPoint();
    const qsizetype at = maxDigits > 0 && !point.isEmpty() ? text.lastIndexOf(point) : -1;
    if (at < 0)
        return text;
    // The locale's zero: Arabic and Persian write theirs as "٠" and "۰".
    const QString zero = locale.zeroDigit();
    qsizetype end = text.size();
    while (end - zero.size() >= at + point.size() && QStringView(text).sliced(end - zero.size(), zero.size()) == zero)
        end -= zero.size();
    if (end == at + point.size())
        end = at;
    text.truncate(end);
    return text;
}

} // namespace zrnumbers
