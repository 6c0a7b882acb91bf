#pragma once
// The one mapping between records and JSON. Each record class has a key table (a schema) in
// ZRRecordSchemas.cpp; reading walks a parsed document through it, writing streams every stored
// property straight from the record into a RapidJSON writer, with no document in between.

#include "Model/ZRValueTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zrjson {

// Bytes written straight into the QByteArray handed out at the end: no second copy.
class ByteSink
{
public:
    using Ch = char;
    explicit ByteSink(qsizetype reserve = 0);
    void Put(char c)
    {
        if (Q_UNLIKELY(m_cur == m_end))
            grow(1);
        *m_cur++ = c;
    }
    void Flush() {}
    // Room for `count` more bytes at the returned position; advance() says how many were used.
    char *room(size_t count)
    {
        if (Q_UNLIKELY(size_t(m_end - m_cur) < count))
            grow(count);
        return m_cur;
    }
    void advance(char *to) { m_cur = to; }
    QByteArray take();

private:
    void grow(size_t count);
    QByteArray m_bytes;
    char *m_cur = nullptr;
    char *m_end = nullptr;
};

// Records are UTF-16 in memory and UTF-8 on disk. Texts are transcoded and escaped in one bulk
// pass (the same bytes RapidJSON's own transcoding writer gives); everything else is RapidJSON's.
class Writer : public rapidjson::Writer<ByteSink, rapidjson::UTF16<char16_t>, rapidjson::UTF8<>>
{
public:
    using Base = rapidjson::Writer<ByteSink, rapidjson::UTF16<char16_t>, rapidjson::UTF8<>>;
    explicit Writer(ByteSink &sink) : Base(sink), m_sink(sink) {}

    // A text with a lone surrogate is written in its repaired form (as QString::toUtf8 makes it).
    bool String(const char16_t *text, rapidjson::SizeType length, bool = false)
    {
        Prefix(rapidjson::kStringType);
        putText(text, length);
        return EndValue(true);
    }
    bool Key(const char16_t *text, rapidjson::SizeType length, bool = false) { return String(text, length); }
    // A text of ASCII characters that need no escape (keys, dates).
    bool AsciiString(const char *text, size_t length)
    {
        Prefix(rapidjson::kStringType);
        char *out = m_sink.room(length + 2);
        *out++ = '"';
        std::memcpy(out, text, length);
        out += length;
        *out++ = '"';
        m_sink.advance(out);
        return EndValue(true);
    }
    bool AsciiKey(const char *text, size_t length) { return AsciiString(text, length); }
    // Members already in JSON form (`"key":value` pairs joined by commas), after those written so
    // far in the object being written.
    void RawMembers(const QByteArray &json)
    {
        auto *level = level_stack_.template Top<typename Base::Level>();
        char *out = m_sink.room(size_t(json.size()) + 1);
        if (level->valueCount > 0)
            *out++ = ',';
        std::memcpy(out, json.constData(), size_t(json.size()));
        m_sink.advance(out + json.size());
        // One key and one value as far as the separators go.
        level->valueCount += 2;
    }

private:
    void putText(const char16_t *text, size_t length);
    ByteSink &m_sink;
};

// Thrown when a value cannot be written, e.g. a number that is not finite.
class WriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Dates are local wall-clock time with a literal Z: "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'".
QString formatDate(const QDateTime &date);
QDateTime parseDate(const char *text, size_t length);
inline QDateTime parseDate(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseDate(utf8.constData(), size_t(utf8.size()));
}

void writeText(Writer &w, const QString &text);

// A text value's UTF-8 bytes as a QString. A U+FEFF opening the text is one of its characters,
// not a byte-order mark: it is kept (QString::fromUtf8 alone would drop it). Bytes that are not
// UTF-8 are read in the Windows Western set, unless they hold UTF-8 letters: then the faulty bytes
// alone are replacement characters.
QString textFromUtf8(const char *utf8, size_t length);

template<class R>
class Schema;

// --- Reading straight from the parser's events ----------------------------------------------

class SaxReader;

// What a record's key table offers the event reader, whatever the record's class.
struct SaxField
{
    virtual ~SaxField() = default;
    // A value that is not an array or object, as a transient RapidJSON value. False: the value is
    // not of the field's kind and was read as none.
    virtual bool readScalar(void *record, const rapidjson::Value &value, SaxReader &reader) const = 0;
    // An array or object begins: the field pushes what reads its content. False: the field holds
    // no such container, and it is passed over.
    virtual bool startContainer(void *record, bool array, SaxReader &reader) const = 0;
    // What the field holds, for the log of values read as none: "a text", "a number", ...
    const char *kindName = "a value";
    // The field holds a record's ID: equal texts are shared, as many records name the same one.
    bool holdsID = false;
    // The field holds a list (of records or of texts).
    bool isList = false;
    // Tells ID fields apart for the reader's guess of the next ID (0: lists of IDs).
    uint32_t idRun = 0;
    static uint32_t nextIdRun()
    {
        static std::atomic<uint32_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    // Numbers and texts, the bulk of a data file, are stored by the reader straight into the
    // member at `offset` in the record, with no call through the field.
    enum class Direct : quint8 { None, Number, Text, Id };
    Direct direct = Direct::None;
    ptrdiff_t offset = 0;
};

// Short texts (keys) compare faster in line than through a call, and by words than byte by byte:
// two loads that overlap cover every length from 4 to 16 without a loop.
inline bool sameBytes(const char *a, const char *b, size_t length)
{
    if (length >= 8) {
        if (length > 16)
            return std::memcmp(a, b, length) == 0;
        uint64_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + length - 8, 8);
        std::memcpy(&b1, b + length - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (length >= 4) {
        uint32_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + length - 4, 4);
        std::memcpy(&b1, b + length - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    // One to three bytes: the first, middle and last cover them all.
    return length == 0 || (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
}

struct SaxSchema
{
    virtual ~SaxSchema() = default;
    // The field stored under `key`, or none; `guess` carries the next likely index between calls.
    const SaxField *find(const char *key, size_t length, size_t &guess) const
    {
        const size_t count = m_keys.size();
        size_t index = guess < count ? guess : 0;
        for (size_t n = 0; n < count; ++n) {
            const Key &entry = m_keys[index];
            if (entry.length == length && sameBytes(entry.text, key, length)) {
                guess = index + 1;
                return entry.field;
            }
            if (++index == count)
                index = 0;
        }
        return nullptr;
    }
    // Where the record keeps the members no field reads (a ZRUnknownMembers), or -1: passed over.
    ptrdiff_t unknownMembersOffset() const { return m_unknownMembersOffset; }

protected:
    ptrdiff_t m_unknownMembersOffset = -1;
    // The keys side by side, for the reader's look-ups.
    struct Key
    {
        const char *text;
        size_t length;
        const SaxField *field;
    };
    std::vector<Key> m_keys;
};

// Fills records from RapidJSON's event reader in one pass, with no document in between: depth
// limited, numbers read exactly, repeated dates converted once.
class SaxReader
{
public:
    SaxReader();
    ~SaxReader();
    SaxReader(const SaxReader &) = delete;
    SaxReader &operator=(const SaxReader &) = delete;

    // Keeps `progress` at the share of the text read so far, in thousandths.
    void setProgress(std::atomic<int> *progress) { m_progress = progress; }
    // A list of the root record holding anything but a list or null fails the parse, instead of
    // reading as no list: a data set read without its items must not pass for one.
    void setRootListsRequired(bool required) { m_rootListsRequired = required; }
    // A number beyond a double's range ("1e400") is passed over, leaving its field unread, and
    // noted by its key instead of failing the parse: one such value must not lose a whole
    // message. A data file keeps failing on it, so that it is never written over.
    void setNumbersBeyondRangeSkipped(bool skipped) { m_numbersBeyondRangeSkipped = skipped; }
    struct SkippedNumber
    {
        QString key;   // "quantity" in the root record, "photos.type" in a record of its list
        QString text;  // the number as written, its first 40 characters
    };
    const QList<SkippedNumber> &skippedNumbers() const { return m_skippedNumbers; }

    // Values of a known key that are not of its kind (a text where a number belongs, a list
    // element that is no record, a date in another form, a key given twice): read as none, so
    // that the next save leaves them out. The first kMaxNotedValues are kept for the log.
    struct DroppedValue
    {
        QString path;     // "a_cat[3].quantity"
        QString text;     // the value as written, its first 40 characters
        QString expected; // what the key holds: "a number"; empty: the key was given twice
    };
    static constexpr int kMaxNotedValues = 20;
    const QList<DroppedValue> &droppedValues() const { return m_droppedValues; }
    qsizetype droppedCount() const { return m_droppedCount; }
    // Members no key of their record names (written by a later version, or by hand), kept as they
    // are in the records that keep such members: how many, and the path of the first.
    qsizetype keptUnknownCount() const { return m_keptUnknownCount; }
    const QString &firstKeptUnknown() const { return m_firstKeptUnknown; }

    // Parses `text` in place into `root`, which must be a JSON object read through `schema`.
    bool parse(QByteArray &text, void *root, const SaxSchema &schema, QString *error);

    // What reads the content of a container just begun.
    void pushRecord(void *record, const SaxSchema &schema);
    void pushRecordList(void *list, const SaxSchema &elementSchema, void *(*append)(void *list));
    void pushTextList(ZRTextList &list);
    void pushSkip();

    // A text of the document.
    QString text(const char *utf8, size_t length);
    // A text naming a record, read for `field` (none: an element of a list of IDs): one shared
    // copy for each distinct ID.
    QString id(const SaxField *field, const char *utf8, size_t length);
    QDateTime date(const char *text, size_t length);

    // A value `text` at the present place is not `expected`: noted as dropped.
    void noteDropped(const QString &text, const char *expected);

    // Event handler of rapidjson::Reader.
    using Ch = char;
    bool Null();
    bool Bool(bool b);
    bool Int(int i);
    bool Uint(unsigned u);
    bool Int64(int64_t i);
    bool Uint64(uint64_t u);
    bool Double(double d);
    bool RawNumber(const char *text, rapidjson::SizeType length, bool copy);
    bool String(const char *text, rapidjson::SizeType length, bool copy);
    bool Key(const char *text, rapidjson::SizeType length, bool copy);
    bool StartObject();
    bool EndObject(rapidjson::SizeType count);
    bool StartArray();
    bool EndArray(rapidjson::SizeType count);

private:
    struct Frame
    {
        enum Kind : quint8 { Record, RecordList, TextList, Skip } kind;
        void *target;
        const SaxSchema *schema;
        void *(*append)(void *);
        const SaxField *field;
        size_t guess; // in a list: the elements begun so far
        // In a record: the key being read, and the fields read so far (by index, the first 64).
        const char *key = nullptr;
        size_t keyLength = 0;
        uint64_t seen = 0;
    };
    QString pathHere() const;
    // An unknown member begins at `key` in the record of `frame`: its text is made as its value
    // is read, and added to the record when the value ends.
    void beginCapture(Frame &frame, const char *key, size_t length);
    bool captureValueEnd();
    bool captureStart(bool array);
    bool captureEnd(bool array);
    // A field's key met again in one record: the first value is read as none, or, for a list of
    // the data set, the parse fails.
    bool repeatedKey();
    bool scalar(const rapidjson::Value &value);
    template<class T>
    bool number(T value);
    bool start(bool array);
    bool end();
    // At the root, with lists required: sets the failure of a list key holding no list; true then.
    bool rootListRequired();
    void skipNumber(const QString &text);

    std::vector<Frame> m_stack;
    std::atomic<int> *m_progress = nullptr;
    rapidjson::InsituStringStream *m_stream = nullptr;
    size_t m_length = 0;
    unsigned m_recordsSinceProgress = 0;
    void *m_root = nullptr;
    const SaxSchema *m_rootSchema = nullptr;
    bool m_rootSeen = false;
    bool m_rootIsObject = false;
    bool m_rootListsRequired = false;
    QString m_rootKey; // the root record's key being read, while lists are required
    bool m_numbersBeyondRangeSkipped = false;
    QString m_key; // the key being read, while such numbers are skipped
    QList<SkippedNumber> m_skippedNumbers;
    QHash<size_t, QString> m_numbersBeyondRange; // taken out before the parse, by where their null ends
    QString m_failure;
    QList<DroppedValue> m_droppedValues;
    qsizetype m_droppedCount = 0;
    qsizetype m_keptUnknownCount = 0;
    QString m_firstKeptUnknown;
    bool m_capturing = false;
    unsigned m_captureDepth = 0;
    struct Capture;
    std::unique_ptr<Capture> m_capture;
    struct Caches;
    std::unique_ptr<Caches> m_caches;
};

// The key table of record class R; each record class specialises this in ZRRecordSchemas.cpp.
template<class R>
const Schema<R> &schemaOf();

// How one kind of value is read from and written to JSON.
template<class M>
struct Codec;

template<>
struct Codec<QString>
{
    static void write(Writer &w, const QString &v) { writeText(w, v); }
    static void read(QString &v, const rapidjson::Value &j);
};
template<>
struct Codec<ZRNumber>
{
    static void write(Writer &w, const ZRNumber &v);
    static void read(ZRNumber &v, const rapidjson::Value &j);
};
template<>
struct Codec<int>
{
    static void write(Writer &w, int v) { w.Int(v); }
    static void read(int &v, const rapidjson::Value &j);
};
template<>
struct Codec<bool>
{
    static void write(Writer &w, bool v) { w.Int(v ? 1 : 0); }
    static void read(bool &v, const rapidjson::Value &j);
};
template<>
struct Codec<QDateTime>
{
    static void write(Writer &w, const QDateTime &v);
    static void read(QDateTime &v, const rapidjson::Value &j);
};
template<>
struct Codec<ZRTextList>
{
    static void write(Writer &w, const ZRTextList &v);
    static void read(ZRTextList &v, const rapidjson::Value &j);
};
template<class E>
struct Codec<ZRRecordList<E>>
{
    static void *appendNew(void *list)
    {
        auto record = std::make_shared<E>();
        E *raw = record.get();
        static_cast<ZRRecordList<E> *>(list)->QList<std::shared_ptr<E>>::append(std::move(record));
        return raw;
    }

    static void write(Writer &w, const ZRRecordList<E> &list)
    {
        if (list.isNull()) {
            w.Null();
            return;
        }
        w.StartArray();
        const Schema<E> &schema = schemaOf<E>();
        const qsizetype count = list.size();
        for (qsizetype i = 0; i < count; ++i) {
            // Records' texts lie all over the heap: ask for the next record's while this one is
            // written.
            if (i + 1 < count && list.at(i + 1))
                schema.prefetch(*list.at(i + 1));
            if (const auto &record = list.at(i))
                schema.write(*record, w);
            else
                w.Null();
        }
        w.EndArray(rapidjson::SizeType(list.size()));
    }
    static void read(ZRRecordList<E> &list, const rapidjson::Value &j)
    {
        list.setNull();
        if (!j.IsArray())
            return;
        list.makePresent();
        list.reserve(j.Size());
        // Elements that are not objects are skipped; the rest of the list still loads.
        for (const auto &element : j.GetArray()) {
            if (!element.IsObject())
                continue;
            auto record = std::make_shared<E>();
            schemaOf<E>().read(*record, element);
            list.QList<std::shared_ptr<E>>::append(std::move(record));
        }
    }
};

template<class M>
struct IsRecordList : std::false_type {};
template<class E>
struct IsRecordList<ZRRecordList<E>> : std::true_type
{
    using Element = E;
};

template<class R>
class Schema final : public SaxSchema
{
public:
    // A stored property: member of R (or of a base of R) under its JSON key.
    template<class M, class C>
    Schema &add(const char *key, M C::*member)
    {
        static_assert(std::is_base_of_v<C, R>);
        m_fields.push_back(std::make_unique<MemberField<M>>(key, static_cast<M R::*>(member)));
        const std::string_view name(key);
        m_fields.back()->holdsID = name == "ID" || name == "cat" || name.ends_with("_id");
        if (m_fields.back()->holdsID)
            m_fields.back()->idRun = SaxField::nextIdRun();
        if constexpr (std::is_default_constructible_v<R>
                      && (std::is_same_v<M, ZRNumber> || std::is_same_v<M, QString>)) {
            const R probe{};
            m_fields.back()->offset = reinterpret_cast<const char *>(&(probe.*static_cast<M R::*>(member)))
                - reinterpret_cast<const char *>(&probe);
            m_fields.back()->direct = std::is_same_v<M, ZRNumber> ? SaxField::Direct::Number
                : m_fields.back()->holdsID                         ? SaxField::Direct::Id
                                                                   : SaxField::Direct::Text;
        }
        m_keys.push_back(Key{m_fields.back()->key.data(), m_fields.back()->key.size(), m_fields.back().get()});
        if constexpr (std::is_same_v<M, QString>)
            m_texts.push_back(m_fields.back().get());
        return *this;
    }

    // A run of keys several record classes list alike, added where this call stands:
    // `addRun(*this)` adds them in its order.
    template<class AddRun>
    Schema &addKeys(AddRun addRun)
    {
        addRun(*this);
        return *this;
    }

    // The record keeps the members no key names in `member`, and they are written back after its
    // own. Only records of the data file do: the formats of other programs stay as they are.
    Schema &keepUnknownMembers(ZRUnknownMembers R::*member)
    {
        m_unknown = member;
        const R probe{};
        m_unknownMembersOffset = reinterpret_cast<const char *>(&(probe.*member)) - reinterpret_cast<const char *>(&probe);
        return *this;
    }

    void prefetch(const R &record) const
    {
        for (const Field *field : m_texts)
            field->prefetch(record);
    }

    void write(const R &record, Writer &w) const
    {
        w.StartObject();
        for (const auto &field : m_fields) {
            w.AsciiKey(field->key.data(), field->key.size());
            field->write(record, w);
        }
        if (m_unknown && !(record.*m_unknown).isEmpty())
            w.RawMembers((record.*m_unknown).json());
        w.EndObject(rapidjson::SizeType(m_fields.size()));
    }

    // Takes each stored property from its key; missing keys and null leave the default.
    // Files this program wrote list the keys in schema order, so the next field is tried first.
    void read(R &record, const rapidjson::Value &object) const
    {
        size_t guess = 0;
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            const char *key = it->name.GetString();
            const size_t length = it->name.GetStringLength();
            const size_t count = m_fields.size();
            for (size_t n = 0; n < count; ++n) {
                const size_t index = (guess + n) % count;
                const auto &field = m_fields[index];
                if (field->key.size() == length && std::memcmp(field->key.data(), key, length) == 0) {
                    field->read(record, it->value);
                    guess = index + 1;
                    break;
                }
            }
        }
    }

    // Gives every record in R's record lists a copy of its own, one level down: the copies'
    // texts and lists are implicitly shared with the originals, their own records are not copied.
    void copyListedRecords(R &record) const
    {
        for (const auto &field : m_fields)
            field->copyListedRecords(record);
    }

    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        for (const auto &field : m_fields)
            out.push_back(field->key);
        return out;
    }

private:
    struct Field : SaxField
    {
        explicit Field(const char *k) : key(k) {}
        virtual void write(const R &record, Writer &w) const = 0;
        virtual void read(R &record, const rapidjson::Value &j) const = 0;
        virtual void copyListedRecords(R &record) const = 0;
        virtual void prefetch(const R &) const {}
        std::string key; // keys are ASCII identifiers
    };

    template<class M>
    struct MemberField final : Field
    {
        MemberField(const char *k, M R::*m) : Field(k), member(m)
        {
            this->isList = IsRecordList<M>::value || std::is_same_v<M, ZRTextList>;
            this->kindName = IsRecordList<M>::value        ? "a list of records"
                : std::is_same_v<M, ZRTextList>            ? "a list of texts"
                : std::is_same_v<M, QString>               ? "a text"
                : std::is_same_v<M, QDateTime>             ? "a date"
                : std::is_same_v<M, int>                   ? "a whole number"
                : std::is_same_v<M, bool>                  ? "a yes or no"
                                                           : "a number";
        }
        void write(const R &record, Writer &w) const override { Codec<M>::write(w, record.*member); }
        void read(R &record, const rapidjson::Value &j) const override { Codec<M>::read(record.*member, j); }
        void prefetch(const R &record) const override
        {
            if constexpr (std::is_same_v<M, QString>)
                __builtin_prefetch((record.*member).constData());
        }
        void copyListedRecords(R &record) const override
        {
            if constexpr (IsRecordList<M>::value) {
                using E = typename IsRecordList<M>::Element;
                for (auto &element : record.*member) // the list itself detaches here
                    if (element)
                        element = std::make_shared<E>(*element);
            }
        }
        bool readScalar(void *record, const rapidjson::Value &j, SaxReader &reader) const override
        {
            M &value = static_cast<R *>(record)->*member;
            if constexpr (std::is_same_v<M, QString>) {
                // An empty text stays apart from an absent one.
                if (!j.IsString())
                    value = QString();
                else if (j.GetStringLength() == 0)
                    value = QStringLiteral("");
                else if (this->holdsID)
                    value = reader.id(this, j.GetString(), j.GetStringLength());
                else
                    value = reader.text(j.GetString(), j.GetStringLength());
                return j.IsString() || j.IsNull();
            } else if constexpr (std::is_same_v<M, QDateTime>) {
                value = j.IsString() ? reader.date(j.GetString(), j.GetStringLength()) : QDateTime();
                // An empty text is another writer's way of writing no date.
                return value.isValid() || j.IsNull() || (j.IsString() && j.GetStringLength() == 0);
            } else {
                Codec<M>::read(value, j);
                if constexpr (std::is_same_v<M, ZRNumber> || std::is_same_v<M, int>)
                    return !j.IsString();
                else if constexpr (IsRecordList<M>::value || std::is_same_v<M, ZRTextList>)
                    return j.IsNull(); // a list holds no single value
                else
                    return true; // a yes or no reads a text by its first letter, as "YES" or "1"
            }
        }
        bool startContainer(void *record, bool array, SaxReader &reader) const override
        {
            M &value = static_cast<R *>(record)->*member;
            if constexpr (IsRecordList<M>::value) {
                using E = typename IsRecordList<M>::Element;
                value.setNull();
                if (array) {
                    value.makePresent();
                    reader.pushRecordList(&value, schemaOf<E>(), &Codec<M>::appendNew);
                    return true;
                }
            } else if constexpr (std::is_same_v<M, ZRTextList>) {
                value.setNull();
                if (array) {
                    value.makePresent();
                    reader.pushTextList(value);
                    return true;
                }
            } else {
                // Any other kind reads a container as it reads a wrong type.
                Codec<M>::read(value, rapidjson::Value(array ? rapidjson::kArrayType : rapidjson::kObjectType));
            }
            reader.pushSkip();
            return false;
        }
        M R::*member;
    };

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<const Field *> m_texts; // the fields holding texts
    ZRUnknownMembers R::*m_unknown = nullptr;
};

// Serialises a record as compact UTF-8 JSON. Throws WriteError for a value JSON cannot hold.
// `sizeHint` (the size of the last such text, say) spares growing the buffer on the way.
template<class R>
QByteArray toJson(const R &record, qsizetype sizeHint = 0)
{
    ByteSink sink(sizeHint);
    Writer writer(sink);
    schemaOf<R>().write(record, writer);
    return sink.take();
}

// Deeper nesting than this makes a document unreadable (the data file needs five levels).
constexpr unsigned kMaxDepth = 64;

// A JSON number read exactly from its text.
struct JsonNumber
{
    enum Kind { Int64, Uint64, Double } kind;
    int64_t i;
    uint64_t u;
    double d;
};
// The value of a JSON number's text, correctly rounded; none when it cannot be held (a double's
// range exceeded, or not a number). Too small a magnitude reads as zero.
std::optional<JsonNumber> readNumber(const char *text, size_t length);

// "The data couldn't be read because it isn't in the correct format (JSON error at offset …: …)"
QString formatError(size_t offset, const QString &what);

// Builds a record from JSON text, which must hold an object. Returns none with *error set otherwise;
// with `rootListsRequired`, also when a list of the record holds anything but a list or null.
template<class R>
std::shared_ptr<R> fromJson(QByteArray text, QString *error, std::atomic<int> *progress = nullptr,
                            bool rootListsRequired = false)
{
    auto record = std::make_shared<R>();
    SaxReader reader;
    reader.setProgress(progress);
    reader.setRootListsRequired(rootListsRequired);
    if (!reader.parse(text, record.get(), schemaOf<R>(), error))
        return nullptr;
    return record;
}

template<class R>
std::shared_ptr<R> fromJsonValue(const rapidjson::Value &value)
{
    if (!value.IsObject())
        return nullptr;
    auto record = std::make_shared<R>();
    schemaOf<R>().read(*record, value);
    return record;
}

} // namespace zrjson
