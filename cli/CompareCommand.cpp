/*
 * Sets two gauge logs against each other and prints the outcome as text or as one line of JSON.
 * run drives it: parse fills the format, unit and limits, both logs are opened and their clock
 * corrections looked up, the window bounds are worked out from the first log's corrected start,
 * and TandemComparison does the arithmetic. Pressures are held in pascals from the command line to
 * the printers, where shown turns them into the chosen unit. The printers also read m_files,
 * m_corrections and m_options, so they must come after all of these are filled.
 */
#include "cli/CompareCommand.h"

#include "analysis/PeriodTime.h"
#include "cli/AnalysisOptions.h"
#include "cli/ExitCode.h"
#include "cli/LogOpening.h"
#include "cli/ReadRecordBlock.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "text/IsoTime.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

// Indexed by the same 0 and 1 as the files, logs and corrections, so the file named first is A.
const char* const GaugeNames[] = {"A", "B"};

// Gives eight significant digits, with an exponent for large or tiny values: 0.0123456789 becomes
// 0.012345679 and 123456789 becomes 1.2345679e+08. The JSON does not pass through here and keeps
// the unrounded double.
QString number(double value)
{
    return QString::number(value, 'g', 8);
}

QString timeText(double seconds)
{
    return QString::fromLatin1(IsoTime::format(seconds));
}

// The outcome as a line shows it; a time only where there is one.
QString settledText(const TemperatureStabilisation& stabilisation)
{
    return stabilisation.text(
        stabilisation.state() == TemperatureStabilisation::State::Settled ? timeText(stabilisation.time()) : QString());
}

// Gives null instead of leaving the key out when a gauge has not settled, so a reader of the JSON
// finds both A and B whatever the outcome.
QJsonValue settledTime(const TemperatureStabilisation& stabilisation)
{
    return stabilisation.state() == TemperatureStabilisation::State::Settled
        ? QJsonValue(timeText(stabilisation.time()))
        : QJsonValue(QJsonValue::Null);
}

// A positive, finite number from an option, or false.
bool positive(const QString& text, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value) && *value > 0.0;
}

} // namespace

CompareCommand::CompareCommand(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

// The defaults appear in the help text only and are not set on the parser. An option left out
// therefore stays unset and parse leaves the value in m_options alone; a changed default has to be
// changed in both places.
void CompareCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("tolerance"),
                      QStringLiteral("Compare: the largest difference allowed, in the pressure unit (default 5 psi)."),
                      QStringLiteral("P")});
    parser.addOption({QStringLiteral("stable-rate"),
                      QStringLiteral("Compare: the temperature change per minute below which a gauge has settled "
                                     "(default 0.01 degC/min)."),
                      QStringLiteral("R")});
}

int CompareCommand::usage(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitUsage;
}

// Stores each setting in its member as it goes and stops at the first fault, so after a non-empty
// answer the members may be half filled and run must not continue.
QString CompareCommand::parse(const QCommandLineParser& parser)
{
    int format = 0;
    const QString wrongFormat = AnalysisOptions::format(
        parser, QStringLiteral("compare"), {QStringLiteral("text"), QStringLiteral("json")}, &format);
    if (!wrongFormat.isEmpty())
        return wrongFormat;
    // The number is a position in the list passed above, so that list and the Format enum must
    // keep the same order: json is at 1, as is Format::Json.
    m_format = Format(format);
    // The unit has to be known before --tolerance is read, because that number is given in it.
    const QString wrongUnit = AnalysisOptions::pressureUnit(parser, &m_unit);
    if (!wrongUnit.isEmpty())
        return wrongUnit;
    if (parser.isSet(QStringLiteral("tolerance"))) {
        double tolerance = 0.0;
        if (!positive(parser.value(QStringLiteral("tolerance")), &tolerance))
            return QStringLiteral("--tolerance must be a pressure above 0, not %1")
                .arg(parser.value(QStringLiteral("tolerance")));
        // With psi chosen, a tolerance of 5 is kept as about 34474 Pa.
        m_options.tolerancePascals = PressureUnit::convert(tolerance, m_unit, PressureUnit::Pascal);
    }
    if (parser.isSet(QStringLiteral("stable-rate"))
        && !positive(parser.value(QStringLiteral("stable-rate")), &m_options.stableRate))
        return QStringLiteral("--stable-rate must be degC per minute above 0, not %1")
            .arg(parser.value(QStringLiteral("stable-rate")));
    return QString();
}

// Expects two names in files, A then B. The command line is checked before any log is opened,
// except for --from and --to, which need A's first sample.
int CompareCommand::run(ToolManager& tools, const QStringList& files, const QCommandLineParser& parser,
                        const TimeZoneChoice& zone)
{
    const QString wrong = parse(parser);
    if (!wrong.isEmpty())
        return usage(wrong);
    m_files = files;

    DataFileOpener opener(tools);
    opener.setTimeZone(zone);
    DataLogPtr logs[2];
    for (int g = 0; g < 2; ++g) {
        logs[g] = LogOpening::open(opener, files.at(g), m_err);
        if (!logs[g]) {
            m_err.flush();
            return ExitFailed;
        }
        m_corrections[g] = ReadRecordCheck::correctionFor(files.at(g));
        // A doubtful correction is only warned about; the comparison goes on with the seconds it
        // holds.
        for (const QString& warning : ReadRecordBlock::correctionWarnings(files.at(g), m_corrections[g]))
            m_err << warning << "\n";
    }
    const double shifts[2] = {m_corrections[0].seconds, m_corrections[1].seconds};

    // Hours are counted from A's first sample as the comparison sees it,
    // on the computer's clock.
    const IDataLog& a = *logs[0];
    // With A's first sample at 1000 s and a correction of 30 s, first is 1030, and 12.5h then
    // means 1030 + 45000 = 46030 s. An empty log gives 0, as it has no sample to read.
    const double first = a.size() > 0 ? a.value(a.timeChannel(), 0) + shifts[0] : 0.0;
    for (const char* bound : {"from", "to"}) {
        const QString name = QLatin1String(bound);
        if (!parser.isSet(name))
            continue;
        double* target = name == QLatin1String("from") ? &m_options.from : &m_options.to;
        if (!PeriodTime::parse(parser.value(name), zone, first, target))
            return usage(QStringLiteral("--%1 is no time: %2 (ISO 8601, or hours after A's first sample as 12.5h)")
                             .arg(name, parser.value(name)));
    }

    TandemComparison comparison;
    QString error;
    if (!comparison.compare(a, shifts[0], *logs[1], shifts[1], m_options, &error)) {
        m_err << error << "\n";
        m_err.flush();
        // A window that lies outside or runs backwards comes from what the user asked for, so it
        // exits as a usage error; other refusals count as a failed comparison.
        const bool window = comparison.refusal() == TandemComparison::Refusal::WindowOutside
            || comparison.refusal() == TandemComparison::Refusal::WindowBackwards;
        return window ? ExitUsage : ExitFailed;
    }
    if (m_format == Format::Json)
        printJson(comparison);
    else
        printText(comparison);
    m_out.flush();
    m_err.flush();
    return ExitOk;
}

// Relies on shown for each pressure, the drift included, since pascals per day scale to the unit
// per day in the same way.
void CompareCommand::printText(const TandemComparison& comparison)
{
    const QString unit = PressureUnit::name(m_unit);
    for (int g = 0; g < 2; ++g)
        m_out << GaugeNames[g] << ": " << QFileInfo(m_files.at(g)).absoluteFilePath() << "\n";
    for (int g = 0; g < 2; ++g)
        m_out << "Clock correction of " << GaugeNames[g] << ": " << ReadRecordBlock::correctionText(m_corrections[g])
              << "\n";
    m_out << "Overlap: " << timeText(comparison.overlapFrom()) << " to " << timeText(comparison.overlapTo()) << "\n";
    m_out << "Window: " << timeText(comparison.windowFrom()) << " to " << timeText(comparison.windowTo()) << "\n";
    m_out << "Samples: " << comparison.samples() << "\n";
    m_out << "Left out where B has a gap: " << comparison.skipped() << "\n";
    m_out << "Offset (B - A at the window's start): " << number(shown(comparison.offset())) << " " << unit << "\n";
    m_out << "Drift: " << number(shown(comparison.driftPerDay())) << " " << unit << "/day\n";
    m_out << "RMS about the line: " << number(shown(comparison.rms())) << " " << unit << "\n";
    for (int g = 0; g < 2; ++g) {
        const TemperatureStabilisation& stable =
            comparison.stabilisation(g == 0 ? TandemComparison::Gauge::A : TandemComparison::Gauge::B);
        m_out << "Temperature of " << GaugeNames[g] << " (settled below " << number(m_options.stableRate)
              << QStringLiteral(" °C/min): ") << settledText(stable) << "\n";
    }
    m_out << "Tolerance: " << number(shown(comparison.tolerance())) << " " << unit << "\n";
    m_out << "Verdict: " << comparison.verdict(m_unit) << "\n";
}

// Pressures are in the unit named by pressureUnit, clock corrections in seconds and stableRate in
// degrees Celsius per minute. stabilisedFrom is meant for programs, with a time or null, while
// temperature carries the same wording as the text output.
void CompareCommand::printJson(const TandemComparison& comparison)
{
    const TemperatureStabilisation& a = comparison.stabilisation(TandemComparison::Gauge::A);
    const TemperatureStabilisation& b = comparison.stabilisation(TandemComparison::Gauge::B);
    const QJsonObject result{
        {QStringLiteral("a"), QFileInfo(m_files.at(0)).absoluteFilePath()},
        {QStringLiteral("b"), QFileInfo(m_files.at(1)).absoluteFilePath()},
        {QStringLiteral("clockCorrection"),
         QJsonObject{{QStringLiteral("A"), m_corrections[0].seconds}, {QStringLiteral("B"), m_corrections[1].seconds}}},
        {QStringLiteral("overlapFrom"), timeText(comparison.overlapFrom())},
        {QStringLiteral("overlapTo"), timeText(comparison.overlapTo())},
        {QStringLiteral("windowFrom"), timeText(comparison.windowFrom())},
        {QStringLiteral("windowTo"), timeText(comparison.windowTo())},
        {QStringLiteral("samples"), comparison.samples()},
        {QStringLiteral("skipped"), comparison.skipped()},
        {QStringLiteral("pressureUnit"), PressureUnit::name(m_unit)},
        {QStringLiteral("offset"), shown(comparison.offset())},
        {QStringLiteral("driftPerDay"), shown(comparison.driftPerDay())},
        {QStringLiteral("rms"), shown(comparison.rms())},
        {QStringLiteral("stableRate"), m_options.stableRate},
        {QStringLiteral("stabilisedFrom"),
         QJsonObject{{QStringLiteral("A"), settledTime(a)}, {QStringLiteral("B"), settledTime(b)}}},
        {QStringLiteral("temperature"),
         QJsonObject{{QStringLiteral("A"), settledText(a)}, {QStringLiteral("B"), settledText(b)}}},
        {QStringLiteral("tolerance"), shown(comparison.tolerance())},
        {QStringLiteral("pass"), comparison.passes()},
        {QStringLiteral("verdict"), comparison.verdict(m_unit)},
    };
    // Compact form has no line breaks inside, so the whole result is one line.
    m_out << QJsonDocument(result).toJson(QJsonDocument::Compact) << "\n";
}
