#include "Model/ZRJsonMapping.h"

#include "Model/ZRDateUtilities.h"
#include "Model/ZRStringUtilities.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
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

bool readHexUnit(const char *text, unsigned &unit)
{
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = text[i];
        const unsigned digit = c >= '0' && c <= '9' ? unsigned(c - '0')
            : c >= 'a' && c <= 'f'                  ? unsigned(c - 'a' + 10)
            : c >= 'A' && c <= 'F'                  ? unsigned(c - 'A' + 10)
                                                    : 16u;
        if (digit > 15)
            return false;
        unit = unit * 16 + digit;
    }
    return true;
}

// What other programs write but JSON readers disagree on. A leading byte-order mark is passed over
// (its length is returned). An escape of half a surrogate pair (a name cut in the middle of an
// emoji) cannot become text: it is rewritten in place as the replacement character's escape, of
// the same length, as this program's writer repairs such a text, so one character does not make
// the whole document unreadable.
size_t repairOtherWritersText(QByteArray &text)
{
    const size_t skip = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    char *const begin = text.data();
    char *const end = begin + text.size();
    for (char *p = begin + skip; p < end;) {
        p = static_cast<char *>(std::memchr(p, '\\', size_t(end - p)));
        unsigned unit = 0, low = 0;
        if (!p || end - p < 2)
            break;
        if (p[1] != 'u' || end - p < 6 || !readHexUnit(p + 2, unit)) {
            p += 2; // another escape, an escaped backslash included
        } else if (unit >= 0xD800 && unit <= 0xDBFF && end - p >= 12 && p[6] == '\\' && p[7] == 'u'
                   && readHexUnit(p + 8, low) && low >= 0xDC00 && low <= 0xDFFF) {
            p += 12; // a whole pair
        } else {
            if (unit >= 0xD800 && unit <= 0xDFFF)
                std::memcpy(p + 2, "FFFD", 4);
            p += 6;
        }
    }
    return skip;
}

// Whether the bytes hold a whole UTF-8 letter beyond ASCII. Text in the Windows Western set writes
// its letters in one byte each and all but never falls into UTF-8's pattern of a lead byte with
// its continuation bytes; text that has one is UTF-8 with a fault (cut short inside a letter).
bool holdsUtf8Letter(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t lead = uint8_t(bytes[i]);
        const qsizetype continuations = lead >= 0xC2 && lead <= 0xDF ? 1
            : lead >= 0xE0 && lead <= 0xEF                       ? 2
            : lead >= 0xF0 && lead <= 0xF4                       ? 3
                                                                 : 0;
        if (continuations > 0 && i + continuations < bytes.size() && bytes.sliced(i, continuations + 1).isValidUtf8())
            return true;
    }
    return false;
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
    // A wall-clock time the clocks skipped (a daylight-saving change) is the moment they skipped
    // to: another program's clock may have written it, and dropping it would lose the date.
    return zrdate::localDateTime(date, time);
}

ByteSink::ByteSink(qsizetype reserve)
{
    m_bytes.resize(qMax<qsizetype>(reserve, 256));
    m_cur = m_bytes.data();
    m_end = m_cur + m_bytes.size();
}

void ByteSink::grow(size_t count)
{
    const qsizetype used = m_cur - m_bytes.data();
    const qsizetype needed = used + qsizetype(count);
    m_bytes.resize(qMax(needed, m_bytes.size() + m_bytes.size() / 2));
    m_cur = m_bytes.data() + used;
    m_end = m_bytes.data() + m_bytes.size();
}

QByteArray ByteSink::take()
{
    m_bytes.truncate(m_cur - m_bytes.data());
    m_cur = m_end = nullptr;
    return std::move(m_bytes);
}

void Writer::putText(const char16_t *text, size_t length)
{
    // What RapidJSON escapes: the quote, the backslash and control characters, these five by a
    // letter and the rest as \u00XX.
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr char kShort[32] = {0, 0, 0, 0, 0, 0, 0, 0, 'b', 't', 'n', 0, 'f', 'r', 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0, 0,   0,   0, 0};
    // At most three bytes for each UTF-16 unit (a pair makes four of two), six for an escape.
    char *out = m_sink.room(length * 6 + 2);
    char *const begin = out;
    *out++ = '"';
    const char16_t *p = text;
    const char16_t *const end = text + length;
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            if (Q_LIKELY(c >= 0x20 && c != u'"' && c != u'\\')) {
                *out++ = char(c);
            } else if (c == u'"' || c == u'\\') {
                *out++ = '\\';
                *out++ = char(c);
            } else if (kShort[c]) {
                *out++ = '\\';
                *out++ = kShort[c];
            } else {
                std::memcpy(out, "\\u00", 4);
                out[4] = kHex[c >> 4];
                out[5] = kHex[c & 0xF];
                out += 6;
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (Q_UNLIKELY(c > 0xDBFF || p == end || *p < 0xDC00 || *p > 0xDFFF)) {
                // A lone surrogate (pasted text can carry one) cannot be transcoded: write the
                // text's repaired form instead, from the start.
                m_sink.advance(begin);
                const QByteArray utf8 = QString(reinterpret_cast<const QChar *>(text), qsizetype(length)).toUtf8();
                const QString repaired = textFromUtf8(utf8.constData(), size_t(utf8.size()));
                putText(reinterpret_cast<const char16_t *>(repaired.utf16()), size_t(repaired.size()));
                return;
            }
            const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    m_sink.advance(out);
}

QString textFromUtf8(const char *utf8, size_t length)
{
    // Most texts are ASCII, which reads the quickest as the Latin-1 it also is.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, utf8 + i, 8);
        high |= word;
    }
    for (; i < length; ++i)
        high |= uint8_t(utf8[i]);
    if (Q_LIKELY(!(high & 0x8080808080808080ull)))
        return QString::fromLatin1(utf8, qsizetype(length));
    // Bytes that are not UTF-8 were written by an older Windows program or editor: read as
    // replacement characters, the letters would be gone at the next save. A UTF-8 text cut inside
    // a letter (by a byte count) keeps its other letters, only the piece's bytes becoming
    // replacement characters.
    const QByteArrayView bytes(utf8, qsizetype(length));
    if (!bytes.isValidUtf8() && !holdsUtf8Letter(bytes))
        return zrstring::fromWindowsWestern(bytes);
    QString text = QString::fromUtf8(utf8, qsizetype(length));
    // fromUtf8 drops one leading EF BB BF and nothing else: put that character back.
    if (length >= 3 && std::memcmp(utf8, "\xEF\xBB\xBF", 3) == 0)
        text.prepend(QChar(0xFEFF));
    return text;
}

void writeText(Writer &w, const QString &text)
{
    if (text.isNull()) {
        w.Null();
        return;
    }
    // A lone surrogate is repaired by the writer as it meets one.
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
    v = length == 0 ? QStringLiteral("") : textFromUtf8(j.GetString(), length);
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
    const QString text = formatDate(v);
    char ascii[kDateLength];
    for (int i = 0; i < kDateLength; ++i)
        ascii[i] = char(text.at(i).unicode());
    w.AsciiString(ascii, kDateLength);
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
            v.QList<QString>::append(textFromUtf8(element.GetString(), element.GetStringLength()));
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

QString formatError(size_t offset, const QString &what)
{
    return QStringLiteral("The data couldn't be read because it isn't in the correct format "
                          "(JSON error at offset %1: %2)")
        .arg(offset)
        .arg(what);
}

// --- SaxReader ---------------------------------------------------------------------------------

namespace {

// The distinct IDs of a document, each made once. Entries lie in the order they were first seen,
// with their text inline; a slot array of indices finds them by hash. Records name IDs in runs
// that repeat (a snapshot's values follow the items' order), so each entry remembers the one
// asked for after it, and that guess is tried before the hash.
//
// Each entry's text is handed out hundreds of thousands of times in a load. Counting each copy on
// the text's atomic reference count stalls the reader at every one, so copies are made without
// counting while the table lives, and each entry's uses are added in one step when it is cleared.
// Until then the count carries a large margin, so a copy dropped during the parse (a key given
// twice) never brings it to zero.
class IdTable
{
public:
    static constexpr size_t kInline = 40; // longer texts are made without sharing

    IdTable() = default;
    IdTable(const IdTable &) = delete;
    IdTable &operator=(const IdTable &) = delete;
    ~IdTable() { clear(); }

    // The shared text for `text`, or false when it is too long to keep; `previous` carries the
    // caller's last entry between calls.
    bool find(const char *text, size_t length, uint32_t &previous, QString &out)
    {
        if (length > kInline)
            return false;
        if (previous < m_entries.size()) {
            const uint32_t guess = m_entries[previous].next;
            if (guess < m_entries.size() && matches(m_entries[guess], text, length)) {
                previous = guess;
                out = use(m_entries[guess]);
                return true;
            }
        }
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            grow();
        const uint64_t hash = hashOf(text, length);
        const size_t mask = m_slots.size() - 1;
        size_t index = size_t(hash) & mask;
        uint32_t found;
        for (;;) {
            const uint32_t slot = m_slots[index];
            if (slot == 0) {
                found = uint32_t(m_entries.size());
                m_entries.emplace_back();
                Entry &entry = m_entries.back();
                entry.hash = uint32_t(hash >> 32);
                entry.length = uint32_t(length);
                std::memcpy(entry.text, text, length);
                entry.value = textFromUtf8(text, length);
                if (QArrayData *header = entry.value.data_ptr().d_ptr())
                    header->ref_.fetchAndAddRelaxed(kMargin);
                m_slots[index] = found + 1;
                break;
            }
            const Entry &entry = m_entries[slot - 1];
            if (entry.hash == uint32_t(hash >> 32) && matches(entry, text, length)) {
                found = slot - 1;
                break;
            }
            index = (index + 1) & mask;
        }
        if (previous < m_entries.size())
            m_entries[previous].next = found;
        previous = found;
        out = use(m_entries[found]);
        return true;
    }

    // Settles every entry's reference count and lets go of the table's own copies.
    void clear()
    {
        for (Entry &entry : m_entries)
            if (QArrayData *header = entry.value.data_ptr().d_ptr())
                header->ref_.fetchAndAddRelaxed(int(int64_t(entry.uses) - kMargin));
        m_entries = std::vector<Entry>();
        m_slots = std::vector<uint32_t>();
    }

private:
    static constexpr int kMargin = 1 << 30;

    struct Entry
    {
        uint32_t hash = 0;
        uint32_t length = 0;
        uint32_t next = UINT32_MAX;
        uint32_t uses = 0;
        char text[kInline];
        QString value;
    };

    // A copy of the entry's text whose reference is counted in `uses`.
    static QString use(Entry &entry)
    {
        QString::DataPointer &shared = entry.value.data_ptr();
        if (!shared.d_ptr())
            return entry.value; // the empty text: nothing counted
        ++entry.uses;
        return QString(QString::DataPointer(shared.d_ptr(), shared.data(), shared.size));
    }

    static bool matches(const Entry &entry, const char *text, size_t length)
    {
        return entry.length == length && std::memcmp(entry.text, text, length) == 0;
    }

    static uint64_t hashOf(const char *text, size_t length)
    {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
        size_t i = 0;
        for (; i + 8 <= length; i += 8) {
            uint64_t word;
            std::memcpy(&word, text + i, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        for (; i < length; ++i)
            h = (h ^ uint8_t(text[i])) * 0x100000001B3ull;
        h ^= h >> 29;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 32);
    }

    void grow()
    {
        m_slots.assign(m_slots.empty() ? 4096 : m_slots.size() * 2, 0);
        const size_t mask = m_slots.size() - 1;
        for (uint32_t n = 0; n < m_entries.size(); ++n) {
            size_t index = size_t(hashOf(m_entries[n].text, m_entries[n].length)) & mask;
            while (m_slots[index])
                index = (index + 1) & mask;
            m_slots[index] = n + 1;
        }
    }

    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_slots;
};

// Each distinct date text converted once. A date text is 24 bytes: three words, compared and
// hashed as they stand, in a flat table.
class DateTable
{
public:
    QDateTime find(const char *text)
    {
        Key key;
        std::memcpy(key.words, text, sizeof key.words);
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t index = hashOf(key) & mask;; index = (index + 1) & mask) {
            const uint32_t slot = m_slots[index];
            if (slot == 0) {
                m_entries.push_back(Entry{key, parseDate(text, kDateLength)});
                m_slots[index] = uint32_t(m_entries.size());
                return m_entries.back().value;
            }
            const Entry &entry = m_entries[slot - 1];
            if (entry.key == key)
                return entry.value;
        }
    }

    void clear()
    {
        m_entries = std::vector<Entry>();
        m_slots = std::vector<uint32_t>();
    }

private:
    struct Key
    {
        uint64_t words[3];
        bool operator==(const Key &) const = default;
    };
    static_assert(sizeof(Key) == kDateLength);
    struct Entry
    {
        Key key;
        QDateTime value;
    };

    static uint64_t hashOf(const Key &key)
    {
        uint64_t h = (key.words[0] * 0x9E3779B97F4A7C15ull) ^ (key.words[1] * 0xC2B2AE3D27D4EB4Full)
            ^ (key.words[2] * 0x165667B19E3779F9ull);
        return h ^ (h >> 29) ^ (h >> 41);
    }

    void grow()
    {
        m_slots.assign(m_slots.empty() ? 1024 : m_slots.size() * 2, 0);
        const size_t mask = m_slots.size() - 1;
        for (uint32_t n = 0; n < m_entries.size(); ++n) {
            size_t index = hashOf(m_entries[n].key) & mask;
            while (m_slots[index])
                index = (index + 1) & mask;
            m_slots[index] = n + 1;
        }
    }

    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_slots;
};

} // namespace

struct SaxReader::Capture
{
    // Straight into the record's text of such members: no copy of a large one on the way.
    struct Stream
    {
        using Ch = char;
        QByteArray *bytes = nullptr;
        void Put(char c) { bytes->append(c); }
        void Flush() {}
    };
    Stream stream;
    // Texts are written as their bytes came, numbers as their text: the member is written back as
    // it was read.
    rapidjson::Writer<Stream> writer{stream};
};

namespace {

// A scalar of the document as the log quotes it: its first 40 characters, on one line.
QString quotedValue(const rapidjson::Value &value)
{
    if (value.IsString()) {
        const QString text = textFromUtf8(value.GetString(), qMin<size_t>(value.GetStringLength(), 160));
        return QLatin1Char('"') + zrstring::boundedText(text, 40, 1) + QLatin1Char('"');
    }
    if (value.IsBool())
        return value.GetBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.IsInt64())
        return QString::number(value.GetInt64());
    if (value.IsUint64())
        return QString::number(value.GetUint64());
    if (value.IsNumber())
        return QString::number(value.GetDouble(), 'g', 17);
    return QStringLiteral("null");
}

} // namespace

struct SaxReader::Caches
{
    DateTable dates;
    IdTable ids;
    std::vector<uint32_t> runs; // by SaxField::idRun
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
    return textFromUtf8(utf8, length);
}

QString SaxReader::id(const SaxField *field, const char *utf8, size_t length)
{
    // The last entry of each field that names IDs, for the table's guess.
    const uint32_t run = field ? field->idRun : 0;
    if (run >= m_caches->runs.size())
        m_caches->runs.resize(run + 1, UINT32_MAX);
    QString shared;
    if (m_caches->ids.find(utf8, length, m_caches->runs[run], shared))
        return shared;
    return textFromUtf8(utf8, length);
}

QDateTime SaxReader::date(const char *text, size_t length)
{
    // Any other length is no date.
    return length == kDateLength ? m_caches->dates.find(text) : QDateTime();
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
        if (const SaxField *field = frame.field) {
            if (field->isList && !value.IsNull() && rootListRequired())
                return false;
            frame.field = nullptr;
            if (!field->readScalar(frame.target, value, *this))
                noteDropped(quotedValue(value), field->kindName);
        }
        break;
    case Frame::TextList:
        ++frame.guess;
        // Elements that are not texts are skipped.
        if (value.IsString())
            // Lists of texts name records (tags, documents, items).
            static_cast<ZRTextList *>(frame.target)->QList<QString>::append(id(nullptr, value.GetString(), value.GetStringLength()));
        else if (!value.IsNull())
            noteDropped(quotedValue(value), "a text");
        break;
    case Frame::RecordList: // elements that are not objects are skipped; the rest of the list still loads
        ++frame.guess;
        if (!value.IsNull())
            noteDropped(quotedValue(value), "a record");
        break;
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
            if (field->isList && !array && rootListRequired())
                return false;
            frame.field = nullptr; // the push below may move the frame
            if (!field->startContainer(frame.target, array, *this))
                noteDropped(array ? QStringLiteral("[\u2026]") : QStringLiteral("{\u2026}"), field->kindName);
            return true;
        }
        break;
    case Frame::RecordList:
        ++frame.guess;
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
        ++frame.guess;
        break;
    case Frame::Skip:
        break;
    }
    const Frame::Kind kind = frame.kind;
    pushSkip();
    if (kind == Frame::RecordList)
        noteDropped(QStringLiteral("[\u2026]"), "a record");
    else if (kind == Frame::TextList)
        noteDropped(array ? QStringLiteral("[\u2026]") : QStringLiteral("{\u2026}"), "a text");
    return true;
}

QString SaxReader::pathHere() const
{
    QString path;
    for (const Frame &frame : m_stack) {
        switch (frame.kind) {
        case Frame::Record:
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += textFromUtf8(frame.key ? frame.key : "", frame.keyLength);
            break;
        case Frame::RecordList:
        case Frame::TextList:
            path += QLatin1Char('[') + QString::number(qMax<size_t>(frame.guess, 1) - 1) + QLatin1Char(']');
            break;
        case Frame::Skip:
            return path;
        }
    }
    return path;
}

void SaxReader::noteDropped(const QString &text, const char *expected)
{
    ++m_droppedCount;
    if (m_droppedValues.size() < kMaxNotedValues)
        m_droppedValues.append({pathHere(), text, QString::fromLatin1(expected)});
}

void SaxReader::beginCapture(Frame &frame, const char *key, size_t length)
{
    if (!m_capture)
        m_capture = std::make_unique<Capture>();
    auto *members = reinterpret_cast<ZRUnknownMembers *>(static_cast<char *>(frame.target)
                                                         + frame.schema->unknownMembersOffset());
    m_capture->stream.bytes = &members->beginMember();
    // The key as a value of its own, then the value as the next.
    m_capture->writer.Reset(m_capture->stream);
    m_capture->writer.String(key, rapidjson::SizeType(length));
    m_capture->stream.Put(':');
    m_capture->writer.Reset(m_capture->stream);
    m_capturing = true;
    m_captureDepth = 0;
    if (m_keptUnknownCount++ == 0)
        m_firstKeptUnknown = pathHere();
}

bool SaxReader::captureValueEnd()
{
    if (m_captureDepth > 0)
        return true;
    m_capturing = false;
    m_capture->stream.bytes = nullptr;
    return true;
}

bool SaxReader::captureStart(bool array)
{
    if (m_stack.size() + m_captureDepth >= kMaxDepth) {
        m_failure = QStringLiteral("The data is nested more than %1 levels deep.").arg(kMaxDepth);
        return false;
    }
    ++m_captureDepth;
    return array ? m_capture->writer.StartArray() : m_capture->writer.StartObject();
}

bool SaxReader::captureEnd(bool array)
{
    --m_captureDepth;
    if (array)
        m_capture->writer.EndArray();
    else
        m_capture->writer.EndObject();
    return captureValueEnd();
}

bool SaxReader::end()
{
    m_stack.pop_back();
    return true;
}

bool SaxReader::Null()
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Null() && captureValueEnd();
    if (!m_numbersBeyondRange.isEmpty() && m_stream && !m_stack.empty()) {
        const auto it = m_numbersBeyondRange.constFind(m_stream->Tell());
        if (it != m_numbersBeyondRange.constEnd()) {
            skipNumber(*it);
            return true;
        }
    }
    return scalar(rapidjson::Value());
}

bool SaxReader::Bool(bool b)
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Bool(b) && captureValueEnd();
    return scalar(rapidjson::Value(b));
}

bool SaxReader::Int(int i)
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Int(i) && captureValueEnd();
    return scalar(rapidjson::Value(i));
}

bool SaxReader::Uint(unsigned u)
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Uint(u) && captureValueEnd();
    return scalar(rapidjson::Value(u));
}

bool SaxReader::Int64(int64_t i)
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Int64(i) && captureValueEnd();
    return scalar(rapidjson::Value(i));
}

bool SaxReader::Uint64(uint64_t u)
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Uint64(u) && captureValueEnd();
    return scalar(rapidjson::Value(u));
}

bool SaxReader::Double(double d)
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Double(d) && captureValueEnd();
    return scalar(rapidjson::Value(d));
}

template<class T>
bool SaxReader::number(T value)
{
    if (!m_stack.empty()) {
        Frame &frame = m_stack.back();
        if (frame.kind == Frame::Record && frame.field && frame.field->direct == SaxField::Direct::Number) {
            *reinterpret_cast<ZRNumber *>(static_cast<char *>(frame.target) + frame.field->offset) = ZRNumber(value);
            frame.field = nullptr;
            return true;
        }
    }
    return scalar(rapidjson::Value(value));
}

bool SaxReader::RawNumber(const char *text, rapidjson::SizeType length, bool)
{
    // A number of a member kept as it is stays the text it was, whatever its size.
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.RawValue(text, length, rapidjson::kNumberType) && captureValueEnd();
    // Most numbers of the data file are short integers or decimals of at most 19 digits without
    // an exponent: those are read here, the rest in general. The reader has checked the grammar.
    if (length <= 21) {
        const bool negative = text[0] == '-';
        uint64_t digits = 0; // wraps past 19 digits: such texts go the general way
        rapidjson::SizeType i = negative ? 1 : 0;
        for (; i < length; ++i) {
            const unsigned digit = unsigned(text[i]) - '0';
            if (digit > 9)
                break;
            digits = digits * 10 + digit;
        }
        const rapidjson::SizeType integerDigits = i - (negative ? 1 : 0);
        if (i == length && integerDigits <= 18) {
            const int64_t value = int64_t(digits);
            return number(negative ? -value : value);
        }
        if (i < length && text[i] == '.') {
            rapidjson::SizeType j = i + 1;
            for (; j < length; ++j) {
                const unsigned digit = unsigned(text[j]) - '0';
                if (digit > 9)
                    break;
                digits = digits * 10 + digit;
            }
            const unsigned fractionDigits = j - i - 1;
            // The digits and the power of ten are both exact doubles: one division rounds
            // correctly. Longer digit runs go to the general reader below.
            if (j == length && integerDigits + fractionDigits <= 19 && digits <= (uint64_t(1) << 53)) {
                static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                                     1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                                     1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
                const double d = double(digits) / kPowers[fractionDigits];
                return number(negative ? -d : d);
            }
        }
    }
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
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.String(text, length) && captureValueEnd();
    if (!m_stack.empty()) {
        Frame &frame = m_stack.back();
        const SaxField *field = frame.field;
        if (frame.kind == Frame::Record && field && field->direct != SaxField::Direct::None
            && field->direct != SaxField::Direct::Number) {
            QString &value = *reinterpret_cast<QString *>(static_cast<char *>(frame.target) + field->offset);
            frame.field = nullptr;
            // An empty text stays apart from an absent one.
            if (length == 0)
                value = QStringLiteral("");
            else if (field->direct == SaxField::Direct::Id)
                value = id(field, text, length);
            else
                value = this->text(text, length);
            return true;
        }
    }
    return scalar(rapidjson::Value(rapidjson::StringRef(text, length)));
}

bool SaxReader::Key(const char *text, rapidjson::SizeType length, bool)
{
    if (Q_UNLIKELY(m_capturing))
        return m_capture->writer.Key(text, length);
    Frame &frame = m_stack.back();
    if (frame.kind == Frame::Record) {
        frame.field = frame.schema->find(text, length, frame.guess);
        frame.key = text;
        frame.keyLength = length;
        if (frame.field) {
            const uint64_t bit = frame.guess <= 64 ? uint64_t(1) << (frame.guess - 1) : 0;
            if (Q_UNLIKELY(frame.seen & bit) && !repeatedKey())
                return false;
            frame.seen |= bit;
        } else if (frame.schema->unknownMembersOffset() >= 0) {
            beginCapture(frame, text, length);
        }
        if ((m_rootListsRequired || m_numbersBeyondRangeSkipped) && m_stack.size() == 1)
            m_rootKey = textFromUtf8(text, length);
        if (m_numbersBeyondRangeSkipped)
            m_key = textFromUtf8(text, length);
    }
    return true;
}

void SaxReader::skipNumber(const QString &text)
{
    Frame &frame = m_stack.back();
    QString key = m_rootKey;
    if (frame.kind == Frame::Record) {
        // The field keeps what it holds.
        frame.field = nullptr;
        key = m_stack.size() == 1 ? m_key : m_rootKey + QLatin1Char('.') + m_key;
    }
    m_skippedNumbers.append({key, text});
}

namespace {

// Rewrites in place, at the same length, each number of `text` (outside its texts) that a double
// cannot hold as a null, noting its original text (its first 40 characters) by the offset the
// null ends at. A number RapidJSON would refuse for its written exponent alone although a double
// holds it ("0e400") is written in its short form. RapidJSON stops the whole parse at such numbers
// before they reach the handler.
void takeOutNumbersBeyondRange(char *begin, char *end, QHash<size_t, QString> &taken)
{
    const auto isNumberChar = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    for (char *p = begin; p < end;) {
        const char c = *p;
        if (c == '"') {
            // To the closing quote: one not escaped by an odd run of backslashes.
            char *q = p + 1;
            for (;;) {
                q = static_cast<char *>(std::memchr(q, '"', size_t(end - q)));
                if (!q) {
                    q = end;
                    break;
                }
                const char *b = q;
                while (b > p + 1 && b[-1] == '\\')
                    --b;
                if ((q - b) % 2 == 0)
                    break;
                ++q;
            }
            p = q < end ? q + 1 : end;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++p;
            continue;
        }
        char *tokenEnd = p;
        while (tokenEnd < end && isNumberChar(*tokenEnd))
            ++tokenEnd;
        const size_t length = size_t(tokenEnd - p);
        char *exponent = std::find_if(p, tokenEnd, [](char d) { return d == 'e' || d == 'E'; });
        // Without an exponent only a very long number can go past a double's range.
        if (exponent != tokenEnd || length > 300) {
            const std::optional<JsonNumber> number = readNumber(p, length);
            long written = 0;
            for (const char *e = exponent + 1; e < tokenEnd; ++e)
                if (*e >= '0' && *e <= '9')
                    written = qMin(written * 10 + (*e - '0'), 100000L);
            if (!number && length >= 4) {
                taken.insert(size_t(p - begin) + 4, QString::fromLatin1(p, qsizetype(qMin<size_t>(length, 40))));
                std::memcpy(p, "null", 4);
                std::memset(p + 4, ' ', length - 4);
            } else if (number && number->kind == JsonNumber::Double && exponent != tokenEnd && exponent[1] != '-'
                       && written > 300) {
                char shortest[32];
                const auto [at, ec] = std::to_chars(shortest, shortest + sizeof shortest, number->d);
                if (ec == std::errc() && size_t(at - shortest) <= length) {
                    std::memcpy(p, shortest, size_t(at - shortest));
                    std::memset(p + (at - shortest), ' ', length - size_t(at - shortest));
                }
            }
        }
        p = tokenEnd;
    }
}

} // namespace

bool SaxReader::rootListRequired()
{
    if (!m_rootListsRequired || m_stack.size() != 1)
        return false;
    m_failure = QStringLiteral("\"%1\" is not a list, as this version of Kavlo writes it").arg(m_rootKey);
    return true;
}

bool SaxReader::StartObject()
{
    return Q_UNLIKELY(m_capturing) ? captureStart(false) : start(false);
}

bool SaxReader::EndObject(rapidjson::SizeType)
{
    return Q_UNLIKELY(m_capturing) ? captureEnd(false) : end();
}

bool SaxReader::StartArray()
{
    return Q_UNLIKELY(m_capturing) ? captureStart(true) : start(true);
}

bool SaxReader::EndArray(rapidjson::SizeType)
{
    return Q_UNLIKELY(m_capturing) ? captureEnd(true) : end();
}

bool SaxReader::repeatedKey()
{
    const Frame &frame = m_stack.back();
    const QString key = textFromUtf8(frame.key, frame.keyLength);
    // A second list of the data set would leave out every record of the first.
    if (m_rootListsRequired && m_stack.size() == 1 && frame.field->isList) {
        m_failure = QStringLiteral("\"%1\" is given twice, and this version of Kavlo cannot tell which to keep").arg(key);
        return false;
    }
    noteDropped(QString(), "");
    return true;
}

bool SaxReader::parse(QByteArray &text, void *root, const SaxSchema &schema, QString *error)
{
    m_root = root;
    m_rootSchema = &schema;
    m_rootSeen = m_rootIsObject = false;
    m_stack.clear();
    m_failure.clear();
    m_skippedNumbers.clear();
    m_numbersBeyondRange.clear();
    m_droppedValues.clear();
    m_droppedCount = 0;
    m_keptUnknownCount = 0;
    m_firstKeptUnknown.clear();
    m_capturing = false;
    // The reader's recursion is bounded by the depth limit: start() refuses a container before the
    // reader descends into it.
    constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    const size_t skip = repairOtherWritersText(text);
    if (m_numbersBeyondRangeSkipped)
        takeOutNumbersBeyondRange(text.data() + skip, text.data() + text.size(), m_numbersBeyondRange);
    rapidjson::InsituStringStream stream(text.data() + skip);
    m_stream = &stream;
    m_length = size_t(text.size());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, *this);
    m_stream = nullptr;
    if (m_progress)
        m_progress->store(1000, std::memory_order_relaxed);
    m_caches->dates.clear();
    m_caches->ids.clear();
    m_caches->runs.clear();
    if (result.IsError()) {
        if (error)
            *error = formatError(result.Offset() + skip, !m_failure.isEmpty()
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
