#pragma once

#include <functional>

// Solves g(x) = 0 on [lo, hi] for the calibration inverse: Newton's method
// from a guess (successive samples differ little, so it usually lands in a
// step or two), falling back to a scan for a sign change and bisection.
class RootFinder
{
public:
    struct Result
    {
        double x;
        bool found; // false: no root on the interval, x is the best point seen
    };

    // 0 < lo < hi.
    static Result solve(const std::function<double(double)>& g, double lo, double hi, double guess);

private:
    static bool newton(const std::function<double(double)>& g, double lo, double hi, double& x);
};
