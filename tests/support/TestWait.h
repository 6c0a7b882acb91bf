#pragma once
// Waiting for a state in tests. Qt's QTRY_* macros look again only every 50 ms and QTest::qWaitFor
// sleeps 10 ms between looks, while what our tests wait for (a queued slot, a background save's
// result, a popover's close) is usually there within a millisecond or two: most of the suite's
// time went into those pauses. These look every millisecond and fail exactly as QVERIFY/QCOMPARE do.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>

namespace kavlo::test {

// Long enough for a save's fsync on a disk busy with a parallel build (seconds, at times); a
// wait that is met returns at once, so only a failing test waits this long.
inline constexpr int defaultWaitMs = 30000;

// Runs the event loop until `done()` holds or `timeoutMs` has passed; returns whether it held.
template<class Done>
[[nodiscard]] bool waitUntil(Done done, int timeoutMs = defaultWaitMs)
{
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
        QTest::qSleep(1);
    } while (!deadline.hasExpired());
    return done();
}

} // namespace kavlo::test

#define KAVLO_TRY_VERIFY_WITH_TIMEOUT(expr, timeoutMs)                                          \
    do {                                                                                       \
        (void)kavlo::test::waitUntil([&] { return bool(expr); }, timeoutMs);                   \
        QVERIFY(expr);                                                                         \
    } while (false)

#define KAVLO_TRY_VERIFY(expr) KAVLO_TRY_VERIFY_WITH_TIMEOUT(expr, kavlo::test::defaultWaitMs)

#define KAVLO_TRY_COMPARE_WITH_TIMEOUT(actual, expected, timeoutMs)                             \
    do {                                                                                       \
        (void)kavlo::test::waitUntil([&] { return bool((actual) == (expected)); }, timeoutMs); \
        QCOMPARE(actual, expected);                                                            \
    } while (false)

#define KAVLO_TRY_COMPARE(actual, expected)                                                     \
    KAVLO_TRY_COMPARE_WITH_TIMEOUT(actual, expected, kavlo::test::defaultWaitMs)
