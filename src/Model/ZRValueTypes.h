#pragma once
// Value kinds of the persistent records, with "absent" kept apart from "empty".

#include <QByteArray>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>

// A number of the data file: absent, or an integer or a real, written back as it was set.
class ZRNumber
{
public:
    ZRNumber() = default;
    template<std::integral T>
        requires(!std::same_as<T, bool>)
    ZRNumber(T value) : m_kind(Kind::Integer), m_int(static_cast<qint64>(value)) {}
    ZRNumber(double value) : m_kind(Kind::Real), m_real(value) {}
    ZRNumber(float value) : ZRNumber(static_cast<double>(value)) {}

    bool isNull() const { return m_kind == Kind::Null; }
    bool isInteger() const { return m_kind == Kind::Integer; }
    bool isReal() const { return m_kind == Kind::Real; }

    // 0 when absent, as a missing number reads everywhere in the program.
    double toDouble() const
    {
        return m_kind == Kind::Integer ? static_cast<double>(m_int) : m_kind == Kind::Real ? m_real : 0.0;
    }
    // A real's whole part, cut toward zero; beyond the 64-bit range, that range's end.
    qint64 toInt() const
    {
        if (m_kind == Kind::Integer)
            return m_int;
        if (m_kind != Kind::Real || std::isnan(m_real))
            return 0;
        if (m_real >= 9223372036854775808.0)
            return std::numeric_limits<qint64>::max();
        if (m_real <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(m_real);
    }

    // Numbers compare by value whatever their kind (1 equals 1.0); two absent numbers are equal.
    friend bool operator==(const ZRNumber &a, const ZRNumber &b)
    {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull();
        if (a.isInteger() && b.isInteger())
            return a.m_int == b.m_int;
        return a.toDouble() == b.toDouble();
    }

private:
    enum class Kind : quint8 { Null, Integer, Real };
    Kind m_kind = Kind::Null;
    union {
        qint64 m_int;
        double m_real = 0.0;
    };
};

// The members of a record that this version of the program does not know, written by a later
// version (or by hand): their JSON text as read, `"key":value` pairs joined by commas, written back
// beside the record's own members so that a save loses none of them. One pointer, null when there
// are none, as in nearly every record.
class ZRUnknownMembers
{
public:
    bool isEmpty() const { return !m_data; }
    QByteArray json() const { return m_data ? m_data->json : QByteArray(); }
    // One member's text, `"key":value`.
    void append(const char *member, qsizetype length) { beginMember().append(member, length); }
    // The text to write one more member's `"key":value` to, at its end.
    QByteArray &beginMember()
    {
        if (!m_data)
            m_data = new Data;
        else
            m_data->json.append(',');
        return m_data->json;
    }
    void clear() { m_data.reset(); }

    friend bool operator==(const ZRUnknownMembers &a, const ZRUnknownMembers &b)
    {
        return a.m_data == b.m_data || (a.m_data && b.m_data && a.m_data->json == b.m_data->json);
    }

private:
    struct Data : QSharedData
    {
        QByteArray json;
    };
    QSharedDataPointer<Data> m_data;
};

template<class T>
struct ZRIsSharedPtr : std::false_type {};
template<class T>
struct ZRIsSharedPtr<std::shared_ptr<T>> : std::true_type {};

namespace zrlist {
// Gives `stamp` a new value from one counter for the whole process, so that no two list contents
// ever share one.
void restamp(std::atomic<quint64> &stamp);
} // namespace zrlist

// A list of the data file that can be absent (written as null) or present (an array, maybe empty).
// The mutators that add elements create an absent list, as the first insert of a kind does.
//
// `changeStamp()` names the contents: every change that can put an element into the list (an
// add, a replacement, a write through a mutable element or iterator, an assignment) draws a new
// stamp, and a copy shares its source's. An index of the list may trust itself while the stamp,
// the size and the storage stay; removals and reorders leave the stamp and show in those.
template<class T>
class ZRList : public QList<T>
{
    using Base = QList<T>;

public:
    ZRList() = default;
    ZRList(std::initializer_list<T> items) : Base(items), m_null(false) { restamp(); }
    explicit ZRList(const QList<T> &items) : Base(items), m_null(false) { restamp(); }
    ZRList(const ZRList &other) : Base(other), m_null(other.m_null), m_stamp(other.changeStamp()) {}
    ZRList(ZRList &&other) noexcept
        : Base(std::move(other)), m_null(other.m_null), m_stamp(other.changeStamp())
    {
        other.restamp();
    }
    ZRList &operator=(const ZRList &other)
    {
        Base::operator=(other);
        m_null = other.m_null;
        m_stamp.store(other.changeStamp(), std::memory_order_relaxed);
        return *this;
    }
    ZRList &operator=(ZRList &&other) noexcept
    {
        Base::operator=(std::move(other));
        m_null = other.m_null;
        m_stamp.store(other.changeStamp(), std::memory_order_relaxed);
        other.restamp();
        return *this;
    }

    static ZRList emptyList()
    {
        ZRList list;
        list.m_null = false;
        return list;
    }

    quint64 changeStamp() const { return m_stamp.load(std::memory_order_relaxed); }

    bool isNull() const { return m_null; }
    void setNull()
    {
        Base::clear();
        m_null = true;
    }
    void makePresent() { m_null = false; }

    void append(const T &value)
    {
        m_null = false;
        restamp();
        Base::append(value);
    }
    void append(const QList<T> &values)
    {
        m_null = false;
        restamp();
        Base::append(values);
    }
    void prepend(const T &value)
    {
        m_null = false;
        restamp();
        Base::prepend(value);
    }
    void insert(qsizetype index, const T &value)
    {
        m_null = false;
        restamp();
        Base::insert(index, value);
    }
    void push_back(const T &value) { append(value); }
    ZRList &operator<<(const T &value)
    {
        append(value);
        return *this;
    }
    ZRList &operator+=(const T &value)
    {
        append(value);
        return *this;
    }
    template<class... Args>
    T &emplaceBack(Args &&...args)
    {
        m_null = false;
        restamp();
        return Base::emplaceBack(std::forward<Args>(args)...);
    }
    template<class... Args>
    T &emplace_back(Args &&...args)
    {
        return emplaceBack(std::forward<Args>(args)...);
    }
    template<class... Args>
    typename Base::iterator emplace(qsizetype index, Args &&...args)
    {
        m_null = false;
        restamp();
        return Base::emplace(index, std::forward<Args>(args)...);
    }
    template<class... Args>
    T &emplaceFront(Args &&...args)
    {
        m_null = false;
        restamp();
        return Base::emplaceFront(std::forward<Args>(args)...);
    }
    void push_front(const T &value) { prepend(value); }
    ZRList &fill(const T &value, qsizetype size = -1)
    {
        restamp();
        Base::fill(value, size);
        return *this;
    }
    void replace(qsizetype index, const T &value)
    {
        restamp();
        Base::replace(index, value);
    }
    void swap(ZRList &other) noexcept
    {
        Base::swap(other);
        std::swap(m_null, other.m_null);
        const quint64 mine = changeStamp();
        m_stamp.store(other.changeStamp(), std::memory_order_relaxed);
        other.m_stamp.store(mine, std::memory_order_relaxed);
    }

    // Mutable access may write an element: each hands-out draws a stamp.
    T &operator[](qsizetype i)
    {
        restamp();
        return Base::operator[](i);
    }
    const T &operator[](qsizetype i) const { return Base::operator[](i); }
    T *data()
    {
        restamp();
        return Base::data();
    }
    const T *data() const { return Base::data(); }
    T &first()
    {
        restamp();
        return Base::first();
    }
    const T &first() const { return Base::first(); }
    T &last()
    {
        restamp();
        return Base::last();
    }
    const T &last() const { return Base::last(); }
    T &front() { return first(); }
    const T &front() const { return Base::front(); }
    T &back() { return last(); }
    const T &back() const { return Base::back(); }
    typename Base::iterator begin()
    {
        restamp();
        return Base::begin();
    }
    typename Base::const_iterator begin() const { return Base::begin(); }
    typename Base::iterator end()
    {
        restamp();
        return Base::end();
    }
    typename Base::const_iterator end() const { return Base::end(); }
    typename Base::reverse_iterator rbegin()
    {
        restamp();
        return Base::rbegin();
    }
    typename Base::const_reverse_iterator rbegin() const { return Base::rbegin(); }
    typename Base::reverse_iterator rend()
    {
        restamp();
        return Base::rend();
    }
    typename Base::const_reverse_iterator rend() const { return Base::rend(); }

    // Record lists compare their records by value; an absent list equals only an absent list.
    friend bool operator==(const ZRList &a, const ZRList &b)
    {
        if (a.m_null != b.m_null || a.size() != b.size())
            return false;
        if constexpr (ZRIsSharedPtr<T>::value) {
            for (qsizetype i = 0; i < a.size(); ++i) {
                const auto &x = a.at(i);
                const auto &y = b.at(i);
                if (x == y)
                    continue;
                if (!x || !y || !(*x == *y))
                    return false;
            }
            return true;
        } else {
            return static_cast<const QList<T> &>(a) == static_cast<const QList<T> &>(b);
        }
    }

private:
    void restamp() { zrlist::restamp(m_stamp); }

    bool m_null = true;
    std::atomic<quint64> m_stamp{0};
};

using ZRTextList = ZRList<QString>;

template<class R>
using ZRRecordList = ZRList<std::shared_ptr<R>>;

// Removing or finding a record "by value", with record equality, as list operations of the data set do.
template<class R>
bool zrContainsRecord(const QList<std::shared_ptr<R>> &list, const R &record)
{
    for (const auto &item : list)
        if (item && *item == record)
            return true;
    return false;
}

template<class R>
qsizetype zrRemoveRecord(QList<std::shared_ptr<R>> &list, const R &record)
{
    const R value = record; // the argument may be one of the records about to go
    return list.removeIf([&value](const std::shared_ptr<R> &item) { return item && *item == value; });
}
