#pragma once
// Timing by hand, for the benchmarks that time a step of an iteration themselves (UseManualTime)
// or a yardstick beside it: a stopwatch in seconds, and the least of a step's times over the
// iterations, which is what such a benchmark reports.

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

// Seconds since it was made or last restarted.
class Stopwatch
{
public:
    Stopwatch() { m_timer.start(); }
    void restart() { m_timer.restart(); }
    double seconds() const { return double(m_timer.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer m_timer;
};

// The least of the times a step took; below 0 until one is kept.
class LeastTime
{
public:
    void keep(double seconds)
    {
        if (m_least < 0 || seconds < m_least)
            m_least = seconds;
    }
    // Makes `seconds` the time of `state`'s iteration, and keeps it.
    void keepIterationTime(benchmark::State &state, double seconds)
    {
        state.SetIterationTime(seconds);
        keep(seconds);
    }
    double seconds() const { return m_least; }
    double ms() const { return m_least * 1e3; }

private:
    double m_least = -1;
};
