/*
 * Stateless text helpers that cut, clean, order, decode and join strings. Cutting is layered:
 * boundedText() finds where to stop and leftWhole() moves that point to the end of a whole
 * character. compareNames() settles most pairs in place and hands the rest to foldedForSorting(),
 * so both ways must give the same order or a sorted list would contradict itself. settingText()
 * and settingUrl() share one joiner and differ in the separator they pass.
 */
#include "Model/ZRStringUtilities.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace zrstring {

bool isNilOrEmpty(const QString &text)
{
    return text.isEmpty();
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString stringByStrippingWhitespace(const QString &text)
{
    return text.trimmed();
}

QString withoutDirectionMarks(const QString &text)
{
    auto isMark = [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    };
    if (std::none_of(text.cbegin(), text.cend(), isMark))
        return text;
    QString plain = text;
    plain.removeIf(isMark);
    return plain;
}

bool contains(const QString &text, const QString &part)
{
    return text.contains(part, Qt::CaseSensitive);
}

QString substringFrom(const QString &text, qsizetype start, qsizetype end)
{
    // The clamped start is the lower bound for the end, so a reversed range is empty: "abc" from 5
    // to 1 becomes 3 to 3.
    start = std::clamp<qsizetype>(start, 0, text.size());
    end = std::clamp<qsizetype>(end, start, text.size());
    return text.mid(start, end - start);
}

QString leftWhole(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(count);
    // A cut inside a character moves forward, so the result can exceed `count`: for "e", U+0301,
    // "x" and a count of 1 it is 2 units long.
    if (!finder.isAtBoundary())
        finder.toNextBoundary();
    return text.left(finder.position() < 0 ? text.size() : finder.position());
}

QString boundedText(const QString &text, qsizetype mostCharacters, qsizetype mostLines)
{
    qsizetype end = std::min(text.size(), mostCharacters);
    qsizetype lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        // The line break that would open one line too many is the cut: "a\nb\nc" with two lines
        // stops at index 3 and shows "a\nb…".
        if (text.at(i) == QLatin1Char('\n') && ++lines > mostLines) {
            end = i;
            break;
        }
    }
    if (end >= text.size())
        return text;
    QString shown = leftWhole(text, end);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown + QChar(0x2026);
}

QString foldedForSorting(const QString &name)
{
    return name.normalized(QString::NormalizationForm_D).toCaseFolded();
}

namespace {

// A character that begins a letter with its marks (and so where decomposition may start afresh).
bool beginsCharacter(char16_t c)
{
    return !QChar::isLowSurrogate(c) && !QChar::isMark(c);
}

} // namespace

int compareNames(QStringView a, QStringView b)
{
    // Most names are ASCII and differ early: compare in place up to the first other character.
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    qsizetype i = 0;
    for (; i < common; ++i) {
        char16_t p = x[i];
        char16_t q = y[i];
        if (p == q)
            continue;
        if (p >= 0x80 || q >= 0x80)
            break;
        // Lower case, as toCaseFolded() gives, keeps both ways in step: "_" (95) sorts before "a"
        // (97), but would follow "A" (65).
        if (p >= u'A' && p <= u'Z')
            p += 32;
        if (q >= u'A' && q <= u'Z')
            q += 32;
        if (p != q)
            return p < q ? -1 : 1;
    }
    // No difference but ASCII case was found, so the shorter name comes first: "Ann" before
    // "anna", while "ANN" and "ann" are equal.
    if (i == common)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    // The rest folded from the letter the difference belongs to, so its marks decompose with it.
    while (i > 0 && !(beginsCharacter(x[i]) && beginsCharacter(y[i])))
        --i;
    // Both are cut at the same index; what lies before it is equal but for ASCII case.
    const QString left = foldedForSorting(a.sliced(i).toString());
    const QString right = foldedForSorting(b.sliced(i).toString());
    const int order = QString::compare(left, right, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool isPlainFileName(const QString &name)
{
    // The limit counts encoded bytes, not characters: 128 times "é" is 256 bytes in UTF-8 and too
    // long.
    constexpr qsizetype kFileNameMaxBytes = 255;
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && QFile::encodeName(name).size() <= kFileNameMaxBytes;
}

QStringList splitOnChar(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString hyperlinkFromString(const QString &text, const QUrl &url)
{
    // Both parts are escaped: a link text or address must never become markup of its own.
    const QString href = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
    // Both values go in with one arg() call: a second call would take a "%2" inside the address
    // for a place to fill.
    return QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline;\">%2</a>")
        .arg(href, text.toHtmlEscaped());
}

QString fromWindowsWestern(QByteArrayView bytes)
{
    QStringDecoder western("windows-1252");
    return western.isValid() ? QString(western(bytes)) : QString::fromLatin1(bytes);
}

QString lineBreaksAsSpaces(const QString &text)
{
    QString line = text;
    // The pair goes first, or it would leave two blanks.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar separator : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        line.replace(separator, QLatin1Char(' '));
    return line;
}

namespace {

QString joinedSetting(const QVariant &value, QStringView separator)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(separator);
    return value.toString();
}

} // namespace

QString settingText(const QVariant &value)
{
    return joinedSetting(value, u", ");
}

QUrl settingUrl(const QVariant &value)
{
    return QUrl(joinedSetting(value, u","));
}

} // namespace zrstring
