/*
 * Supplies translated unit names and number text for the analysis view, choosing by the oilfield
 * or metric setting. Nothing is cached, so text fetched after a language change is in the new
 * language.
 */
#include "ui/AnalysisUnits.h"

PressureUnit::Unit AnalysisUnits::pressureOf(ReservoirInputs::Units units)
{
    return units == ReservoirInputs::Units::Metric ? PressureUnit::MegaPascal : PressureUnit::Psi;
}

QString AnalysisUnits::pressure(PressureUnit::Unit unit)
{
    // Two names are translated here; other units fall through to PressureUnit::name.
    if (unit == PressureUnit::MegaPascal)
        return tr("MPa");
    if (unit == PressureUnit::Atmosphere)
        return tr("atm");
    return PressureUnit::name(unit);
}

QString AnalysisUnits::hours()
{
    return tr("h");
}

QString AnalysisUnits::rate(ReservoirInputs::Units units)
{
    return units == ReservoirInputs::Units::Oilfield ? tr("STB/d") : tr("m³/d");
}

QString AnalysisUnits::viscosity(ReservoirInputs::Units units)
{
    return units == ReservoirInputs::Units::Oilfield ? tr("cp") : tr("mPa·s");
}

QString AnalysisUnits::length(ReservoirInputs::Units units)
{
    return units == ReservoirInputs::Units::Oilfield ? tr("ft") : tr("m");
}

QString AnalysisUnits::compressibility(ReservoirInputs::Units units)
{
    return units == ReservoirInputs::Units::Oilfield ? tr("1/psi") : tr("1/MPa");
}

QString AnalysisUnits::permeability()
{
    return tr("md");
}

QString AnalysisUnits::number(double value)
{
    // Large or tiny values switch to an exponent: 123456 gives 1.2346e+05, 0.5 stays 0.5.
    return QString::number(value, 'g', 5);
}
