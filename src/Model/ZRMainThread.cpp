#include "Model/ZRMainThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// Guards the answering flag and the posting of a call, so that no call is posted after the main
// thread stopped answering.
QMutex mainThreadCallLock;
bool mainThreadAnswers = true;
std::atomic<bool> quitting = false;

// Wakes the waiting worker when the call's posted event goes: after the call ran, or unrun when
// the event is dropped.
class CallDone
{
public:
    explicit CallDone(std::shared_ptr<QSemaphore> semaphore) : m_semaphore(std::move(semaphore)) {}
    CallDone(const CallDone &) = delete;
    CallDone &operator=(const CallDone &) = delete;
    ~CallDone() { m_semaphore->release(); }

private:
    std::shared_ptr<QSemaphore> m_semaphore;
};

void answerPostedCalls(QCoreApplication *app)
{
    if (app)
        QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
}

} // namespace

namespace zrthread {

bool callOnMainThread(const std::function<void()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    auto semaphore = std::make_shared<QSemaphore>();
    std::atomic<bool> ran = false;
    {
        QMutexLocker locker(&mainThreadCallLock);
        if (!mainThreadAnswers)
            return false;
        auto done = std::make_shared<CallDone>(semaphore);
        QMetaObject::invokeMethod(
            app,
            [&work, &ran, done] {
                work();
                ran = true;
            },
            Qt::QueuedConnection);
    }
    semaphore->acquire();
    return ran;
}

bool finishWorkers(int timeoutMs)
{
    QCoreApplication *app = QCoreApplication::instance();
    QThreadPool *pool = QThreadPool::globalInstance();
    quitting = true;
    const QDeadlineTimer deadline(timeoutMs);
    bool finished = false;
    for (;;) {
        // Only the workers' calls: no timer, no completion, no input starts anything new.
        answerPostedCalls(app);
        if (pool->waitForDone(10)) {
            finished = true;
            break;
        }
        if (deadline.hasExpired())
            break;
    }
    {
        QMutexLocker locker(&mainThreadCallLock);
        mainThreadAnswers = false;
    }
    // Calls posted before the refusal still run: no worker is left waiting.
    answerPostedCalls(app);
    return finished;
}

void resumeAnsweringWorkers()
{
    QMutexLocker locker(&mainThreadCallLock);
    mainThreadAnswers = true;
    quitting = false;
}

bool isQuitting()
{
    return quitting;
}

} // namespace zrthread
