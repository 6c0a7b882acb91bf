#pragma once
// A straight line y = a + b·x fitted to samples by least squares, over all samples or only the
// latest ones, and the polynomial through a set of points (Lagrange) for interpolating and
// extrapolating. The annual chart predicts future years with the line.

#include <QList>

class CurveFit
{
public:
    double a = 0; // intercept
    double b = 0; // slope

    // Fits the line to the latest `sampleCount` samples (all of them when `sampleCount` is 0 or
    // less, or not below the number of samples). Sample i is (xd[i], yd[i]); lists of different
    // lengths leave a and b as they were. Fewer than two samples, or samples that share one x,
    // have no slope: a and b become NaN, and so does every value of the line.
    void calculateTrend(const QList<double> &xd, const QList<double> &yd, int sampleCount);

    // The line at x: x·b + a (0 everywhere before a fit).
    double getYValueForX(double x) const { return x * b + a; }

    // The value at x of the polynomial through (xd[i], yd[i]); x on a sample gives its y. A pair
    // of points with equal x leaves out the factor that would divide by 0. Lists of different
    // lengths, or empty ones, give 0.
    static double lagrangeExtrapolationFor(double x, const QList<double> &xd, const QList<double> &yd);
};
