#pragma once

#include "analysis/PressureUnit.h"
#include "analysis/ReservoirInputs.h"

#include <QCoreApplication>
#include <QString>

// The units and numbers of the Analysis view as the operator reads them,
// in the language chosen.
class AnalysisUnits
{
    Q_DECLARE_TR_FUNCTIONS(AnalysisUnits)

public:
    // psi for oilfield inputs, MPa for metric ones.
    static PressureUnit::Unit pressureOf(ReservoirInputs::Units units);
    static QString pressure(PressureUnit::Unit unit);
    static QString hours();
    static QString rate(ReservoirInputs::Units units);
    static QString viscosity(ReservoirInputs::Units units);
    static QString length(ReservoirInputs::Units units);
    static QString compressibility(ReservoirInputs::Units units);
    static QString permeability();
    // Five significant digits.
    static QString number(double value);
};
