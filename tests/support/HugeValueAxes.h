#pragma once
// Value axes of values near the largest double, where 1.1 and 1.2 times a value pass it: the
// chart axes lay such values out at the largest drawn size.

#include "Model/ZRChartMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace kavlo::test {

// Largest and smallest values at and near the largest double, of either sign.
inline const std::pair<double, double> kNearTheLargestDouble[] = {
    {std::numeric_limits<double>::max(), 0.0},
    {1.7e308, -1.7e308},
    {140000.0, -std::numeric_limits<double>::max()},
    {1.65e308, -30000.0},
};

// `axis`, laid out for values from `smallest` to `largest`, has from 2 to `mostLabels` labels and
// a range of finite length that covers those values up to the largest drawn size.
inline void expectFiniteAxisCovering(const zrchart::ValueAxis &axis, double largest, double smallest,
                                     qsizetype mostLabels)
{
    EXPECT_GE(axis.labels.size(), 2) << largest;
    EXPECT_LE(axis.labels.size(), mostLabels) << largest;
    EXPECT_TRUE(std::isfinite(axis.low) && std::isfinite(axis.length) && std::isfinite(axis.high()))
        << largest << " " << smallest;
    EXPECT_GT(axis.length, 0) << largest;
    EXPECT_LE(axis.low, std::max(1.2 * smallest, -1.19e307)) << smallest;
    if (largest > -smallest) {
        EXPECT_GE(axis.high(), std::min(1.19 * largest, 1.19e307)) << largest;
    }
}

} // namespace kavlo::test
