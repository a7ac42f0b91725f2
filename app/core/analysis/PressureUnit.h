#pragma once

#include <QString>
#include <QStringList>

// The pressure units a file from another gauge may carry and an analysis
// may print in. Values convert through pascals.
class PressureUnit
{
public:
    enum Unit { Psi, MegaPascal, KiloPascal, Bar, Atmosphere, KgfPerCm2, Pascal };

    // "psi", "MPa", "kPa", "bar", "atm", "kgf/cm2" (any letter case; also
    // "kg/cm2" and "Pa", which our own logs carry); false for anything else.
    static bool fromName(const QString& name, Unit* unit);
    // The names a command line accepts, in the order above, without "Pa".
    static QStringList names();
    static QString name(Unit unit);
    static double pascals(Unit unit);
    static double convert(double value, Unit from, Unit to) { return value * pascals(from) / pascals(to); }
};
