#pragma once
// Small text helpers shared by the screens and reports.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace zrstring {

// True for a null or zero-length text; a blank is not empty.
bool isNilOrEmpty(const QString &text);
// True when nothing but white space and line ends remains after trimming.
bool isBlank(const QString &text);
QString stringByStrippingWhitespace(const QString &text);
bool contains(const QString &text, const QString &part); // exact, case-sensitive
// Characters [start, end); out-of-range indices are clamped to the text.
QString substringFrom(const QString &text, qsizetype start, qsizetype end);
// The first `count` UTF-16 units of `text`, widened to the end of the character the cut falls in:
// never half of a surrogate pair or of a letter with its accents.
QString leftWhole(const QString &text, qsizetype count);
// The start of `text` for a place that shows only so much: cut after its first `mostLines` lines
// or `mostCharacters` UTF-16 units, whichever comes first (at a whole character, as leftWhole),
// and then ending in "…"; a text within both bounds as it is.
QString boundedText(const QString &text, qsizetype mostCharacters, qsizetype mostLines);
// The order of names in lists and reports: case ignored, and an accented letter beside its plain
// one ("Äpfel" near "Apfel", not after "Zebra"), the same whether the accent was typed as one
// character or as a letter and a mark (as some other systems and phones write names).
// Negative, 0 or positive as `a` comes before, with or after `b`.
int compareNames(QStringView a, QStringView b);
// The form compareNames() orders names by, to compare once folded (with a case-sensitive compare).
QString foldedForSorting(const QString &name);
// `text` without the invisible marks that set the direction of bidirectional text (left-to-right
// and right-to-left marks, the Arabic letter mark, embeddings, overrides and isolates), which
// Arabic, Hebrew and Persian locales put into the numbers, amounts and dates they write and which
// no one types.
QString withoutDirectionMarks(const QString &text);
// `text` for one line: each line break (\r\n, \n, \r, U+2028, U+2029) a blank, so the words on
// either side stay apart.
QString lineBreaksAsSpaces(const QString &text);
// Pieces between the separators; separators at either end give empty pieces, an empty text none.
QStringList splitOnChar(const QString &text, QChar separator);

// Bytes of the Windows Western set (Latin-1 with more letters), which older Windows programs and
// editors wrote where UTF-8 belongs: the reading of text that is not UTF-8.
QString fromWindowsWestern(QByteArrayView bytes);

// Whether `name` can be a file's own name in a folder: not empty, "." or "..", without a folder
// separator or a NUL, and within the 255 bytes a file system takes for a name.
bool isPlainFileName(const QString &name);

// A text setting as it was written. A value edited by hand in the settings file with a comma
// in it and no quotes ("Dunmere, Inc.", "a@x.org, b@y.org") is read as a list of its pieces,
// which toString() makes empty: the pieces are joined again, with ", " (the reader dropped the
// spaces around the commas).
QString settingText(const QVariant &value);
// A web address setting, the same way: its pieces joined with a bare comma, as commas stand in an
// address ("…?lang=en,de").
QUrl settingUrl(const QVariant &value);

// Rich text (for QLabel and the like) showing `text` as a blue, underlined link to `url`.
QString hyperlinkFromString(const QString &text, const QUrl &url);

} // namespace zrstring
