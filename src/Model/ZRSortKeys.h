#pragma once

// Sort keys read once per record, for the long sorts the screens run again at every reload: a
// comparison then compares two plain values instead of reading both records each time.

#include "Model/ZRStringUtilities.h"
#include "Model/ZRValueTypes.h"

#include <QDateTime>
#include <QString>

#include <utility>

namespace zrsortkey {

// A name, read in place: the record outlives the sort that holds its key.
struct Name
{
    const QString *name = nullptr;
    friend bool operator<(const Name &a, const Name &b)
    {
        static const QString none;
        return zrstring::compareNames(a.name ? *a.name : none, b.name ? *b.name : none) < 0;
    }
};

// Absent values sort before present ones.
using Number = std::pair<bool, double>;
using Date = std::pair<bool, qint64>;

inline Number numberKey(const ZRNumber &number)
{
    return {!number.isNull(), number.isNull() ? 0.0 : number.toDouble()};
}

// Dates of the data set are local times. Their wall-clock reading orders them like the moments
// they stand for (but for the repeated hour of a clock change) and is read without the time-zone
// lookup that makes toMSecsSinceEpoch() cost a frame over 10,000 records.
inline Date dateKey(const QDateTime &date)
{
    if (!date.isValid())
        return {false, 0};
    const QDateTime local = date.timeSpec() == Qt::LocalTime ? date : date.toLocalTime();
    return {true, local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay()};
}

} // namespace zrsortkey
