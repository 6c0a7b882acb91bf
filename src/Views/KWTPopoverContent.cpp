#include "Views/KWTPopoverContent.h"

#include <QLabel>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace kwtcontent {

QLabel *wrappedLabel(QWidget *parent, const QString &objectName, Qt::TextInteractionFlags flags)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Names and messages show as written, also when they read like markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(kWidth - 2 * kMargin);
    label->setTextInteractionFlags(flags);
    return label;
}

QString breakableText(const QString &text)
{
    // Runs no longer than this fit on a line of the column; longer ones may break anywhere.
    constexpr int longestWholeRun = 30;
    const QChar breakHere(0x200B);
    QString result;
    result.reserve(text.size() + text.size() / 4);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QStringList run; // the graphemes since the last blank or break
    const auto flushRun = [&] {
        const bool breakInside = run.size() > longestWholeRun;
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (breakInside && i > 0)
                result += breakHere;
            result += run[i];
        }
        run.clear();
    };
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QString grapheme = text.mid(start, end - start);
        start = end;
        if (grapheme.at(0).isSpace()) {
            flushRun();
            result += grapheme;
        } else if (grapheme == QLatin1String("/") || grapheme == QLatin1String("\\")) {
            run.append(grapheme);
            flushRun();
            result += breakHere;
        } else {
            run.append(grapheme);
        }
    }
    flushRun();
    return result;
}

QVBoxLayout *columnLayout(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin - 2);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace kwtcontent
