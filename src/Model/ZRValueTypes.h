#pragma once
// Value kinds of the persistent records, with "absent" kept apart from "empty".

#include <QList>
#include <QString>
#include <QtGlobal>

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

template<class T>
struct ZRIsSharedPtr : std::false_type {};
template<class T>
struct ZRIsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// A list of the data file that can be absent (written as null) or present (an array, maybe empty).
// The mutators that add elements create an absent list, as the first insert of a kind does.
template<class T>
class ZRList : public QList<T>
{
public:
    ZRList() = default;
    ZRList(std::initializer_list<T> items) : QList<T>(items), m_null(false) {}
    explicit ZRList(const QList<T> &items) : QList<T>(items), m_null(false) {}

    static ZRList emptyList()
    {
        ZRList list;
        list.m_null = false;
        return list;
    }

    bool isNull() const { return m_null; }
    void setNull()
    {
        QList<T>::clear();
        m_null = true;
    }
    void makePresent() { m_null = false; }

    void append(const T &value)
    {
        m_null = false;
        QList<T>::append(value);
    }
    void append(const QList<T> &values)
    {
        m_null = false;
        QList<T>::append(values);
    }
    void prepend(const T &value)
    {
        m_null = false;
        QList<T>::prepend(value);
    }
    void insert(qsizetype index, const T &value)
    {
        m_null = false;
        QList<T>::insert(index, value);
    }
    void push_back(const T &value) { append(value); }
    ZRList &operator<<(const T &value)
    {
        append(value);
        return *this;
    }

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
    bool m_null = true;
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
