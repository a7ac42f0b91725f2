/*
 * Computes the pressure and temperature gradients between the stops in a gauge's log, with a fluid
 * level and the pressure at a datum where there are any, and prints them as text or JSON. run()
 * has parse() fill the option members first, then opens the log, builds a series with the clock
 * correction, finds the stops within the chosen times and pairs them with the depths of --stops.
 * Wrong options end in ExitUsage and a log that cannot be used in ExitFailed; m_out gets nothing
 * before the survey has succeeded.
 */
#include "cli/GradientCommand.h"

#include "analysis/GradientSurvey.h"
#include "analysis/LogSeries.h"
#include "analysis/PeriodTime.h"
#include "analysis/StopFinder.h"
#include "cli/AnalysisOptions.h"
#include "cli/ExitCode.h"
#include "cli/LogOpening.h"
#include "cli/ReadRecordBlock.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "text/IsoTime.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

constexpr double SecondsPerMinute = 60.0;

// Eight significant digits, so 1234.56789 prints as 1234.5679. NaN and infinity print as "-",
// which keeps the column filled.
QString number(double value)
{
    return std::isfinite(value) ? QString::number(value, 'g', 8) : QStringLiteral("-");
}

// JSON has no notation for NaN or infinity, so they become null and the key or array position
// stays.
QJsonValue jsonNumber(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString isoTime(double seconds)
{
    return QString::fromLatin1(IsoTime::format(seconds));
}

} // namespace

GradientCommand::GradientCommand(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

void GradientCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("stops"),
                      QStringLiteral("Gradient: the stops' true vertical depths in metres, in the order the stops were "
                                     "made, comma-separated."),
                      QStringLiteral("depths")});
    parser.addOption({QStringLiteral("datum"),
                      QStringLiteral("Gradient: the depth (TVD, m) to give the pressure at."),
                      QStringLiteral("depth")});
    parser.addOption({QStringLiteral("min-stop"),
                      QStringLiteral("Gradient: the shortest stop in minutes (default 5)."),
                      QStringLiteral("minutes")});
}

// For errors in the command line; failures of the file return ExitFailed in run() instead.
int GradientCommand::usage(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitUsage;
}

// Returns what is wrong, empty when nothing is. Members are set as the checks pass, so they are
// complete only after an empty result.
QString GradientCommand::parse(const QCommandLineParser& parser)
{
    // The number filled in here is cast straight to Format, so the order of the names in the list
    // and the enum have to agree.
    int format = 0;
    const QString wrongFormat = AnalysisOptions::format(
        parser, QStringLiteral("gradient"), {QStringLiteral("text"), QStringLiteral("json")}, &format);
    if (!wrongFormat.isEmpty())
        return wrongFormat;
    m_format = Format(format);

    const QString wrongUnit = AnalysisOptions::pressureUnit(parser, &m_unit);
    if (!wrongUnit.isEmpty())
        return wrongUnit;

    if (!parser.isSet(QStringLiteral("stops")))
        return QStringLiteral("gradient needs --stops D1,D2,... (the stops' depths in metres)");
    bool ok = true;
    // Empty parts are kept by split(), so "1000,,2000" is refused at its second part. Blanks
    // around a number are trimmed: "1000, 2000" is accepted.
    const QStringList depths = parser.value(QStringLiteral("stops")).split(QLatin1Char(','));
    for (const QString& text : depths) {
        const double depth = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(depth))
            return QStringLiteral("--stops takes depths in metres separated by commas; \"%1\" is no number").arg(text);
        m_depths << depth;
    }

    m_datumGiven = parser.isSet(QStringLiteral("datum"));
    if (m_datumGiven) {
        m_datum = parser.value(QStringLiteral("datum")).toDouble(&ok);
        if (!ok || !std::isfinite(m_datum))
            return QStringLiteral("--datum is no depth: %1").arg(parser.value(QStringLiteral("datum")));
    }

    // Set before the option is looked at, so that leaving out --min-stop gives the default.
    m_minimumSeconds = StopFinder::DefaultMinimumSeconds;
    if (parser.isSet(QStringLiteral("min-stop"))) {
        const double minutes = parser.value(QStringLiteral("min-stop")).toDouble(&ok);
        // Written as a negated comparison so that NaN, which is not above 0, is refused too. An
        // accepted 5 becomes 300 s.
        if (!ok || !(minutes > 0.0) || !std::isfinite(minutes))
            return QStringLiteral("--min-stop must be minutes above 0, not %1")
                .arg(parser.value(QStringLiteral("min-stop")));
        m_minimumSeconds = minutes * SecondsPerMinute;
    }
    return QString();
}

int GradientCommand::run(ToolManager& tools, const QString& file, const QCommandLineParser& parser,
                         const TimeZoneChoice& zone)
{
    const QString wrong = parse(parser);
    if (!wrong.isEmpty())
        return usage(wrong);

    DataFileOpener opener(tools);
    opener.setTimeZone(zone);
    const DataLogPtr log = LogOpening::open(opener, file, m_err);
    // LogOpening::open() was given m_err, so nothing more is written here.
    if (!log)
        return ExitFailed;
    QString error;
    // The correction is passed into the series below, so the limits taken from its times, and
    // --from and --to set against them, refer to the corrected clock.
    const ReadRecordCheck::Correction correction = ReadRecordCheck::correctionFor(file);
    for (const QString& warning : ReadRecordBlock::correctionWarnings(file, correction))
        m_err << warning << "\n";
    LogSeries series;
    if (!LogSeries::from(*log, correction.seconds, &series, &error)) {
        m_err << file << ": " << error << "\n";
        m_err.flush();
        return ExitFailed;
    }

    StopFinder finder;
    finder.setMinimumSeconds(m_minimumSeconds);
    // Without --from and --to the range runs from the first sample to the last.
    double from = series.times().first();
    double to = series.times().last();
    // Both options count hours from the first sample: --to 12.5h lies 45000 s after it, not after
    // --from. An option that is not given leaves its limit untouched.
    for (const auto& [name, bound] : {std::pair<QString, double*>{QStringLiteral("from"), &from},
                                      std::pair<QString, double*>{QStringLiteral("to"), &to}}) {
        if (parser.isSet(name) && !PeriodTime::parse(parser.value(name), zone, series.times().first(), bound))
            return usage(QStringLiteral("--%1 is no time: %2 (ISO 8601, or hours after the first sample as 12.5h)")
                             .arg(name, parser.value(name)));
    }
    // Checked after both are known, since either may have come from the log itself. Equal times
    // are let through.
    if (to < from)
        return usage(QStringLiteral("--to %1 is before --from %2").arg(isoTime(to), isoTime(from)));
    finder.setRange(from, to);

    GradientSurvey survey;
    const QVector<SurveyStop> found = finder.find(series);
    // Stops and depths are paired by their order, so the counts have to agree. With six stops
    // found for five depths, the list of stops shows which one has no depth, or that --min-stop
    // should change. A failure here counts as a usage error, as it is --stops that does not fit.
    if (!survey.compute(found, m_depths, &error)) {
        m_err << file << ": " << error << "\n";
        if (found.size() != m_depths.size())
            listFound(found);
        m_out.flush();
        m_err.flush();
        return ExitUsage;
    }
    if (m_format == Format::Json)
        printJson(survey);
    else
        printText(survey, correction);
    m_out.flush();
    m_err.flush();
    return ExitOk;
}

// Goes to m_err, so m_out stays empty on failure. The stops are numbered from 1 and carry no
// depth, because it is not known which depth belongs to which.
void GradientCommand::listFound(const QVector<SurveyStop>& stops)
{
    const QString unit = PressureUnit::name(m_unit);
    m_err << "Stops found (at least " << number(m_minimumSeconds / SecondsPerMinute) << " min each):\n";
    m_err << "stop\tstart\tend\tpressure [" << unit << "]\ttemperature [C]\n";
    for (int i = 0; i < stops.size(); ++i) {
        const SurveyStop& stop = stops.at(i);
        m_err << (i + 1) << "\t" << isoTime(stop.start) << "\t" << isoTime(stop.end) << "\t"
              << number(shown(stop.pressure)) << "\t" << number(stop.temperature) << "\n";
    }
}

void GradientCommand::printText(const GradientSurvey& survey, const ReadRecordCheck::Correction& correction)
{
    const QString unit = PressureUnit::name(m_unit);
    // Without a read record there is no correction to tell of, and the line is left out.
    if (correction.source != ReadRecordCheck::Correction::Source::NoRecord)
        m_out << "Clock correction: " << ReadRecordBlock::correctionText(correction) << "\n";
    m_out << "Stops (at least " << number(m_minimumSeconds / SecondsPerMinute) << " min each):\n";
    m_out << "depth [m]\tstart\tend\tpressure [" << unit << "]\ttemperature [C]\n";
    for (int i = 0; i < survey.stops().size(); ++i) {
        const SurveyStop& stop = survey.stops().at(i);
        // The depths come from the survey rather than from m_depths, as the survey's own lists are
        // the ones that share an index.
        m_out << number(survey.depths().at(i)) << "\t" << isoTime(stop.start) << "\t" << isoTime(stop.end) << "\t"
              << number(shown(stop.pressure)) << "\t" << number(stop.temperature) << "\n";
    }
    m_out << "Gradients:\n";
    m_out << "from [m]\tto [m]\tpressure [" << unit << "/m]\ttemperature [C/m]\n";
    // Gradient i lies between depths i and i + 1, so three stops give two rows. shown() converts
    // these values per metre as it does pressures, which holds only while the conversion is a
    // plain factor without an offset.
    for (int i = 0; i < survey.gradients().size(); ++i)
        m_out << number(survey.depths().at(i)) << "\t" << number(survey.depths().at(i + 1)) << "\t"
              << number(shown(survey.gradients().at(i))) << "\t" << number(survey.temperatureGradients().at(i)) << "\n";
    if (survey.hasFluidLevel())
        m_out << "Fluid level: " << number(survey.fluidLevel()) << " m (gradient above "
              << number(shown(survey.gradientAbove())) << " " << unit << "/m, below "
              << number(shown(survey.gradientBelow())) << " " << unit << "/m)\n";
    else
        m_out << "Fluid level: none (" << survey.noLevelReason(m_unit) << ")\n";
    // The datum is asked for only when --datum was given; m_datum has no meaning otherwise.
    if (m_datumGiven)
        m_out << "Pressure at the datum " << number(m_datum) << " m: " << number(shown(survey.pressureAt(m_datum)))
              << " " << unit << "\n";
}

// The clock correction is not part of this object; its warnings have gone to m_err in run().
void GradientCommand::printJson(const GradientSurvey& survey)
{
    QJsonArray stops;
    for (int i = 0; i < survey.stops().size(); ++i) {
        const SurveyStop& stop = survey.stops().at(i);
        stops.append(QJsonObject{{QStringLiteral("depth"), survey.depths().at(i)},
                                 {QStringLiteral("start"), isoTime(stop.start)},
                                 {QStringLiteral("end"), isoTime(stop.end)},
                                 {QStringLiteral("pressure"), shown(stop.pressure)},
                                 {QStringLiteral("temperature"), jsonNumber(stop.temperature)}});
    }
    // Entry i belongs to the stretch between stops i and i + 1, in both gradient arrays.
    QJsonArray gradients;
    for (const double gradient : survey.gradients())
        gradients.append(shown(gradient));
    QJsonArray temperatureGradients;
    for (const double gradient : survey.temperatureGradients())
        temperatureGradients.append(jsonNumber(gradient));
    QJsonObject result{{QStringLiteral("stops"), stops},
                       {QStringLiteral("gradients"), gradients},
                       {QStringLiteral("temperatureGradients"), temperatureGradients},
                       {QStringLiteral("pressureUnit"), PressureUnit::name(m_unit)}};
    // The key is left out when there is no level, so a reader has to test for it rather than
    // expect null. The same goes for datumPressure without --datum.
    if (survey.hasFluidLevel())
        result.insert(QStringLiteral("fluidLevel"), survey.fluidLevel());
    if (m_datumGiven)
        result.insert(QStringLiteral("datumPressure"), shown(survey.pressureAt(m_datum)));
    // Compact JSON has no line breaks, so the whole result is one line.
    m_out << QJsonDocument(result).toJson(QJsonDocument::Compact) << "\n";
}
