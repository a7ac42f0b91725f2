#pragma once

#include "analysis/PressureUnit.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The options analyse, compare and gradient read alike: the output format,
// one of the command's own, and the pressure unit to print in. Each returns
// what is wrong with the option as the command line gave it, empty when
// nothing, and leaves its result as it was when the option is not given.
class AnalysisOptions
{
public:
    // --format: formats' first is the default; *format is its index.
    static QString format(const QCommandLineParser& parser, const QString& command, const QStringList& formats,
                          int* format);
    // --pressure-unit: any unit a figure can be printed in (pascals are not).
    static QString pressureUnit(const QCommandLineParser& parser, PressureUnit::Unit* unit);
};
