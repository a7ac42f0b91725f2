#pragma once

#include "analysis/PeriodDiagnostics.h"
#include "analysis/ReservoirInputs.h"

#include <QCoreApplication>
#include <QString>

// The straight line of a period's semilog plot (Horner for a build-up,
// MDH for a draw-down): pressure against log10 of the equivalent time, fitted
// by least squares over a range of elapsed time, and what it says of the
// reservoir. Pressures in pascals.
class SemilogFit
{
    Q_DECLARE_TR_FUNCTIONS(SemilogFit)

public:
    // Pressure change per log cycle (positive in a build-up, negative in a
    // draw-down), and the line's pressure at an equivalent time of 1 h.
    double slope = 0.0;
    double intercept = 0.0;
    int points = 0;
    // Build-up: the pressure the line reaches at infinite shut-in (p*);
    // draw-down: the line's pressure one hour after the start (p1h).
    double extrapolated = 0.0;
    // Millidarcy; dimensionless.
    double permeability = 0.0;
    double skin = 0.0;
    // At the period's last sample, in the inputs' length unit.
    double radiusOfInvestigation = 0.0;

    // False with the reason when the range is empty, outside the period,
    // holds fewer than two distinct times, or the line is flat.
    bool fit(const PeriodDiagnostics& diagnostics, double fromHours, double toHours, const ReservoirInputs& inputs,
             QString* error);

    // The line's pressure at an equivalent time.
    double at(double dteHours) const;
};
