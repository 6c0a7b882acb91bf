#include "App/ZRHourlyEventTimer.h"

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"

ZRHourlyEventTimer::ZRHourlyEventTimer(ZRData &store, QObject *parent)
    : QObject(parent), m_store(store), m_nextInstance(&ZRHourlyEventTimer::nextInstanceOf),
      m_clockWatch(new QTimer(this))
{
    // Qt's timers count the computer's running time: after a night asleep the hourly tick is
    // still up to an hour away. The clock itself tells that the time has passed.
    m_clockWatch->setObjectName(QStringLiteral("clockWatch"));
    m_clockWatch->setInterval(kClockWatchMs);
    connect(m_clockWatch, &QTimer::timeout, this, &ZRHourlyEventTimer::catchUp);
}

QDateTime ZRHourlyEventTimer::nextInstanceOf(const ZRM_Event &event)
{
    return event.GetNextEventInstance();
}

void ZRHourlyEventTimer::startApplicationTimer()
{
    if (m_repeatingTimer) {
        m_repeatingTimer->stop();
        m_repeatingTimer->deleteLater();
    }
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("repeatingTimer"));
    timer->setInterval(kIntervalMs);
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, [this, timer] { timerHandler(timer); });
    m_repeatingTimer = timer;
    m_lastTick = ZRClock::now();
    timer->start();
    m_clockWatch->start();
}

void ZRHourlyEventTimer::catchUp()
{
    if (!m_repeatingTimer || !m_repeatingTimer->isActive())
        return;
    const QDateTime now = ZRClock::now();
    // Midnight moves the next date of every event whose day has just passed, and the dated lists
    // follow the new day: an hour's wait would show yesterday as the next date until then.
    const bool anotherDay = m_lastTick.isValid() && now.toLocalTime().date() != m_lastTick.toLocalTime().date();
    const bool overdue = !m_lastTick.isValid() || now < m_lastTick || m_lastTick.msecsTo(now) >= kIntervalMs || anotherDay;
    if (!overdue)
        return;
    timerHandler(m_repeatingTimer);
    m_repeatingTimer->start(); // the next tick an interval from now
}

void ZRHourlyEventTimer::stopApplicationTimer()
{
    if (m_repeatingTimer)
        m_repeatingTimer->stop();
    m_clockWatch->stop();
}

void ZRHourlyEventTimer::timerHandler(QTimer *firingTimer)
{
    if (!firingTimer || firingTimer != m_repeatingTimer)
        return;
    const QDate lastDay = m_lastTick.isValid() ? m_lastTick.toLocalTime().date() : QDate();
    // Woken in another zone, the day is that zone's.
    zrdate::followLocalZone();
    m_lastTick = ZRClock::now();
    // The lock is released before posting: the observers reload on this thread and take it again.
    if (advanceRepeatingEvents()) {
        ZRNotificationCenter::postNotification(ZRNotification::EventsSave);
        ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
    }
    if (lastDay.isValid() && lastDay != m_lastTick.toLocalTime().date())
        ZRNotificationCenter::postNotification(ZRNotification::DayChanged);
}

bool ZRHourlyEventTimer::advanceRepeatingEvents()
{
    QMutexLocker locker(&m_store.eventsLock());
    if (!m_store.appData)
        return false;
    bool changed = false;
    for (const ZRM_EventPtr &event : m_store.appData->events) {
        if (!event || !event->repeats)
            continue;
        const QDateTime before = event->nextDate;
        event->nextDate = m_nextInstance ? m_nextInstance(*event) : event->nextDate;
        // Invalid stands for "no date": gaining one, losing one or moving counts as a change.
        if (before.isValid() != event->nextDate.isValid()
            || (before.isValid() && before != event->nextDate))
            changed = true;
    }
    return changed;
}
