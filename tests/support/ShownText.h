#pragma once
// The text a label shows, as the user reads it: a text the label takes for markup is read as
// markup would be drawn ("<b>lue" shows as "lue"), any other as it stands. A button's text is
// read as its mnemonic marks are drawn ("Tom &Jerry" shows as "Tom Jerry", "&&" as "&").

#include <QAbstractButton>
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

inline QString shownText(const QAbstractButton *button)
{
    const QString text = button->text();
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i; // the mark goes; after it, the letter it marks (or the "&" of "&&")
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace kavlo::test
