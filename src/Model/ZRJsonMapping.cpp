#include "ZRJsonMapping.h"

#include <rapidjson/error/en.h>

#include <cmath>
#include <limits>

namespace zrjson {

namespace {

constexpr int kDateLength = 24; // yyyy-MM-ddTHH:mm:ss.SSSZ

bool readDigits(const char *text, int count, int &out)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

void putDigits(char16_t *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

// An NSString-style truth test: "Y", "y", "T", "t" or a digit 1-9 after optional blanks and zeros.
bool textIsTrue(const char *text, size_t length)
{
    size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < length && text[i] == '0')
        ++i;
    if (i >= length)
        return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace

QString formatDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.timeSpec() == Qt::LocalTime ? date : date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    char16_t buffer[kDateLength];
    putDigits(buffer, qBound(0, d.year(), 9999), 4);
    buffer[4] = u'-';
    putDigits(buffer + 5, d.month(), 2);
    buffer[7] = u'-';
    putDigits(buffer + 8, d.day(), 2);
    buffer[10] = u'T';
    putDigits(buffer + 11, t.hour(), 2);
    buffer[13] = u':';
    putDigits(buffer + 14, t.minute(), 2);
    buffer[16] = u':';
    putDigits(buffer + 17, t.second(), 2);
    buffer[19] = u'.';
    putDigits(buffer + 20, t.msec(), 3);
    buffer[23] = u'Z';
    return QString(reinterpret_cast<const QChar *>(buffer), kDateLength);
}

QDateTime parseDate(const char *text, size_t length)
{
    if (length != kDateLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return {};
    int year, month, day, hour, minute, second, msec;
    if (!readDigits(text, 4, year) || !readDigits(text + 5, 2, month) || !readDigits(text + 8, 2, day)
        || !readDigits(text + 11, 2, hour) || !readDigits(text + 14, 2, minute)
        || !readDigits(text + 17, 2, second) || !readDigits(text + 20, 3, msec))
        return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::LocalTime);
}

void writeText(Writer &w, const QString &text)
{
    if (text.isNull()) {
        w.Null();
        return;
    }
    // A lone surrogate (pasted text can carry one) cannot be transcoded; write its repaired form.
    if (Q_UNLIKELY(!text.isValidUtf16())) {
        const QString repaired = QString::fromUtf8(text.toUtf8());
        w.String(reinterpret_cast<const char16_t *>(repaired.utf16()), rapidjson::SizeType(repaired.size()));
        return;
    }
    w.String(reinterpret_cast<const char16_t *>(text.utf16()), rapidjson::SizeType(text.size()));
}

void Codec<QString>::read(QString &v, const rapidjson::Value &j)
{
    if (!j.IsString()) {
        v = QString();
        return;
    }
    const rapidjson::SizeType length = j.GetStringLength();
    // An empty text stays apart from an absent one.
    v = length == 0 ? QStringLiteral("") : QString::fromUtf8(j.GetString(), qsizetype(length));
}

void Codec<ZRNumber>::write(Writer &w, const ZRNumber &v)
{
    if (v.isNull())
        w.Null();
    else if (v.isInteger())
        w.Int64(v.toInt());
    else if (!w.Double(v.toDouble()))
        throw WriteError("Invalid number value (NaN or infinity) in JSON write");
}

void Codec<ZRNumber>::read(ZRNumber &v, const rapidjson::Value &j)
{
    if (j.IsInt64())
        v = ZRNumber(j.GetInt64());
    else if (j.IsNumber())
        v = ZRNumber(j.GetDouble());
    else if (j.IsBool())
        v = ZRNumber(j.GetBool() ? 1 : 0);
    else
        v = ZRNumber();
}

void Codec<int>::read(int &v, const rapidjson::Value &j)
{
    if (j.IsInt())
        v = j.GetInt();
    else if (j.IsNumber()) {
        const double d = j.GetDouble();
        v = std::isfinite(d) ? int(qBound(double(std::numeric_limits<int>::min()), d,
                                          double(std::numeric_limits<int>::max())))
                             : 0;
    } else if (j.IsBool())
        v = j.GetBool() ? 1 : 0;
    else
        v = 0;
}

void Codec<bool>::read(bool &v, const rapidjson::Value &j)
{
    if (j.IsBool())
        v = j.GetBool();
    else if (j.IsNumber())
        v = j.GetDouble() != 0.0;
    else if (j.IsString())
        v = textIsTrue(j.GetString(), j.GetStringLength());
    else
        v = false;
}

void Codec<QDateTime>::write(Writer &w, const QDateTime &v)
{
    if (!v.isValid()) {
        w.Null();
        return;
    }
    writeText(w, formatDate(v));
}

void Codec<QDateTime>::read(QDateTime &v, const rapidjson::Value &j)
{
    v = j.IsString() ? parseDate(j.GetString(), j.GetStringLength()) : QDateTime();
}

void Codec<ZRTextList>::write(Writer &w, const ZRTextList &v)
{
    if (v.isNull()) {
        w.Null();
        return;
    }
    w.StartArray();
    for (const QString &text : v)
        writeText(w, text);
    w.EndArray(rapidjson::SizeType(v.size()));
}

void Codec<ZRTextList>::read(ZRTextList &v, const rapidjson::Value &j)
{
    v.setNull();
    if (!j.IsArray())
        return;
    v.makePresent();
    v.reserve(j.Size());
    for (const auto &element : j.GetArray()) {
        if (element.IsString())
            v.QList<QString>::append(QString::fromUtf8(element.GetString(), qsizetype(element.GetStringLength())));
    }
}

bool parse(rapidjson::Document &document, QByteArray &text, QString *error)
{
    // Parsed in place: strings point into the buffer, which outlives the document's use here.
    document.ParseInsitu<rapidjson::kParseFullPrecisionFlag>(text.data());
    if (!document.HasParseError())
        return true;
    if (error)
        *error = QStringLiteral("The data couldn't be read because it isn't in the correct format "
                                "(JSON error at offset %1: %2)")
                     .arg(document.GetErrorOffset())
                     .arg(QString::fromUtf8(rapidjson::GetParseError_En(document.GetParseError())));
    return false;
}

} // namespace zrjson
