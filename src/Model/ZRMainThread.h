#pragma once
// Runs work on the application's main thread and waits for it; on the main thread itself (or
// before there is an application) at once. Records change only on the main thread, so a worker
// that reads or changes the data set goes through here. The main thread must never wait for
// such a worker meanwhile (the progress overlay never does), except through finishWorkers.

#include <functional>
#include <utility>

namespace zrthread {

// Runs `work` on the main thread and returns true once it ran. False, with `work` not run, when
// the main thread no longer answers workers (the program is quitting, see finishWorkers).
bool callOnMainThread(const std::function<void()> &work);

template<class F>
bool runOnMainThread(F &&work)
{
    return callOnMainThread(std::function<void()>(std::forward<F>(work)));
}

// Quitting, on the main thread once its event loop has ended: waits until the application's
// thread pool has no work left (a save writing the data file, one queued behind it), answering
// meanwhile the workers' calls to the main thread, so none of them is left waiting for a loop
// that no longer runs. Gives up after `timeoutMs`. From then on the main thread answers no
// worker: a later call is refused at once (its save fails without writing). Returns whether the
// pool's work all finished.
bool finishWorkers(int timeoutMs);

// The main thread answers workers again (a test that quit a shell and goes on).
void resumeAnsweringWorkers();

// True from the start of finishWorkers: work that is only for the user to see (a report being
// drawn) gives up, so the program does not linger for it after its window has gone.
bool isQuitting();

} // namespace zrthread
