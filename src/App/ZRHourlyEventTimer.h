#pragma once
// Once an hour, and within a minute after midnight, gives every repeating event of the data set
// its next date again; when any moved, tells the screens that show events ("EventsSave", then
// "DashboardEventChange"); on the first tick of another day it posts "DayChanged". A tick first
// follows a change of the system's time zone. It saves nothing: the next date is not part of the
// data file.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class ZRData;
class ZRM_Event;

class ZRHourlyEventTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 3600 * 1000;
    // How often the clock is looked at for time the timer did not see (the computer asleep).
    static constexpr int kClockWatchMs = 60 * 1000;

    // The next occurrence of an event, computed from the event alone (may be invalid).
    using NextInstance = std::function<QDateTime(const ZRM_Event &)>;

    explicit ZRHourlyEventTimer(ZRData &store, QObject *parent = nullptr);

    void setNextInstance(NextInstance nextInstance) { m_nextInstance = std::move(nextInstance); }

    // Replaces any running timer by a new one; the first tick comes one interval later.
    void startApplicationTimer();
    // Stops the timer; repeatingTimer() keeps the stopped one.
    void stopApplicationTimer();
    QTimer *repeatingTimer() const { return m_repeatingTimer; }
    // Runs beside the hourly timer and calls catchUp(), so a computer woken from sleep gets its
    // tick within a minute even while the program stays in the background.
    QTimer *clockWatch() const { return m_clockWatch; }

    // While running: a tick now, and the next an interval later, when an interval of clock time
    // has passed since the last one (or the clock was set back) unseen by the timer, which counts
    // the computer's running time only (not its sleep), or when another day has begun since the
    // last one. Called when the program becomes active.
    void catchUp();

    // One tick. A timer that is not the current one (an old, replaced timer) does nothing.
    void timerHandler(QTimer *firingTimer);

    // The rule of a tick: recomputes the next dates, returns whether any moved.
    bool advanceRepeatingEvents();

    // The next occurrence of a repeating event from today on.
    static QDateTime nextInstanceOf(const ZRM_Event &event);

private:
    ZRData &m_store;
    NextInstance m_nextInstance;
    QPointer<QTimer> m_repeatingTimer;
    QTimer *m_clockWatch = nullptr;
    QDateTime m_lastTick; // clock time of the start or the last tick
};
