#pragma once

#include <QVector>

// The derivative of y against x (the superposition time, in natural-log
// units) as a weighted central difference: at each point, the difference to
// the nearest point at least L before it and the one at least L after it,
// each weighted by the other's distance. Near the ends, where no point is L
// away, the farthest point on that side is taken. Points that share an x are
// never differenced against each other. x must not decrease.
class BourdetDerivative
{
public:
    // One value per point; NaN where there is no earlier or no later point
    // with another x (the first and the last points).
    static QVector<double> compute(const QVector<double>& x, const QVector<double>& y, double smoothing);
};
