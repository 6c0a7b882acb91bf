/*
 * Lets an Avahi client run inside the Qt event loop by filling in Avahi's table of poll functions.
 * Avahi asks for a watch or a timeout through the table and gets back a heap struct defined here,
 * which keeps its callback beside the notifiers or timer that trigger it. An activated notifier
 * goes through fire(), an expired timer straight to the callback, and either callback may free its
 * own struct. The Qt objects are therefore detached at once but deleted later, while the struct
 * itself goes immediately.
 */
#include "Sync/ZRAvahiQtPoll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/time.h>

#include <limits>

struct AvahiWatch
{
    int fd = -1;
    // What fired last, not what is being waited for; zero until the first activation.
    AvahiWatchEvent lastEvents = AvahiWatchEvent(0);
    AvahiWatchCallback callback = nullptr;
    void *userdata = nullptr;
    QSocketNotifier *reader = nullptr;
    QSocketNotifier *writer = nullptr;
};

struct AvahiTimeout
{
    AvahiTimeoutCallback callback = nullptr;
    void *userdata = nullptr;
    QTimer *timer = nullptr;
};

namespace {

void fire(AvahiWatch *w, AvahiWatchEvent event)
{
    w->lastEvents = event;
    // The callback may free the watch: touch nothing after it.
    w->callback(w, w->fd, event, w->userdata);
}

void dropNotifier(QSocketNotifier *&notifier)
{
    if (!notifier)
        return;
    // The notifier lives on until the event loop deletes it, and its lambda holds the watch, which
    // watchFree() deletes right after this; once disconnected, it cannot reach that freed memory.
    notifier->setEnabled(false);
    QObject::disconnect(notifier, nullptr, nullptr, nullptr);
    // Deleting it at once could happen inside its own activation.
    notifier->deleteLater();
    notifier = nullptr;
}

// The watch's notifier of one kind, enabled while its event is wanted; it fires that event.
void keepNotifier(AvahiWatch *w, QSocketNotifier *&notifier, QSocketNotifier::Type type, AvahiWatchEvent event,
                  bool wanted)
{
    if (!wanted) {
        dropNotifier(notifier);
        return;
    }
    if (!notifier) {
        notifier = new QSocketNotifier(w->fd, type);
        QObject::connect(notifier, &QSocketNotifier::activated, [w, event] { fire(w, event); });
    }
    notifier->setEnabled(true);
}

void setEvents(AvahiWatch *w, AvahiWatchEvent event)
{
    // Each direction is settled on its own: going from IN to IN|OUT keeps the reader and adds a
    // writer, and 0 drops both.
    keepNotifier(w, w->reader, QSocketNotifier::Read, AVAHI_WATCH_IN, event & AVAHI_WATCH_IN);
    keepNotifier(w, w->writer, QSocketNotifier::Write, AVAHI_WATCH_OUT, event & AVAHI_WATCH_OUT);
}

AvahiWatch *watchNew(const AvahiPoll *, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void *userdata)
{
    auto *w = new AvahiWatch;
    w->fd = fd;
    w->callback = callback;
    w->userdata = userdata;
    setEvents(w, event);
    return w;
}

void watchUpdate(AvahiWatch *w, AvahiWatchEvent event)
{
    setEvents(w, event);
}

AvahiWatchEvent watchGetEvents(AvahiWatch *w)
{
    return w->lastEvents;
}

void watchFree(AvahiWatch *w)
{
    dropNotifier(w->reader);
    dropNotifier(w->writer);
    delete w;
}

// Avahi gives absolute wall-clock times.
void arm(AvahiTimeout *t, const struct timeval *tv)
{
    // A null time disarms the timeout but keeps it for a later update.
    if (!tv) {
        t->timer->stop();
        return;
    }
    struct timeval now;
    gettimeofday(&now, nullptr);
    // With now at 10.75 s and a target of 12.25 s this is 2 * 1000 + (-500000) / 1000 = 1500 ms. A
    // time already past is clamped to 0 and fires on the loop's next pass.
    const qint64 ms = (qint64(tv->tv_sec) - now.tv_sec) * 1000 + (qint64(tv->tv_usec) - now.tv_usec) / 1000;
    t->timer->start(int(qBound(qint64(0), ms, qint64(std::numeric_limits<int>::max()))));
}

AvahiTimeout *timeoutNew(const AvahiPoll *, const struct timeval *tv, AvahiTimeoutCallback callback, void *userdata)
{
    auto *t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    t->timer = new QTimer;
    t->timer->setSingleShot(true);
    QObject::connect(t->timer, &QTimer::timeout, [t] { t->callback(t, t->userdata); });
    arm(t, tv);
    return t;
}

void timeoutUpdate(AvahiTimeout *t, const struct timeval *tv)
{
    arm(t, tv);
}

void timeoutFree(AvahiTimeout *t)
{
    t->timer->stop();
    QObject::disconnect(t->timer, nullptr, nullptr, nullptr);
    t->timer->deleteLater();
    delete t;
}

} // namespace

ZRAvahiQtPoll::ZRAvahiQtPoll()
{
    m_poll.userdata = this;
    m_poll.watch_new = watchNew;
    m_poll.watch_update = watchUpdate;
    m_poll.watch_get_events = watchGetEvents;
    m_poll.watch_free = watchFree;
    m_poll.timeout_new = timeoutNew;
    m_poll.timeout_update = timeoutUpdate;
    m_poll.timeout_free = timeoutFree;
}
