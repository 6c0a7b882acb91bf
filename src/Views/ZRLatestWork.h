#pragma once
// Work handed to a worker of which only the latest counts: each start() makes the work still
// running arrive no more, and nothing arrives once the holder is gone. What a picture view reads
// off a drop and what the document panel reads for its preview go through one. Main thread only.

#include "Views/ZRProgressOverlay.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <utility>

class QWidget;

class ZRLatestWork
{
public:
    ZRLatestWork() : m_state(std::make_shared<State>()) {}

    // Runs `work` on a worker and hands what it made to `arrive` on the main thread unless a later
    // start() or cancel() came first or the holder is gone. With a `veiled` view the progress
    // overlay, saying `label`, covers its window meanwhile; without one the window stays live.
    template<class Work, class Arrive>
    void start(QWidget *veiled, const QString &label, Work work, Arrive arrive)
    {
        const quint64 started = ++m_state->latest;
        m_state->running = true;
        const std::weak_ptr<State> state = m_state;
        ZRProgressOverlay::run(veiled, label, std::move(work),
                               [state, started, arrive = std::move(arrive)](const auto &made) mutable {
                                   const std::shared_ptr<State> holder = state.lock();
                                   if (!holder || started != holder->latest)
                                       return;
                                   holder->running = false;
                                   arrive(made);
                               });
    }
    template<class Work, class Arrive>
    void start(Work work, Arrive arrive)
    {
        start(nullptr, QString(), std::move(work), std::move(arrive));
    }

    // The work still running arrives no more.
    void cancel()
    {
        ++m_state->latest;
        m_state->running = false;
    }
    bool isRunning() const { return m_state->running; }

private:
    struct State
    {
        quint64 latest = 0;
        bool running = false;
    };
    // Shared with the work under way, which outlives the holder only to find it gone.
    std::shared_ptr<State> m_state;
};
