#pragma once
// While one lives, every worker of the shared thread pool is held busy: work handed to a worker
// (QtConcurrent::run, the progress overlay) waits until it is released, so what is already done
// when a click returns was done on the main thread. Qt itself draws and converts large pictures on
// these workers and waits for them, so main-thread code that does so waits too: each worker lets
// itself go after kMostMs, so such a wait ends (and the test fails plainly) instead of hanging.

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

class HeldWorkers
{
public:
    HeldWorkers()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        m_count = pool->maxThreadCount();
        for (int i = 0; i < m_count; ++i)
            pool->start([state = m_state] {
                state->started.release();
                state->released.tryAcquire(1, kMostMs);
            });
        m_state->started.acquire(m_count);
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    // Lets the workers go on before the end of the holder's life.
    void release()
    {
        m_state->released.release(m_count);
        m_count = 0;
    }

private:
    static constexpr int kMostMs = 10000;
    struct State
    {
        QSemaphore started;
        QSemaphore released;
    };
    // Shared with the workers, which may outlive the holder by a moment.
    std::shared_ptr<State> m_state = std::make_shared<State>();
    int m_count = 0;
};
