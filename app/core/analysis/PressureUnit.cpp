/*
 * Maps pressure units to their names and their size in pascals through one table, which both the
 * name search and the lookups by unit read.
 */
#include "analysis/PressureUnit.h"

namespace {

struct Row
{
    PressureUnit::Unit unit;
    const char* name;
    double pascals;
};

// The rows must stand in the order of the Unit enum, because name() and pascals() use the unit as
// an index. A unit added to one needs its row at the same place in the other.
constexpr Row Rows[] = {
    {PressureUnit::Psi, "psi", 6894.757293168361},
    {PressureUnit::MegaPascal, "MPa", 1e6},
    {PressureUnit::KiloPascal, "kPa", 1e3},
    {PressureUnit::Bar, "bar", 1e5},
    {PressureUnit::Atmosphere, "atm", 101325.0},
    {PressureUnit::KgfPerCm2, "kgf/cm2", 98066.5},
    {PressureUnit::Pascal, "Pa", 1.0},
};

} // namespace

bool PressureUnit::fromName(const QString& name, Unit* unit)
{
    const QString wanted = name.trimmed();
    for (const Row& row : Rows) {
        if (wanted.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            *unit = row.unit;
            return true;
        }
    }
    // The spelling our TAB export and many gauge programs use.
    if (wanted.compare(QLatin1String("kg/cm2"), Qt::CaseInsensitive) == 0) {
        *unit = KgfPerCm2;
        return true;
    }
    return false;
}

QStringList PressureUnit::names()
{
    QStringList result;
    for (const Row& row : Rows) {
        if (row.unit != Pascal)
            result << QLatin1String(row.name);
    }
    return result;
}

QString PressureUnit::name(Unit unit)
{
    return QLatin1String(Rows[unit].name);
}

double PressureUnit::pascals(Unit unit)
{
    // Conversion divides two of these: 1 psi in kPa is 6894.757 / 1000 = 6.894757.
    return Rows[unit].pascals;
}
