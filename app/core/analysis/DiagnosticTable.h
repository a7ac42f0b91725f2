#pragma once

#include "analysis/PressureUnit.h"

class PeriodDiagnostics;
class QTextStream;

// The diagnostic table of a period as CSV, one header line and a row per
// point kept by thinning; pressures in the unit given, no derivative left
// empty. The command line prints it and the window exports it.
class DiagnosticTable
{
public:
    // perCycle as PeriodDiagnostics::thinned() takes it (0: every point).
    static void writeCsv(QTextStream& out, const PeriodDiagnostics& diagnostics, PressureUnit::Unit unit, int perCycle);
};
