#pragma once

#include "analysis/PressureUnit.h"
#include "analysis/SurveyStop.h"
#include "import/ReadRecordCheck.h"
#include "text/TimeZoneChoice.h"

#include <QString>
#include <QVector>

class GradientSurvey;
class QCommandLineParser;
class QTextStream;
class ToolManager;

// vandrel-cli gradient: the stops of a static survey found in a file,
// matched to the depths the operator gives, with the gradients between
// them, the fluid level and the pressure at a datum.
class GradientCommand
{
public:
    GradientCommand(QTextStream& out, QTextStream& err);

    static void addOptions(QCommandLineParser& parser);
    int run(ToolManager& tools, const QString& file, const QCommandLineParser& parser, const TimeZoneChoice& zone);

private:
    // In the order --format names them.
    enum class Format { Text, Json };

    // What is wrong with the command line, empty when nothing.
    QString parse(const QCommandLineParser& parser);
    void listFound(const QVector<SurveyStop>& stops);
    void printText(const GradientSurvey& survey, const ReadRecordCheck::Correction& correction);
    void printJson(const GradientSurvey& survey);
    double shown(double pascals) const { return PressureUnit::convert(pascals, PressureUnit::Pascal, m_unit); }
    int usage(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
    Format m_format = Format::Text;
    PressureUnit::Unit m_unit = PressureUnit::Psi;
    QVector<double> m_depths;
    bool m_datumGiven = false;
    double m_datum = 0.0;
    double m_minimumSeconds = 0.0;
};
