#include "Views/KWTPopoverContent.h"

#include <QFontMetrics>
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

namespace {

// The walk both forms share: `tooLong` says of a run of graphemes (since the last blank or
// break) whether it may break between any two of them.
template <typename TooLong>
QString withBreaks(const QString &text, const TooLong &tooLong)
{
    const QChar breakHere(0x200B);
    QString result;
    result.reserve(text.size() + text.size() / 4);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QStringList run;
    const auto flushRun = [&] {
        const bool breakInside = !run.isEmpty() && tooLong(run);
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

} // namespace

QString breakableText(const QString &text)
{
    // Runs no longer than this fit on a line of the column; longer ones may break anywhere.
    constexpr int longestWholeRun = 30;
    return withBreaks(text, [](const QStringList &run) { return run.size() > longestWholeRun; });
}

QString breakableText(const QString &text, const QFontMetrics &metrics, int width)
{
    return withBreaks(text, [&](const QStringList &run) { return metrics.horizontalAdvance(run.join(QString())) > width; });
}

QVBoxLayout *columnLayout(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin - 2);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace kwtcontent
