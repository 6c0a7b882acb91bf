// The least-squares line over the latest samples, and the Lagrange polynomial.

#include "Model/CurveFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QList<double> range(int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(i);
    return values;
}

struct FitCase
{
    const char *name;
    QList<double> xd;
    QList<double> yd;
    int sampleCount;
    double a, b;
    double x, y;
};

} // namespace

TEST(CurveFit, FitsTheLatestSamplesOrAll)
{
    QList<double> squares;
    for (double x : range(10))
        squares.append(x * x);
    const FitCase cases[] = {
        {"flat, latest 3", range(10), QList<double>(10, 100000), 3, 100000, 0, 10, 100000},
        {"all with count 0", {0, 1, 2}, {10, 20, 30}, 0, 10, 10, 3, 40},
        // Only x = 7, 8, 9 take part.
        {"squares, latest 3", range(10), squares, 3, -63.0 - 1.0 / 3.0, 16, 10, 96.0 + 2.0 / 3.0},
        {"count above the samples", {0, 1, 2}, {10, 20, 30}, 5, 10, 10, 3, 40},
        {"negative count", {0, 1, 2}, {10, 20, 30}, -1, 10, 10, 3, 40},
    };
    for (const FitCase &c : cases) {
        CurveFit fit;
        fit.calculateTrend(c.xd, c.yd, c.sampleCount);
        EXPECT_NEAR(fit.a, c.a, 1e-9) << c.name;
        EXPECT_NEAR(fit.b, c.b, 1e-9) << c.name;
        EXPECT_NEAR(fit.getYValueForX(c.x), c.y, 1e-9) << c.name;
    }
    CurveFit squaresFit;
    squaresFit.calculateTrend(range(10), squares, 3);
    EXPECT_EQ(QString::number(squaresFit.getYValueForX(10), 'f', 2), QStringLiteral("96.67"));
}

TEST(CurveFit, OneSampleOrOneXHasNoLine)
{
    // One x that no double holds exactly (0.1, 0.7) sums with rounding, which made a steep line
    // (slope 64 through three points stacked at x = 0.1) out of what has no slope.
    const std::pair<QList<double>, QList<double>> cases[] = {
        {{4}, {7}}, {{2, 2, 2}, {1, 5, 9}}, {{0.1, 0.1, 0.1}, {1, 5, 9}}, {{0.7, 0.7, 0.7}, {1, 5, 9}},
        {{1e200, 1e200}, {1, 5}}};
    for (const auto &[xd, yd] : cases) {
        CurveFit fit;
        fit.calculateTrend(xd, yd, 0);
        EXPECT_TRUE(std::isnan(fit.getYValueForX(0)));
        EXPECT_TRUE(std::isnan(fit.getYValueForX(5)));
    }
    // The latest one sample of many is no line either.
    CurveFit latest;
    latest.calculateTrend(range(5), range(5), 1);
    EXPECT_TRUE(std::isnan(latest.getYValueForX(6)));
}

TEST(CurveFit, MismatchedSamplesLeaveTheLineAsItWas)
{
    CurveFit fresh;
    fresh.calculateTrend({0, 1, 2}, {1, 2}, 0);
    EXPECT_EQ(fresh.getYValueForX(10), 0.0);

    CurveFit fitted;
    fitted.calculateTrend({0, 1}, {5, 7}, 0);
    fitted.calculateTrend({0}, {}, 0);
    EXPECT_EQ(fitted.a, 5);
    EXPECT_EQ(fitted.b, 2);
}

TEST(CurveFit, LagrangePolynomial)
{
    const QList<double> xd{0, 1, 2};
    const QList<double> yd{1, 3, 7};
    EXPECT_DOUBLE_EQ(CurveFit::lagrangeExtrapolationFor(3, xd, yd), 13);
    EXPECT_DOUBLE_EQ(CurveFit::lagrangeExtrapolationFor(1, xd, yd), 3);
    EXPECT_DOUBLE_EQ(CurveFit::lagrangeExtrapolationFor(0.5, xd, yd), 1.75);
    EXPECT_EQ(CurveFit::lagrangeExtrapolationFor(3, {0, 1}, {1}), 0.0);
    EXPECT_EQ(CurveFit::lagrangeExtrapolationFor(3, {}, {}), 0.0);
    // Two points of one x: the factor that would divide by 0 is left out, and nothing fails.
    EXPECT_TRUE(std::isfinite(CurveFit::lagrangeExtrapolationFor(3, {1, 1, 2}, {2, 4, 6})));
}
