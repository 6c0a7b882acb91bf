#pragma once
// Runs work that could loop for ever (label loops fed with extreme values) on a thread of its
// own; a run that has not ended in time fails the whole test program at once, since the thread
// cannot be stopped.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

template<class Work>
void endsWithin(int seconds, Work work, const char *what)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([done, work] {
        work();
        done->set_value();
    }).detach();
    if (ended.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not end within %d s\n", what, seconds);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

// The same for work that must stay on the calling thread (records change on the main thread
// only): while one lives, a watch fails the whole test program if it is not ended within
// `seconds`.
class MustEndWithin
{
public:
    MustEndWithin(int seconds, const char *what)
        : m_watch([this, seconds, what] {
              std::unique_lock<std::mutex> lock(m_lock);
              if (!m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; })) {
                  std::fprintf(stderr, "FAILED: %s did not end within %d s\n", what, seconds);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~MustEndWithin()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
    }
    MustEndWithin(const MustEndWithin &) = delete;
    MustEndWithin &operator=(const MustEndWithin &) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch; // last: started once the rest is made
};
