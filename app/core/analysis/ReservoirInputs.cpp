/*
 * Brings the inputs of a fit to oilfield units and checks that they can be used in its formulas,
 * which divide by several of them and take logarithms.
 */
#include "analysis/ReservoirInputs.h"

#include "analysis/PressureUnit.h"

#include <cmath>
#include <utility>

namespace {

constexpr double FeetPerMetre = 1.0 / 0.3048;
constexpr double BarrelsPerCubicMetre = 1.0 / 0.158987294928;

} // namespace

ReservoirInputs ReservoirInputs::oilfield() const
{
    // Without this return, values already in oilfield units would be scaled a second time.
    if (units == Units::Oilfield)
        return *this;
    ReservoirInputs result = *this;
    result.units = Units::Oilfield;
    // 100 m3/d become about 629 STB/d. Viscosity keeps its number, since 1 mPa.s is 1 cp, and the
    // two values without a unit stay as copied.
    result.rate = rate * BarrelsPerCubicMetre;
    result.thickness = thickness * FeetPerMetre;
    result.wellRadius = wellRadius * FeetPerMetre;
    // 1/MPa to 1/psi: one psi is this many megapascals.
    result.compressibility = compressibility * PressureUnit::convert(1.0, PressureUnit::Psi, PressureUnit::MegaPascal);
    return result;
}

ReservoirInputs::Field ReservoirInputs::invalid() const
{
    const std::pair<Field, double> values[] = {
        {Field::Rate, rate},
        {Field::FormationVolumeFactor, formationVolumeFactor},
        {Field::Viscosity, viscosity},
        {Field::Thickness, thickness},
        {Field::Porosity, porosity},
        {Field::Compressibility, compressibility},
        {Field::WellRadius, wellRadius},
    };
    for (const auto& v : values) {
        // The negated comparison also catches a value that is not a number.
        if (!(v.second > 0.0) || !std::isfinite(v.second))
            return v.first;
    }
    // Porosity is a fraction, so 20 typed for 20 percent is reported here, once all the values
    // have passed as positive and finite.
    return porosity >= 1.0 ? Field::Porosity : Field::None;
}

QString ReservoirInputs::lengthUnit(Units units)
{
    return units == Units::Oilfield ? QStringLiteral("ft") : QStringLiteral("m");
}

QString ReservoirInputs::rateUnit(Units units)
{
    return units == Units::Oilfield ? QStringLiteral("STB/d") : QStringLiteral("m3/d");
}

QString ReservoirInputs::compressibilityUnit(Units units)
{
    return units == Units::Oilfield ? QStringLiteral("1/psi") : QStringLiteral("1/MPa");
}
