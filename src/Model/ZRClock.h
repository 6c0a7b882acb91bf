#pragma once
// The one source of "now" for every rule that depends on today's date. Tests fix it.

#include <QDate>
#include <QDateTime>

class ZRClock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Fixes now() at the given moment until reset() is called.
    static void setNow(const QDateTime &fixed);
    static void reset();
};
