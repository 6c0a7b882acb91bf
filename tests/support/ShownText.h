#pragma once
// The text a label shows, as the user reads it: a text the label takes for markup is read as
// markup would be drawn ("<b>lue" shows as "lue"), any other as it stands.

#include <QLabel>
#include <QTextDocument>

namespace kavlo::test {

inline QString shownText(const QLabel *label)
{
    const bool markup = label->textFormat() == Qt::RichText
                        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QTextDocument shown;
    if (markup)
        shown.setHtml(label->text());
    else
        shown.setPlainText(label->text());
    return shown.toPlainText();
}

} // namespace kavlo::test
