#include "Sync/ZRAvahiQtPoll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/time.h>

#include <limits>

struct AvahiWatch
{
    int fd = -1;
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
    notifier->setEnabled(false);
    QObject::disconnect(notifier, nullptr, nullptr, nullptr);
    // Deleting it at once could happen inside its own activation.
    notifier->deleteLater();
    notifier = nullptr;
}

void setEvents(AvahiWatch *w, AvahiWatchEvent event)
{
    if (event & AVAHI_WATCH_IN) {
        if (!w->reader) {
            w->reader = new QSocketNotifier(w->fd, QSocketNotifier::Read);
            QObject::connect(w->reader, &QSocketNotifier::activated, [w] { fire(w, AVAHI_WATCH_IN); });
        }
        w->reader->setEnabled(true);
    } else {
        dropNotifier(w->reader);
    }
    if (event & AVAHI_WATCH_OUT) {
        if (!w->writer) {
            w->writer = new QSocketNotifier(w->fd, QSocketNotifier::Write);
            QObject::connect(w->writer, &QSocketNotifier::activated, [w] { fire(w, AVAHI_WATCH_OUT); });
        }
        w->writer->setEnabled(true);
    } else {
        dropNotifier(w->writer);
    }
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
    if (!tv) {
        t->timer->stop();
        return;
    }
    struct timeval now;
    gettimeofday(&now, nullptr);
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
