#include "Model/ZRStringUtilities.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace zrstring {

bool isNilOrEmpty(const QString &text)
{
    return text.isEmpty();
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString stringByStrippingWhitespace(const QString &text)
{
    return text.trimmed();
}

bool contains(const QString &text, const QString &part)
{
    return text.contains(part, Qt::CaseSensitive);
}

QString substringFrom(const QString &text, qsizetype start, qsizetype end)
{
    start = std::clamp<qsizetype>(start, 0, text.size());
    end = std::clamp<qsizetype>(end, start, text.size());
    return text.mid(start, end - start);
}

QString leftWhole(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(count);
    if (!finder.isAtBoundary())
        finder.toNextBoundary();
    return text.left(finder.position() < 0 ? text.size() : finder.position());
}

bool isPlainFileName(const QString &name)
{
    constexpr qsizetype kFileNameMaxBytes = 255;
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && QFile::encodeName(name).size() <= kFileNameMaxBytes;
}

QStringList splitOnChar(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString hyperlinkFromString(const QString &text, const QUrl &url)
{
    // Both parts are escaped: a link text or address must never become markup of its own.
    const QString href = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline;\">%2</a>")
        .arg(href, text.toHtmlEscaped());
}

QString fromWindowsWestern(QByteArrayView bytes)
{
    QStringDecoder western("windows-1252");
    return western.isValid() ? QString(western(bytes)) : QString::fromLatin1(bytes);
}

} // namespace zrstring
