#pragma once

// A pressure and temperature history of a typical well test, stretched over
// the length of the gauge's program: at the surface, run in hole, settle at
// depth, flow (pressure draw-down), shut-in (build-up), pull out, surface.
class WellProfile
{
public:
    struct Conditions
    {
        double pressureMPa;
        double temperatureC;
    };

    // progress: share of the program done, 0 at its start and 1 at its end.
    static Conditions at(double progress);

    static constexpr double SurfacePressure = 0.101325;
    static constexpr double SurfaceTemperature = 20.0;
};
