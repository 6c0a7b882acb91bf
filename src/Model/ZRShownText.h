#pragma once
// What a one-line field (a list cell, a value in the details, a token) is handed of a text.

#include <QString>

namespace zrstring {

// The most UTF-16 units a one-line field is handed: more than the widest of them shows, and than
// a tooltip repeats, yet few enough to measure and elide at once. A field laid out with a pasted
// manual of 100,000 letters held the window for seconds.
constexpr qsizetype kMostShownInLine = 1000;

// An ordinary text as it is; the beginning of a longer one, ending in "…", which the field
// elides again at its own width, so that it shows the same as it would the whole text.
QString shownInLine(const QString &text);

} // namespace zrstring
