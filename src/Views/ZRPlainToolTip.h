#pragma once

#include "Model/ZRStringUtilities.h"

#include <QString>
#include <QTextDocument>

namespace zrtooltip {

// A tooltip is one window that neither scrolls nor outgrows the screen: a longer text loses its
// start or its end at the screen's edge. These bounds keep it within some thirty lines once its
// longest line wraps, well inside a small screen; the editor shows the whole text.
constexpr qsizetype kMostCharacters = 800;
constexpr qsizetype kMostLines = 16;

} // namespace zrtooltip

// A tooltip that repeats the user's own text (a name, a note, a file name) shows it as written.
// Qt takes a tooltip that looks like markup ("Desk <small> lamp") for markup and swallows or
// restyles words of it, so such a text is handed over escaped; any other stays as it is. A text
// longer than a tooltip can show is cut to its start, ending in "…".
inline QString zrPlainToolTip(const QString &text)
{
    const QString shown = zrstring::boundedText(text, zrtooltip::kMostCharacters, zrtooltip::kMostLines);
    return Qt::mightBeRichText(shown) ? Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal) : shown;
}
