/*
 * Fits pressure against log10 of equivalent time and derives permeability, skin and radius of
 * investigation from the line. The range is chosen by elapsed time, but the fit runs on equivalent
 * time. The line is worked in pascals; the inputs and the slope are turned to oilfield units
 * before the reservoir formulas, whose constants expect them. The results are meaningful only
 * after fit() returns true, as the line is already stored when its direction is refused.
 */
#include "analysis/SemilogFit.h"

#include "analysis/PressureUnit.h"

#include <cmath>

namespace {

// Oilfield-unit constants of the radial-flow line and the radius of
// investigation (t in hours, k in md, p in psi).
constexpr double SlopeConstant = 162.6;
constexpr double SkinConstant = 3.2275;
constexpr double InvestigationConstant = 948.0;
constexpr double MetresPerFoot = 0.3048;

} // namespace

bool SemilogFit::fit(const PeriodDiagnostics& diagnostics, double fromHours, double toHours,
                     const ReservoirInputs& inputs, QString* error)
{
    const QVector<DiagnosticPoint>& all = diagnostics.points();
    // The range may begin before the first sample but must end between the first and the last one.
    if (all.isEmpty() || !(fromHours < toHours) || fromHours < 0.0 || toHours > all.last().dtHours
        || toHours < all.first().dtHours) {
        *error = tr("the fit range %1 h to %2 h is not inside the period (%3 h to %4 h)")
                     .arg(fromHours)
                     .arg(toHours)
                     .arg(all.isEmpty() ? 0.0 : all.first().dtHours)
                     .arg(all.isEmpty() ? 0.0 : all.last().dtHours);
        return false;
    }
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    int n = 0;
    for (const DiagnosticPoint& point : all) {
        if (point.dtHours < fromHours || point.dtHours > toHours)
            continue;
        const double x = std::log10(point.dteHours);
        sx += x;
        sy += point.pressure;
        sxx += x * x;
        sxy += x * point.pressure;
        ++n;
    }
    const double spread = n * sxx - sx * sx;
    // spread is n squared times the variance of x, so scaling the limit by n * n makes the test
    // independent of the number of samples.
    if (n < 2 || !(spread > 1e-12 * n * n)) {
        *error = tr("the fit range %1 h to %2 h holds fewer than two samples at different times")
                     .arg(fromHours)
                     .arg(toHours);
        return false;
    }
    points = n;
    slope = (n * sxy - sx * sy) / spread;
    intercept = (sy - slope * sx) / n;
    const bool buildUp = diagnostics.period().kind == Period::Kind::BuildUp;
    if (slope == 0.0 || (buildUp ? slope < 0.0 : slope > 0.0)) {
        *error = buildUp ? tr("the fitted line does not rise with time as a build-up does")
                         : tr("the fitted line does not fall with time as a draw-down does");
        return false;
    }
    // At infinite shut-in ln of the equivalent time tends to -offset. After a single flow of 10 h
    // the offset is -ln 10, so the line is read at 10 h: intercept + slope.
    extrapolated = buildUp ? intercept - slope * diagnostics.superposition().offset / std::log(10.0) : intercept;

    const ReservoirInputs in = inputs.oilfield();
    // A draw-down has a negative slope, while permeability needs its size.
    const double psiPerCycle = std::abs(PressureUnit::convert(slope, PressureUnit::Pascal, PressureUnit::Psi));
    permeability = SlopeConstant * in.rate * in.formationVolumeFactor * in.viscosity / (psiPerCycle * in.thickness);
    const double diffusivity =
        permeability / (in.porosity * in.viscosity * in.compressibility * in.wellRadius * in.wellRadius);
    // Both pressures and the slope are in pascals, so their ratio needs no conversion; slope keeps
    // its sign to match the pressure change.
    skin = 1.151 * ((intercept - diagnostics.startPressure()) / slope - std::log10(diffusivity) + SkinConstant);
    // The radius belongs to the whole period, not to the end of the fit range.
    const double hours = all.last().dtHours;
    double radius =
        std::sqrt(permeability * hours / (InvestigationConstant * in.porosity * in.viscosity * in.compressibility));
    // The formula gives feet, because its inputs were converted above.
    if (inputs.units == ReservoirInputs::Units::Metric)
        radius *= MetresPerFoot;
    radiusOfInvestigation = radius;
    return true;
}

double SemilogFit::at(double dteHours) const
{
    return intercept + slope * std::log10(dteHours);
}
