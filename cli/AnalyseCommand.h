#pragma once

#include "analysis/Period.h"
#include "analysis/PressureUnit.h"
#include "analysis/ReservoirInputs.h"
#include "text/TimeZoneChoice.h"

#include <QString>

class IDataLog;
class PeriodDiagnostics;
class QCommandLineParser;
class QTextStream;
class SemilogFit;
class ToolManager;

// vandrel-cli analyse: the diagnostics of one period of a file (its table
// with the Bourdet derivative, where storage ends and radial flow is
// reached, and on request the semilog fit), or with --periods the periods
// found in it.
class AnalyseCommand
{
public:
    AnalyseCommand(QTextStream& out, QTextStream& err);

    static void addOptions(QCommandLineParser& parser);
    int run(ToolManager& tools, const QString& file, const QCommandLineParser& parser, const TimeZoneChoice& zone);

private:
    // In the order --format names them.
    enum class Format { Text, Csv, Json };

    // What is wrong with the command line, empty when nothing.
    QString parse(const QCommandLineParser& parser);
    // ISO 8601, or hours after the log's first sample as "12.5h".
    bool timeOf(const QString& text, double* seconds) const;
    int listPeriods(const IDataLog& log);
    int analyse(const IDataLog& log);
    void printText(const PeriodDiagnostics& diagnostics, const SemilogFit* fit);
    void printJson(const PeriodDiagnostics& diagnostics, const SemilogFit* fit);
    double shown(double pascals) const { return PressureUnit::convert(pascals, PressureUnit::Pascal, m_unit); }
    int usage(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
    TimeZoneChoice m_zone;
    double m_firstSample = 0.0;
    const QCommandLineParser* m_parser = nullptr;
    Format m_format = Format::Text;
    PressureUnit::Unit m_unit = PressureUnit::Psi;
    double m_smoothing = 0.2;
    int m_perCycle = 20;
    bool m_fitAsked = false;
    double m_fitFrom = 0.0;
    double m_fitTo = 0.0;
    ReservoirInputs m_inputs;
};
