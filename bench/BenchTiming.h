#pragma once
// The least of a benchmark's timings: a yardstick's and its measured side's best run.

// Keeps `seconds` in `least` when it is less, or the first (`least` below 0 until then).
inline void keepLeast(double &least, double seconds)
{
    if (least < 0 || seconds < least)
        least = seconds;
}
