#pragma once
// The text a label shows, as the user reads it: a text the label takes for markup is read as
// markup would be drawn ("<b>lue" shows as "lue"), any other as it stands. A button's text is
// read as its mnemonic marks are drawn ("Tom &Jerry" shows as "Tom Jerry", "&&" as "&"). A tooltip
// is read as QToolTip draws it: as markup when it looks like markup, else as it stands.

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace kavlo::test {

inline QString shownText(const QString &text, bool markup)
{
    QTextDocument shown;
    if (markup)
        shown.setHtml(text);
    else
        shown.setPlainText(text);
    return shown.toPlainText();
}

inline QString shownText(const QLabel *label)
{
    const bool markup = label->textFormat() == Qt::RichText
                        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return shownText(label->text(), markup);
}

inline QString shownToolTip(const QWidget *widget)
{
    return shownText(widget->toolTip(), Qt::mightBeRichText(widget->toolTip()));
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
