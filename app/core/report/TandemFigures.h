#pragma once

#include "analysis/PressureUnit.h"
#include "report/QaFigures.h"

#include <QCoreApplication>
#include <QString>

class TandemComparison;

// The report's QA/QC section for two gauges packed together: the figures of
// their comparison as label and value, the verdict, and the difference to
// plot; or, when they could not be compared, why.
class TandemFigures
{
    Q_DECLARE_TR_FUNCTIONS(TandemFigures)

public:
    // nameA and nameB name the gauges as the report's gauge table does;
    // shiftA and shiftB are the clock corrections the comparison applied.
    static QaFigures of(const TandemComparison& comparison, const QString& nameA, double shiftA, const QString& nameB,
                        double shiftB, PressureUnit::Unit unit);
    static QaFigures refused(const QString& nameA, const QString& nameB, const QString& reason);
};
