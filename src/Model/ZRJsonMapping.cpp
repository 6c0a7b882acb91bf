#include "Model/ZRJsonMapping.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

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

// The power of ten of a decimal number's leading digit: 0 for 1.5, -3 for 0.00123, 2 for 1e2.
// Only its sign is used, to tell an underflow from an overflow; the exponent is clamped.
long decimalMagnitude(const char *text, const char *end)
{
    const char *p = text;
    if (p < end && *p == '-')
        ++p;
    long position = 0; // digits before the point, minus leading zeros
    bool seenPoint = false, seenDigit = false;
    long leadingFractionZeros = 0;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (!seenDigit && *p == '0') {
            if (seenPoint)
                ++leadingFractionZeros;
        } else if (!seenPoint) {
            seenDigit = true;
            ++position;
        } else {
            seenDigit = true;
        }
    }
    long magnitude = position > 0 ? position - 1 : -(leadingFractionZeros + 1);
    if (p < end) {
        long exponent = 0;
        const bool negative = p + 1 < end && p[1] == '-';
        for (const char *q = p + 1; q < end; ++q)
            if (*q >= '0' && *q <= '9')
                exponent = qMin(exponent * 10 + (*q - '0'), 100000000L);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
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

std::optional<JsonNumber> readNumber(const char *text, size_t length)
{
    const char *const end = text + length;
    if (length == 0)
        return std::nullopt;
    const bool integral = std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (integral) {
        int64_t i = 0;
        auto [at, ec] = std::from_chars(text, end, i);
        if (ec == std::errc() && at == end)
            return JsonNumber{JsonNumber::Int64, i, 0, 0.0};
        if (text[0] != '-') {
            uint64_t u = 0;
            const auto unsignedResult = std::from_chars(text, end, u);
            if (unsignedResult.ec == std::errc() && unsignedResult.ptr == end)
                return JsonNumber{JsonNumber::Uint64, 0, u, 0.0};
        }
    }
    double d = 0.0;
    auto [at, ec] = std::from_chars(text, end, d, std::chars_format::general);
    if (at != end)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double rounds to zero; too large cannot be held.
        if (decimalMagnitude(text, end) >= 0)
            return std::nullopt;
        d = text[0] == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return JsonNumber{JsonNumber::Double, 0, 0, d};
}

namespace {

// Forwards the reader's events to a document, refusing nesting deeper than kMaxDepth and turning
// each number's text into its exact value.
class GuardedHandler
{
public:
    using Ch = char;
    explicit GuardedHandler(rapidjson::Document &document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char *text, rapidjson::SizeType length, bool)
    {
        const auto number = readNumber(text, length);
        if (!number) {
            failure = QStringLiteral("A number cannot be held: %1").arg(QString::fromUtf8(text, qsizetype(qMin(length, 40u))));
            return false;
        }
        switch (number->kind) {
        case JsonNumber::Int64:
            return m_document.Int64(number->i);
        case JsonNumber::Uint64:
            return m_document.Uint64(number->u);
        case JsonNumber::Double:
            break;
        }
        return m_document.Double(number->d);
    }
    bool String(const char *text, rapidjson::SizeType length, bool copy) { return m_document.String(text, length, copy); }
    bool Key(const char *text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        --m_depth;
        return m_document.EndObject(count);
    }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --m_depth;
        return m_document.EndArray(count);
    }

    QString failure;

private:
    bool enter()
    {
        if (++m_depth <= kMaxDepth)
            return true;
        failure = QStringLiteral("The data is nested more than %1 levels deep.").arg(kMaxDepth);
        return false;
    }

    rapidjson::Document &m_document;
    unsigned m_depth = 0;
};

} // namespace

QString formatError(size_t offset, const QString &what)
{
    return QStringLiteral("The data couldn't be read because it isn't in the correct format "
                          "(JSON error at offset %1: %2)")
        .arg(offset)
        .arg(what);
}

bool parse(rapidjson::Document &document, QByteArray &text, QString *error)
{
    // Parsed in place (strings point into the buffer, which outlives the document's use here),
    // without recursion, and with numbers read from their text.
    constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag
        | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::InsituStringStream stream(text.data());
    GuardedHandler handler(document);
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    auto fill = [&](rapidjson::Document &) {
        result = reader.Parse<flags>(stream, handler);
        return !result.IsError();
    };
    document.Populate(fill);
    if (!result.IsError())
        return true;
    if (error) {
        const QString what = !handler.failure.isEmpty()
            ? handler.failure
            : QString::fromUtf8(rapidjson::GetParseError_En(result.Code()));
        *error = formatError(result.Offset(), what);
    }
    document.SetNull();
    return false;
}


// --- SaxReader ---------------------------------------------------------------------------------

struct SaxReader::Caches
{
    // Keys point into the document being parsed, which outlives the parse.
    std::unordered_map<std::string_view, QDateTime> dates;
};

SaxReader::SaxReader() : m_caches(std::make_unique<Caches>())
{
    m_stack.reserve(16);
}

SaxReader::~SaxReader() = default;

void SaxReader::pushRecord(void *record, const SaxSchema &schema)
{
    m_stack.push_back(Frame{Frame::Record, record, &schema, nullptr, nullptr, 0});
}

void SaxReader::pushRecordList(void *list, const SaxSchema &elementSchema, void *(*append)(void *))
{
    m_stack.push_back(Frame{Frame::RecordList, list, &elementSchema, append, nullptr, 0});
}

void SaxReader::pushTextList(ZRTextList &list)
{
    m_stack.push_back(Frame{Frame::TextList, &list, nullptr, nullptr, nullptr, 0});
}

void SaxReader::pushSkip()
{
    m_stack.push_back(Frame{Frame::Skip, nullptr, nullptr, nullptr, nullptr, 0});
}

QString SaxReader::text(const char *utf8, size_t length)
{
    // Sharing equal texts through a table was tried: its lookups miss the cache and cost more
    // than the conversion they save.
    return QString::fromUtf8(utf8, qsizetype(length));
}

QDateTime SaxReader::date(const char *text, size_t length)
{
    auto [it, added] = m_caches->dates.try_emplace(std::string_view(text, length));
    if (added)
        it->second = parseDate(text, length);
    return it->second;
}

bool SaxReader::scalar(const rapidjson::Value &value)
{
    if (m_stack.empty()) {
        m_rootSeen = true; // a document of one value: not an object
        return true;
    }
    Frame &frame = m_stack.back();
    switch (frame.kind) {
    case Frame::Record:
        if (frame.field) {
            frame.field->readScalar(frame.target, value, *this);
            frame.field = nullptr;
        }
        break;
    case Frame::TextList:
        // Elements that are not texts are skipped.
        if (value.IsString())
            static_cast<ZRTextList *>(frame.target)->QList<QString>::append(text(value.GetString(), value.GetStringLength()));
        break;
    case Frame::RecordList: // elements that are not objects are skipped; the rest of the list still loads
    case Frame::Skip:
        break;
    }
    return true;
}

bool SaxReader::start(bool array)
{
    if (m_stack.size() >= kMaxDepth) {
        m_failure = QStringLiteral("The data is nested more than %1 levels deep.").arg(kMaxDepth);
        return false;
    }
    if (m_stack.empty()) {
        if (!m_rootSeen && !array) {
            m_rootSeen = true;
            m_rootIsObject = true;
            pushRecord(m_root, *m_rootSchema);
        } else {
            m_rootSeen = true;
            pushSkip();
        }
        return true;
    }
    Frame &frame = m_stack.back();
    switch (frame.kind) {
    case Frame::Record:
        if (const SaxField *field = frame.field) {
            frame.field = nullptr; // the push below may move the frame
            field->startContainer(frame.target, array, *this);
            return true;
        }
        break;
    case Frame::RecordList:
        if (!array) {
            if (m_progress && ++m_recordsSinceProgress >= 4096) {
                m_recordsSinceProgress = 0;
                m_progress->store(int(m_stream->Tell() * 1000 / qMax<size_t>(m_length, 1)), std::memory_order_relaxed);
            }
            void *record = frame.append(frame.target);
            pushRecord(record, *frame.schema);
            return true;
        }
        break;
    case Frame::TextList:
    case Frame::Skip:
        break;
    }
    pushSkip();
    return true;
}

bool SaxReader::end()
{
    m_stack.pop_back();
    return true;
}

bool SaxReader::Null()
{
    return scalar(rapidjson::Value());
}

bool SaxReader::Bool(bool b)
{
    return scalar(rapidjson::Value(b));
}

bool SaxReader::Int(int i)
{
    return scalar(rapidjson::Value(i));
}

bool SaxReader::Uint(unsigned u)
{
    return scalar(rapidjson::Value(u));
}

bool SaxReader::Int64(int64_t i)
{
    return scalar(rapidjson::Value(i));
}

bool SaxReader::Uint64(uint64_t u)
{
    return scalar(rapidjson::Value(u));
}

bool SaxReader::Double(double d)
{
    return scalar(rapidjson::Value(d));
}

bool SaxReader::RawNumber(const char *text, rapidjson::SizeType length, bool)
{
    const auto number = readNumber(text, length);
    if (!number) {
        m_failure = QStringLiteral("A number cannot be held: %1").arg(QString::fromUtf8(text, qsizetype(qMin(length, 40u))));
        return false;
    }
    switch (number->kind) {
    case JsonNumber::Int64:
        return scalar(rapidjson::Value(number->i));
    case JsonNumber::Uint64:
        return scalar(rapidjson::Value(number->u));
    case JsonNumber::Double:
        break;
    }
    return scalar(rapidjson::Value(number->d));
}

bool SaxReader::String(const char *text, rapidjson::SizeType length, bool)
{
    return scalar(rapidjson::Value(rapidjson::StringRef(text, length)));
}

bool SaxReader::Key(const char *text, rapidjson::SizeType length, bool)
{
    Frame &frame = m_stack.back();
    if (frame.kind == Frame::Record)
        frame.field = frame.schema->find(text, length, frame.guess);
    return true;
}

bool SaxReader::StartObject()
{
    return start(false);
}

bool SaxReader::EndObject(rapidjson::SizeType)
{
    return end();
}

bool SaxReader::StartArray()
{
    return start(true);
}

bool SaxReader::EndArray(rapidjson::SizeType)
{
    return end();
}

bool SaxReader::parse(QByteArray &text, void *root, const SaxSchema &schema, QString *error)
{
    m_root = root;
    m_rootSchema = &schema;
    m_rootSeen = m_rootIsObject = false;
    m_stack.clear();
    m_failure.clear();
    // The reader's recursion is bounded by the depth limit: start() refuses a container before the
    // reader descends into it.
    constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::InsituStringStream stream(text.data());
    m_stream = &stream;
    m_length = size_t(text.size());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, *this);
    m_stream = nullptr;
    if (m_progress)
        m_progress->store(1000, std::memory_order_relaxed);
    m_caches->dates.clear();
    if (result.IsError()) {
        if (error)
            *error = formatError(result.Offset(), !m_failure.isEmpty()
                                                      ? m_failure
                                                      : QString::fromUtf8(rapidjson::GetParseError_En(result.Code())));
        return false;
    }
    if (!m_rootIsObject) {
        if (error)
            *error = QStringLiteral("The data is not in the correct format: a JSON object was expected.");
        return false;
    }
    return true;
}

} // namespace zrjson
