#pragma once
// Runs work that could loop for ever (label loops fed with extreme values) on a thread of its
// own; a run that has not ended in time fails the whole test program at once, since the thread
// cannot be stopped.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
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
