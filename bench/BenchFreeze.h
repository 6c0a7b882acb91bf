#pragma once
// How long the window stands still while an action's result is made: the longest stretch the main
// thread spent away from its event loop between the action and the arrival of its result. What
// the action itself took counts as one stretch.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <algorithm>

struct Timing
{
    double freezeMs = 0;
    double totalMs = 0;   // the whole wait for the result
    double handlerMs = 0; // the action alone
};

// Runs `action`, then the event loop until `done()`, noting the longest time between two returns
// to the loop.
template<class Action, class Done>
Timing measure(Action action, Done done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    const auto note = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    action();
    note();
    const qint64 handler = last;
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        note();
        QThread::usleep(100);
        last = clock.nsecsElapsed(); // the pause is the loop's own, not a freeze
    }
    // What is left to draw once the result is there.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    note();
    return Timing{double(longest) / 1e6, double(clock.nsecsElapsed()) / 1e6, double(handler) / 1e6};
}
