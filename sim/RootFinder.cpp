/*
 * Finds a zero of a function of one variable in two stages. Newton's method runs first from the
 * caller's guess; if it leaves the interval, meets a flat slope or does not settle, its result is
 * dropped and the whole interval is scanned. The first sign change found is then halved down to
 * the tolerance.
 */
#include "sim/RootFinder.h"

#include <cmath>

namespace {

constexpr int NewtonSteps = 12;
constexpr int ScanPoints = 256;
constexpr int BisectionSteps = 80;
constexpr double Tolerance = 1e-4; // of a count: far below one step of a stored sum

} // namespace

bool RootFinder::newton(const std::function<double(double)>& g, double lo, double hi, double& x)
{
    for (int i = 0; i < NewtonSteps; ++i) {
        // The step for the central difference grows with x, so that it is not lost in rounding:
        // 0.02 at x = 200000, but never below 0.001.
        const double h = std::max(1e-3, std::abs(x) * 1e-7);
        const double slope = (g(x + h) - g(x - h)) / (2 * h);
        if (!std::isfinite(slope) || slope == 0.0)
            return false;
        const double next = x - g(x) / slope;
        if (!std::isfinite(next) || next < lo || next > hi)
            return false;
        const bool done = std::abs(next - x) < Tolerance;
        x = next;
        if (done)
            return true;
    }
    return false;
}

RootFinder::Result RootFinder::solve(const std::function<double(double)>& g, double lo, double hi, double guess)
{
    double x = guess;
    // A guess outside the interval, such as 0 when lo is 1, goes straight to the scan.
    if (x >= lo && x <= hi && newton(g, lo, hi, x))
        return {x, true};

    // Points spread evenly on a logarithmic scale: counts span several
    // decades and the root may sit anywhere among them.
    const double ratio = std::pow(hi / lo, 1.0 / (ScanPoints - 1));
    double a = lo;
    double ga = g(a);
    double best = a;
    double bestValue = std::abs(ga);
    for (int i = 1; i < ScanPoints; ++i) {
        // The last point is set to hi itself, since the rounded power could miss it or step past
        // it.
        const double b = i == ScanPoints - 1 ? hi : lo * std::pow(ratio, i);
        const double gb = g(b);
        if (std::abs(gb) < bestValue) {
            best = b;
            bestValue = std::abs(gb);
        }
        if ((ga <= 0) != (gb <= 0)) {
            double left = a;
            double right = b;
            // Each round halves the bracket, so even one 1e6 wide is below 1e-4 after 34 rounds;
            // the limit of 80 only guards against an endless loop.
            for (int k = 0; k < BisectionSteps && right - left > Tolerance; ++k) {
                const double mid = 0.5 * (left + right);
                const double gm = g(mid);
                if ((gm <= 0) == (ga <= 0)) {
                    left = mid;
                    ga = gm;
                } else {
                    right = mid;
                }
            }
            return {0.5 * (left + right), true};
        }
        a = b;
        ga = gb;
    }
    return {best, false};
}
