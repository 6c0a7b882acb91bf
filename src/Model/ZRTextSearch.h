#pragma once
// Literal text search that ignores case and diacritics ("cafe" finds "Café", "É" finds "e").
// The search text is always a plain value: no character in it has a meaning of its own.

#include <QString>

namespace zrsearch {

// The form both sides of a search are compared in: diacritics and invisible format characters
// removed, case folded.
QString foldForSearch(const QString &text);

// Appends the folded form of `text` to `out`: the same as appending foldForSearch(text), without
// a string of its own for the common ASCII text.
void appendFoldedForSearch(const QString &text, QString &out);

// Whether `text` contains `part`, ignoring case and diacritics. An empty part is in every text.
bool containsIgnoringCaseAndDiacritics(const QString &text, const QString &part);

} // namespace zrsearch
