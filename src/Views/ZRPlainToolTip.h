#pragma once

#include <QString>
#include <QTextDocument>

// A tooltip that repeats the user's own text (a name, a note, a file name) shows it as written.
// Qt takes a tooltip that looks like markup ("Desk <small> lamp") for markup and swallows or
// restyles words of it, so such a text is handed over escaped; any other stays as it is.
inline QString zrPlainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
