#include "Model/CurveFit.h"

void CurveFit::calculateTrend(const QList<double> &xd, const QList<double> &yd, int sampleCount)
{
    if (xd.size() != yd.size())
        return;
    const qsizetype count = xd.size();
    const qsizetype first = sampleCount > 0 && count > sampleCount ? count - sampleCount : 0;
    const double m = double(count - first);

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
