/*
 * Prints a period's diagnostics as CSV text. The thinned points are written one per row, with
 * pressures converted from pascals to the chosen unit and times left in hours.
 */
#include "analysis/DiagnosticTable.h"

#include "analysis/PeriodDiagnostics.h"

#include <QTextStream>

#include <cmath>

namespace {

QString number(double value)
{
    // Eight significant digits; QString::number() uses a decimal point in every locale, so a
    // number never holds the separator.
    return QString::number(value, 'g', 8);
}

} // namespace

void DiagnosticTable::writeCsv(QTextStream& out, const PeriodDiagnostics& diagnostics, PressureUnit::Unit unit,
                               int perCycle)
{
    const QString name = PressureUnit::name(unit);
    const auto shown = [unit](double pascals) { return PressureUnit::convert(pascals, PressureUnit::Pascal, unit); };
    out << "dt [h],dte [h],superposition [ln h],p [" << name << "],dp [" << name << "],derivative [" << name << "]\n";
    // thinned() yields indexes into points(), not points.
    for (const int i : diagnostics.thinned(perCycle)) {
        const DiagnosticPoint& point = diagnostics.points().at(i);
        // A derivative that is not finite becomes an empty last field, so the row keeps its six
        // columns.
        out << number(point.dtHours) << "," << number(point.dteHours) << "," << number(point.superposition) << ","
            << number(shown(point.pressure)) << "," << number(shown(point.dp)) << ","
            << (std::isfinite(point.derivative) ? number(shown(point.derivative)) : QString()) << "\n";
    }
}
