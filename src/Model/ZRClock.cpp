/*
 * Returns a mutex-guarded fixed moment while a valid one is set, else the system time; storing an
 * invalid moment is what reset() does.
 */
#include "Model/ZRClock.h"

#include <QMutex>

namespace {
QMutex clockMutex;
QDateTime fixedNow;
} // namespace

QDateTime ZRClock::now()
{
    QMutexLocker locker(&clockMutex);
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

void ZRClock::setNow(const QDateTime &fixed)
{
    QMutexLocker locker(&clockMutex);
    fixedNow = fixed;
}

void ZRClock::reset()
{
    setNow(QDateTime());
}
