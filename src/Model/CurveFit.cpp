#include "Model/CurveFit.h"

#include <algorithm>
#include <limits>

void CurveFit::calculateTrend(const QList<double> &xd, const QList<double> &yd, int sampleCount)
{
    if (xd.size() != yd.size())
        return;
    const qsizetype count = xd.size();
    const qsizetype first = sampleCount > 0 && count > sampleCount ? count - sampleCount : 0;
    const double m = double(count - first);
    // Samples at one x have no slope. Summed, an x that no double holds exactly (0.1) leaves
    // rounding where the spread of x should be 0, and the division below would make a steep line
    // of it instead of NaN.
    if (count > first && std::all_of(xd.begin() + first, xd.end(), [&](double x) { return x == xd.at(first); })) {
        a = b = std::numeric_limits<double>::quiet_NaN();
        return;
    }

    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (qsizetype i = first; i < count; ++i) {
        const double x = xd.at(i);
        const double y = yd.at(i);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    // One sample (or none, or one x for all) divides 0 by 0: NaN, which callers treat as no value.
    b = (sxy - sx * sy / m) / (sxx - sx * sx / m);
    a = sy / m - (sx / m) * b;
}

double CurveFit::lagrangeExtrapolationFor(double x, const QList<double> &xd, const QList<double> &yd)
{
    if (xd.size() != yd.size() || xd.isEmpty())
        return 0.0;
    double result = 0.0;
    for (qsizetype i = 0; i < xd.size(); ++i) {
        const double xi = xd.at(i);
        if (x - xi == 0)
            return yd.at(i);
        double term = yd.at(i);
        for (qsizetype j = 0; j < xd.size(); ++j) {
            if (j == i || xi - xd.at(j) == 0)
                continue;
            term *= (x - xd.at(j)) / (xi - xd.at(j));
        }
        result += term;
    }
    return result;
}
