#pragma once

#include <QString>

// What a straight-line fit needs besides the pressures, in oilfield units
// (rate STB/d, viscosity cp, thickness and well radius ft, compressibility
// 1/psi) or metric ones (rate m3/d, viscosity mPa.s, thickness and well
// radius m, compressibility 1/MPa). Formation volume factor and porosity
// have no unit.
struct ReservoirInputs
{
    enum class Units { Oilfield, Metric };

    Units units = Units::Oilfield;
    double rate = 0.0;
    double formationVolumeFactor = 0.0;
    double viscosity = 0.0;
    double thickness = 0.0;
    double porosity = 0.0;
    double compressibility = 0.0;
    double wellRadius = 0.0;

    // The same inputs in oilfield units.
    ReservoirInputs oilfield() const;
    enum class Field { None, Rate, FormationVolumeFactor, Viscosity, Thickness, Porosity, Compressibility, WellRadius };
    // The first value that is not positive and finite (or a porosity of 1
    // or more); None when all are sound.
    Field invalid() const;
    // Unit texts for printing.
    static QString lengthUnit(Units units);
    static QString rateUnit(Units units);
    static QString compressibilityUnit(Units units);
};
