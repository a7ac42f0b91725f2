#pragma once

#include "analysis/PressureUnit.h"
#include "analysis/TandemComparison.h"
#include "import/ReadRecordCheck.h"
#include "model/IDataLog.h"
#include "text/TimeZoneChoice.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;
class ToolManager;

// vandrel-cli compare A B: two gauges run in tandem set against each other,
// each log's times corrected by its read's clock offset: the offset and
// drift of B - A over a window of the time both recorded, the scatter about
// that line, when each gauge's temperature settled, and the verdict against
// a tolerance. Exit 0 whatever the verdict once compared.
class CompareCommand
{
public:
    CompareCommand(QTextStream& out, QTextStream& err);

    static void addOptions(QCommandLineParser& parser);
    int run(ToolManager& tools, const QStringList& files, const QCommandLineParser& parser, const TimeZoneChoice& zone);

private:
    // In the order --format names them.
    enum class Format { Text, Json };

    // What is wrong with the command line, empty when nothing.
    QString parse(const QCommandLineParser& parser);
    void printText(const TandemComparison& comparison);
    void printJson(const TandemComparison& comparison);
    double shown(double pascals) const { return PressureUnit::convert(pascals, PressureUnit::Pascal, m_unit); }
    int usage(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
    Format m_format = Format::Text;
    PressureUnit::Unit m_unit = PressureUnit::Psi;
    TandemComparison::Options m_options;
    QStringList m_files;
    ReadRecordCheck::Correction m_corrections[2];
};
