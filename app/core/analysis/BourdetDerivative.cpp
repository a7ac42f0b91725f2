#include "analysis/BourdetDerivative.h"

#include <cmath>
#include <limits>

QVector<double> BourdetDerivative::compute(const QVector<double>& x, const QVector<double>& y, double smoothing)
{
    const int n = x.size();
    QVector<double> result(n, std::numeric_limits<double>::quiet_NaN());
    // left: the last point at least smoothing before x[i], else the first;
    // right: the first point at least smoothing after x[i], else the last.
    // Both only move forward as i does.
    int left = 0;
    int right = 0;
    for (int i = 0; i < n; ++i) {
        const double xi = x.at(i);
        while (left + 1 < i && xi - x.at(left + 1) >= smoothing)
            ++left;
        if (right <= i)
            right = qMin(i + 1, n - 1);
        while (right + 1 < n && x.at(right) - xi < smoothing)
            ++right;
        const double dxLeft = xi - x.at(left);
        const double dxRight = x.at(right) - xi;
        if (!(dxLeft > 0.0) || !(dxRight > 0.0))
            continue;
        const double slopeLeft = (y.at(i) - y.at(left)) / dxLeft;
        const double slopeRight = (y.at(right) - y.at(i)) / dxRight;
        result[i] = (slopeLeft * dxRight + slopeRight * dxLeft) / (dxLeft + dxRight);
    }
    return result;
}
