#include "sim/WellProfile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Depth = 3400.0;              // m
constexpr double PressureGradient = 0.00981;  // MPa per m of fresh water
constexpr double TemperatureGradient = 0.027; // degrees C per m

constexpr double RunInStart = 0.05;
constexpr double RunInEnd = 0.30;
constexpr double FlowStart = 0.35;
constexpr double ShutIn = 0.60;
constexpr double PullOutStart = 0.85;
constexpr double PullOutEnd = 0.97;

constexpr double DrawDown = 12.0;        // MPa lost while the well flows
constexpr double FlowWarming = 3.0;      // degrees C of warm fluid from below
constexpr double BuildUpShortfall = 0.6; // MPa the shut-in does not recover

double bottomPressure()
{
    return WellProfile::SurfacePressure + PressureGradient * Depth;
}

double bottomTemperature()
{
    return WellProfile::SurfaceTemperature + TemperatureGradient * Depth;
}

// 0 at a, 1 at b, smooth at both ends: a gauge on a wireline speeds up and
// slows down.
double ease(double x, double a, double b)
{
    const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}

double settle(double x, double a, double b, double share)
{
    return 1.0 - std::exp(-(x - a) / ((b - a) * share));
}

} // namespace

WellProfile::Conditions WellProfile::at(double progress)
{
    const double x = std::clamp(progress, 0.0, 1.0);
    const double pBottom = bottomPressure();
    const double tBottom = bottomTemperature();

    if (x < RunInStart)
        return {SurfacePressure, SurfaceTemperature};
    if (x < RunInEnd) {
        const double depth = Depth * ease(x, RunInStart, RunInEnd);
        return {SurfacePressure + PressureGradient * depth, SurfaceTemperature + TemperatureGradient * depth};
    }
    if (x < FlowStart)
        return {pBottom, tBottom};

    const double flowEnd = settle(ShutIn, FlowStart, ShutIn, 0.25);
    const double pFlowEnd = pBottom - DrawDown * flowEnd;
    const double tFlowEnd = tBottom + FlowWarming * flowEnd;
    if (x < ShutIn) {
        const double s = settle(x, FlowStart, ShutIn, 0.25);
        return {pBottom - DrawDown * s, tBottom + FlowWarming * s};
    }

    const double buildUpEnd = settle(PullOutStart, ShutIn, PullOutStart, 0.2);
    const double pTarget = pBottom - BuildUpShortfall;
    const double pBuildEnd = pFlowEnd + (pTarget - pFlowEnd) * buildUpEnd;
    const double tBuildEnd = tFlowEnd + (tBottom - tFlowEnd) * buildUpEnd;
    if (x < PullOutStart) {
        const double s = settle(x, ShutIn, PullOutStart, 0.2);
        return {pFlowEnd + (pTarget - pFlowEnd) * s, tFlowEnd + (tBottom - tFlowEnd) * s};
    }

    // On the way up the gauge body lags behind the cooler fluid around it.
    const double up = ease(x, PullOutStart, PullOutEnd);
    const double pressure = SurfacePressure + (pBuildEnd - SurfacePressure) * (1.0 - up);
    const double cooled = SurfaceTemperature + 4.0;
    const double lag = x < PullOutEnd ? std::pow(up, 1.6) : 1.0;
    const double temperature = tBuildEnd + (cooled - tBuildEnd) * lag;
    if (x < PullOutEnd)
        return {pressure, temperature};
    const double rest = settle(x, PullOutEnd, 1.0, 0.5);
    return {SurfacePressure, cooled + (SurfaceTemperature - cooled) * rest * 0.5};
}
