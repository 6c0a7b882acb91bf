#include "Model/ZRTextSearch.h"

namespace zrsearch {

namespace {

bool isDropped(QChar::Category category)
{
    return category == QChar::Mark_NonSpacing || category == QChar::Other_Format;
}

} // namespace

QString foldForSearch(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLower(); // most texts: no decomposition needed

    // Decompose, drop the combining marks and the invisible format characters (a soft hyphen or a
    // zero-width space pasted from a web page, a right-to-left mark a phone put in), then fold
    // case. The upper case comes first for the
    // letters whose other case is two ("ß" is "SS", "ﬁ" is "FI"): "strasse" finds "Straße".
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toUpper();
    QString stripped;
    stripped.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, decomposed.at(i + 1));
            if (!isDropped(QChar::category(code))) {
                stripped.append(c);
                stripped.append(decomposed.at(i + 1));
            }
            ++i;
            continue;
        }
        if (!isDropped(c.category()))
            stripped.append(c);
    }
    // The capital sharp s keeps its one letter in upper case and folds to "ß".
    return stripped.toCaseFolded().replace(QChar(0x00DF), QLatin1String("ss"));
}

void appendFoldedForSearch(const QString &text, QString &out)
{
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i] >= 0x80) {
            out += foldForSearch(text);
            return;
        }
    }
    const qsizetype at = out.size();
    out.resize(at + size);
    char16_t *folded = reinterpret_cast<char16_t *>(out.data()) + at;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
}

bool containsIgnoringCaseAndDiacritics(const QString &text, const QString &part)
{
    return foldForSearch(text).contains(foldForSearch(part), Qt::CaseSensitive);
}

} // namespace zrsearch
