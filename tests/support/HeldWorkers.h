#pragma once
// While one lives, every worker of the shared thread pool is held busy: work handed to a worker
// (QtConcurrent::run, the progress overlay) waits until it is released, so what is already done
// when a click returns was done on the main thread.

#include <QSemaphore>
#include <QThreadPool>

class HeldWorkers
{
public:
    HeldWorkers()
    {
        for (int i = 0; i < m_count; ++i)
            m_pool->start([this] {
                m_started.release();
                m_released.acquire();
            });
        m_started.acquire(m_count);
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    // Lets the workers go on before the end of the holder's life.
    void release()
    {
        m_released.release(m_count);
        m_count = 0;
    }

private:
    QThreadPool *m_pool = QThreadPool::globalInstance();
    int m_count = m_pool->maxThreadCount();
    QSemaphore m_started;
    QSemaphore m_released;
};
