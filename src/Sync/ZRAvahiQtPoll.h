#pragma once
// Avahi's main-loop abstraction served by Qt's event loop: file descriptor watches on
// QSocketNotifier, timeouts on QTimer. Use from the thread that runs the loop.

#include <avahi-common/watch.h>

class ZRAvahiQtPoll
{
public:
    ZRAvahiQtPoll();
    ZRAvahiQtPoll(const ZRAvahiQtPoll &) = delete;
    ZRAvahiQtPoll &operator=(const ZRAvahiQtPoll &) = delete;

    // Free every Avahi object made with this poll before the poll itself.
    const AvahiPoll *poll() const { return &m_poll; }

private:
    AvahiPoll m_poll;
};
