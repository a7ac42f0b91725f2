/*
 * Turns one recorded pressure log into either a list of its flow periods or the diagnostics of a
 * single period, with an optional straight-line fit, as text, CSV or JSON. run() drives it:
 * parse() checks the options and fills the members, the log is opened, and listPeriods() or
 * analyse() does the rest. analyse() works out the period's bounds and the rates before it,
 * computes the diagnostics and hands them to a printer. Times on the command line may count from
 * the first sample, so they are resolved only once the log is open. Bad input ends in usage(), an
 * unreadable or unsuitable file in ExitFailed.
 */
#include "cli/AnalyseCommand.h"

#include "analysis/DiagnosticTable.h"
#include "analysis/FlowRegimes.h"
#include "analysis/PeriodDiagnostics.h"
#include "analysis/PeriodFinder.h"
#include "analysis/PeriodTime.h"
#include "analysis/RateHistory.h"
#include "analysis/SemilogFit.h"
#include "cli/AnalysisOptions.h"
#include "cli/ExitCode.h"
#include "cli/LogOpening.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "model/RegularFile.h"
#include "text/IsoTime.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

constexpr double SecondsPerHour = 3600.0;

// The order matters twice: parse() pairs each name with the target at the same index, and turns a
// ReservoirInputs::Field into an index here by adding 1. The two range options come first, so the
// reservoir inputs start at index 2.
const char* const FitOptions[] = {
    "fit-from", "fit-to", "rate", "fvf", "viscosity", "thickness", "porosity", "compressibility", "well-radius"};

QString number(double value)
{
    // Eight significant digits without trailing zeros: 12.5 stays 12.5, while 1234567890 becomes
    // 1.2345679e+09.
    return QString::number(value, 'g', 8);
}

QJsonValue jsonNumber(double value)
{
    // JSON has no way to write NaN or infinity, so such a value becomes an explicit null and its
    // key stays in the object.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString kindName(Period::Kind kind)
{
    // Any kind other than BuildUp is named a draw-down, so a further kind would need its own case
    // here.
    return kind == Period::Kind::BuildUp ? QStringLiteral("build-up") : QStringLiteral("draw-down");
}

} // namespace

AnalyseCommand::AnalyseCommand(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

// Registers the options on the caller's parser. analyse() also reads --to, which is not added
// here, so the parser has to get it elsewhere: Qt treats an option it doesn't know as not set.
void AnalyseCommand::addOptions(QCommandLineParser& parser)
{
    const auto add = [&parser](const char* name, const char* description, const char* value) {
        parser.addOption({QLatin1String(name), QLatin1String(description), QLatin1String(value)});
    };
    // A flag without a value, so it can't go through add(), whose options each take one.
    parser.addOption({QStringLiteral("periods"), QStringLiteral("Analyse: list the periods found in FILE.")});
    add("shut-in", "Analyse: the start of the period (ISO 8601, or hours after the first sample as 12.5h).", "time");
    add("production-hours", "Analyse: hours of flow before the shut-in.", "hours");
    add("rates", "Analyse: file of rates, one line each: start time and rate.", "file");
    add("smoothing", "Analyse: smoothing L of the derivative in natural-log units (default 0.2).", "L");
    add("pressure-unit", "Analyse: psi, MPa, kPa, bar, atm or kgf/cm2.", "unit");
    add("points-per-cycle", "Analyse: printed points per log cycle of elapsed time (default 20, 0 for all).", "n");
    add("fit-from", "Analyse: the fit range's first elapsed hour.", "hours");
    add("fit-to", "Analyse: the fit range's last elapsed hour.", "hours");
    add("rate", "Analyse: the rate of the flow (STB/d or m3/d).", "q");
    add("fvf", "Analyse: formation volume factor.", "B");
    add("viscosity", "Analyse: viscosity (cp or mPa.s).", "mu");
    add("thickness", "Analyse: net thickness (ft or m).", "h");
    add("porosity", "Analyse: porosity, a fraction.", "phi");
    add("compressibility", "Analyse: total compressibility (1/psi or 1/MPa).", "ct");
    add("well-radius", "Analyse: well radius (ft or m).", "rw");
    add("units", "Analyse: units of the reservoir inputs, oilfield or metric (default oilfield).", "units");
}

// Gives back the exit code so that callers can report and leave in one statement. It flushes
// itself because run() returns straight from here when parse() fails, before its own flush.
int AnalyseCommand::usage(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitUsage;
}

// Returns an empty string when the options are good, otherwise the message for the first problem
// met. It runs before the file is opened, so a mistyped option costs no loading time. The
// --shut-in text is only checked for presence here, as its value may depend on the first sample.
QString AnalyseCommand::parse(const QCommandLineParser& parser)
{
    int format = 0;
    const QString wrongFormat =
        AnalysisOptions::format(parser,
                                QStringLiteral("analyse"),
                                {QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")},
                                &format);
    if (!wrongFormat.isEmpty())
        return wrongFormat;
    // A plain cast, so the values of Format have to agree with what the call above hands back for
    // text, csv and json.
    m_format = Format(format);

    const QString units = parser.value(QStringLiteral("units"));
    if (units.isEmpty() || units == QLatin1String("oilfield"))
        m_inputs.units = ReservoirInputs::Units::Oilfield;
    else if (units == QLatin1String("metric"))
        m_inputs.units = ReservoirInputs::Units::Metric;
    else
        return QStringLiteral("unknown units: %1 (oilfield|metric)").arg(units);
    // The default follows --units and has to be set before the next call, which may replace it
    // with the user's --pressure-unit.
    m_unit = m_inputs.units == ReservoirInputs::Units::Metric ? PressureUnit::MegaPascal : PressureUnit::Psi;
    const QString wrongUnit = AnalysisOptions::pressureUnit(parser, &m_unit);
    if (!wrongUnit.isEmpty())
        return wrongUnit;

    bool ok = true;
    if (parser.isSet(QStringLiteral("smoothing"))) {
        m_smoothing = parser.value(QStringLiteral("smoothing")).toDouble(&ok);
        if (!ok || !(m_smoothing >= 0.0) || !std::isfinite(m_smoothing))
            return QStringLiteral("--smoothing must be 0 or above, not %1")
                .arg(parser.value(QStringLiteral("smoothing")));
    }
    if (parser.isSet(QStringLiteral("points-per-cycle"))) {
        m_perCycle = parser.value(QStringLiteral("points-per-cycle")).toInt(&ok);
        // toInt() refuses "2.5", and a negative count is refused here; 0 is kept, meaning that all
        // points are printed.
        if (!ok || m_perCycle < 0)
            return QStringLiteral("--points-per-cycle must be a whole number, 0 or above, not %1")
                .arg(parser.value(QStringLiteral("points-per-cycle")));
    }

    QStringList missing;
    QStringList given;
    // Sorts the fit options into given and missing, since a fit takes all of them or none. With
    // --rate alone, the message lists the other eight; with none given, no fit is asked for and
    // the inputs keep their values.
    for (const char* name : FitOptions)
        (parser.isSet(QLatin1String(name)) ? given : missing) << QStringLiteral("--") + QLatin1String(name);
    m_fitAsked = !given.isEmpty();
    if (m_fitAsked && !missing.isEmpty())
        return QStringLiteral("a fit needs also %1").arg(missing.join(QStringLiteral(", ")));
    if (m_fitAsked) {
        // Same order as FitOptions, one target per name; a new fit option needs an entry in both
        // arrays and a higher loop bound below.
        double* const targets[] = {&m_fitFrom,
                                   &m_fitTo,
                                   &m_inputs.rate,
                                   &m_inputs.formationVolumeFactor,
                                   &m_inputs.viscosity,
                                   &m_inputs.thickness,
                                   &m_inputs.porosity,
                                   &m_inputs.compressibility,
                                   &m_inputs.wellRadius};
        for (int i = 0; i < 9; ++i) {
            const QString text = parser.value(QLatin1String(FitOptions[i]));
            *targets[i] = text.toDouble(&ok);
            if (!ok || !std::isfinite(*targets[i]))
                return QStringLiteral("--%1 is not a number: %2").arg(QLatin1String(FitOptions[i]), text);
        }
        const ReservoirInputs::Field bad = m_inputs.invalid();
        if (bad != ReservoirInputs::Field::None) {
            // Maps the field back to the option the user typed. For the right name, the Field
            // values must follow FitOptions from 1 for the rate: Porosity as 5 gives index 6,
            // "porosity".
            const int index = int(bad) + 1;
            const QString name = QLatin1String(FitOptions[index]);
            // Needs its own wording: for a porosity of 20, entered as a percentage, the general
            // message "must be above 0" would make no sense.
            if (bad == ReservoirInputs::Field::Porosity && m_inputs.porosity >= 1.0)
                return QStringLiteral("--porosity is a fraction below 1, not %1").arg(parser.value(name));
            return QStringLiteral("--%1 must be above 0, not %2").arg(name, parser.value(name));
        }
        // An empty range is refused too: from 2 to 2 fails, from 0 to 2 passes. Whether samples
        // lie in the range is not looked at here.
        if (m_fitFrom < 0.0 || m_fitFrom >= m_fitTo)
            return QStringLiteral("--fit-from must be 0 or above and before --fit-to");
    }
    // Listing periods needs neither a start nor rates. Leaving only at this point means the
    // options above are checked with --periods as well.
    if (parser.isSet(QStringLiteral("periods")))
        return QString();
    if (!parser.isSet(QStringLiteral("shut-in")))
        return QStringLiteral("analyse needs --shut-in TIME (or --periods)");
    // The two flags are equal when both are set or neither is, so this one comparison demands
    // exactly one of them.
    if (parser.isSet(QStringLiteral("production-hours")) == parser.isSet(QStringLiteral("rates")))
        return QStringLiteral("analyse needs either --production-hours H or --rates FILE");
    // The hours are checked but not stored; analyse() reads the option again and relies on this
    // check.
    if (parser.isSet(QStringLiteral("production-hours"))) {
        const double hours = parser.value(QStringLiteral("production-hours")).toDouble(&ok);
        if (!ok || !(hours > 0.0) || !std::isfinite(hours))
            return QStringLiteral("--production-hours must be above 0, not %1")
                .arg(parser.value(QStringLiteral("production-hours")));
    }
    return QString();
}

// Needs m_zone and m_firstSample, which run() sets first: a time such as 12.5h counts from the
// first sample. Used for --shut-in, --to and the times in the rates file, so all three follow the
// same rules.
bool AnalyseCommand::timeOf(const QString& text, double* seconds) const
{
    return PeriodTime::parse(text, m_zone, m_firstSample, seconds);
}

int AnalyseCommand::run(ToolManager& tools, const QString& file, const QCommandLineParser& parser,
                        const TimeZoneChoice& zone)
{
    m_zone = zone;
    // Only the address is kept, for analyse() to use, so it holds good no longer than the caller's
    // parser.
    m_parser = &parser;
    const QString wrong = parse(parser);
    if (!wrong.isEmpty())
        return usage(wrong);

    DataFileOpener opener(tools);
    opener.setTimeZone(zone);
    const DataLogPtr log = LogOpening::open(opener, file, m_err);
    if (!log)
        return ExitFailed;
    // Has to come before the reads of sample 0 below and of sample size() - 1 in analyse(),
    // neither of which exists in an empty log.
    if (log->size() == 0) {
        m_err << file << ": the file holds no samples\n";
        return ExitFailed;
    }
    // Filled by the call but not used here; only the sign of the returned channel index matters,
    // negative meaning no usable pressure.
    double pascals = 1.0;
    if (PeriodDiagnostics::pressureChannel(*log, &pascals) < 0) {
        m_err << file << ": the file holds no pressure in a unit we know\n";
        return ExitFailed;
    }
    // Must be set before the dispatch below, as timeOf() measures relative times from it.
    m_firstSample = log->value(log->timeChannel(), 0);
    const int result = parser.isSet(QStringLiteral("periods")) ? listPeriods(*log) : analyse(*log);
    m_out.flush();
    m_err.flush();
    return result;
}

// Finding no period is a valid answer, not a failure, so the result is ExitOk in every format.
int AnalyseCommand::listPeriods(const IDataLog& log)
{
    const QVector<Period> periods = PeriodFinder::find(log);
    if (m_format == Format::Json) {
        QJsonArray list;
        // Hours go out as full-precision numbers here, while the text and CSV rows round them to
        // eight digits.
        for (const Period& period : periods)
            list.append(QJsonObject{{QStringLiteral("kind"), kindName(period.kind)},
                                    {QStringLiteral("start"), QString::fromLatin1(IsoTime::format(period.start))},
                                    {QStringLiteral("end"), QString::fromLatin1(IsoTime::format(period.end))},
                                    {QStringLiteral("hours"), (period.end - period.start) / SecondsPerHour}});
        m_out << QJsonDocument(QJsonObject{{QStringLiteral("periods"), list}}).toJson(QJsonDocument::Compact) << "\n";
        return ExitOk;
    }
    // Text and CSV share the row code below; they differ in the separator and in the header, which
    // only CSV has.
    const QString separator = m_format == Format::Csv ? QStringLiteral(",") : QStringLiteral("\t");
    if (m_format == Format::Csv)
        m_out << "period,kind,start,end,hours\n";
    for (int i = 0; i < periods.size(); ++i) {
        const Period& period = periods.at(i);
        m_out << (i + 1) << separator << kindName(period.kind) << separator << IsoTime::format(period.start)
              << separator << IsoTime::format(period.end) << separator
              << number((period.end - period.start) / SecondsPerHour) << "\n";
    }
    // Goes to the error stream so that the output stays empty for a script. CSV shows its header
    // alone in this case, and JSON an empty array.
    if (periods.isEmpty() && m_format == Format::Text)
        m_err << "no draw-down or build-up found\n";
    return ExitOk;
}

int AnalyseCommand::analyse(const IDataLog& log)
{
    const QCommandLineParser& parser = *m_parser;
    Period period;
    if (!timeOf(parser.value(QStringLiteral("shut-in")), &period.start))
        return usage(QStringLiteral("--shut-in is no time: %1 (ISO 8601, or hours after the first sample as 12.5h)")
                         .arg(parser.value(QStringLiteral("shut-in"))));
    // Without --to the period runs to the last sample. The line below overwrites this when --to is
    // set.
    period.end = log.value(log.timeChannel(), log.size() - 1);
    if (parser.isSet(QStringLiteral("to")) && !timeOf(parser.value(QStringLiteral("to")), &period.end))
        return usage(QStringLiteral("--to is no time: %1").arg(parser.value(QStringLiteral("to"))));
    // Equal times are refused as well, so the later steps get a period longer than zero.
    if (period.end <= period.start)
        return usage(QStringLiteral("the period ends at %1, not after its start at %2")
                         .arg(QString::fromLatin1(IsoTime::format(period.end)),
                              QString::fromLatin1(IsoTime::format(period.start))));

    RateHistory rates;
    QString error;
    if (parser.isSet(QStringLiteral("rates"))) {
        const QString path = parser.value(QStringLiteral("rates"));
        QByteArray text;
        // A rates file that can't be read counts as a failure, but one whose content can't be
        // parsed counts as wrong usage, as the exit codes below show.
        if (!RegularFile::read(path, RegularFile::SmallFileBytes, &text, &error)) {
            m_err << path << ": " << error << "\n";
            return ExitFailed;
        }
        if (!RateHistory::parse(
                text, [this](const QString& t, double* s) { return timeOf(t, s); }, &rates, &error))
            return usage(QStringLiteral("%1: %2").arg(path, error));
    } else {
        const double hours = parser.value(QStringLiteral("production-hours")).toDouble();
        // --production-hours says how long the well flowed but not how fast. The rate is known
        // only when a fit was asked for; otherwise the flow gets 1.0.
        rates = RateHistory::singleFlow(period.start, hours, m_fitAsked ? m_inputs.rate : 1.0);
    }
    // The kind comes from the rates, not from the pressure: a rate of exactly 0 at the period's
    // start makes it a build-up, a rate of 250 a draw-down. It decides between Horner and MDH, and
    // p* and p1h, in the output.
    period.kind = rates.rateAt(period.start) == 0.0 ? Period::Kind::BuildUp : Period::Kind::DrawDown;

    PeriodDiagnostics diagnostics;
    if (!diagnostics.compute(log, period, rates, m_smoothing, &error))
        return usage(error);
    SemilogFit fit;
    // The fit runs before any printing, so one that fails leaves no half-written result, even for
    // CSV, which doesn't show the fit.
    if (m_fitAsked && !fit.fit(diagnostics, m_fitFrom, m_fitTo, m_inputs, &error))
        return usage(error);
    // A null pointer tells the printers that no fit was asked for.
    const SemilogFit* fitted = m_fitAsked ? &fit : nullptr;
    if (m_format == Format::Json)
        printJson(diagnostics, fitted);
    else if (m_format == Format::Csv)
        DiagnosticTable::writeCsv(m_out, diagnostics, m_unit, m_perCycle);
    else
        printText(diagnostics, fitted);
    return ExitOk;
}

void AnalyseCommand::printText(const PeriodDiagnostics& diagnostics, const SemilogFit* fit)
{
    const QString unit = PressureUnit::name(m_unit);
    const Period& period = diagnostics.period();
    m_out << "Period: " << kindName(period.kind) << " from " << IsoTime::format(period.start) << " to "
          << IsoTime::format(period.end) << " (" << number((period.end - period.start) / SecondsPerHour) << " h)\n";
    // Counts all points of the period, not just the rows left after thinning.
    m_out << "Samples: " << diagnostics.points().size() << "\n";
    m_out << "Pressure at the start: " << number(shown(diagnostics.startPressure())) << " " << unit << "\n";
    m_out << "Derivative smoothing L: " << number(diagnostics.smoothing()) << " (natural-log units)\n";
    m_out << "dt [h]\tdte [h]\tp [" << unit << "]\tdp [" << unit << "]\tderivative [" << unit << "]\n";
    // thinned() yields indices into points(), so each row is looked up in the full list.
    for (const int i : diagnostics.thinned(m_perCycle)) {
        const DiagnosticPoint& point = diagnostics.points().at(i);
        // A derivative that isn't finite prints as "-", which keeps five columns in every row.
        m_out << number(point.dtHours) << "\t" << number(point.dteHours) << "\t" << number(shown(point.pressure))
              << "\t" << number(shown(point.dp)) << "\t"
              << (std::isfinite(point.derivative) ? number(shown(point.derivative)) : QStringLiteral("-")) << "\n";
    }
    // Judged, like the radial flow below, on all points rather than the printed ones, so
    // --points-per-cycle changes the table but not these findings.
    const FlowRegimes::Storage storage = FlowRegimes::storage(diagnostics.points());
    if (storage.seen)
        m_out << "Wellbore storage: unit slope until " << number(storage.endHours) << " h\n";
    else
        m_out << "Wellbore storage: no unit slope at the start\n";
    const FlowRegimes::Radial radial = FlowRegimes::radialFlow(diagnostics.points());
    // The tolerance is held as a fraction and shown as a percentage: 0.1 would read 10 %.
    const QString rule = QStringLiteral("(derivative flat within +-%1 % over at least %2 log cycle)")
                             .arg(FlowRegimes::FlatTolerance * 100)
                             .arg(FlowRegimes::MinimumCycles);
    if (radial.reached)
        m_out << "Radial flow: reached from " << number(radial.fromHours) << " h to " << number(radial.toHours)
              << " h, derivative " << number(shown(radial.level)) << " " << unit << " " << rule << "\n";
    else
        m_out << "Radial flow: not reached " << rule << "\n";
    if (!fit)
        return;
    const bool buildUp = period.kind == Period::Kind::BuildUp;
    const QString length = ReservoirInputs::lengthUnit(m_inputs.units);
    m_out << "Fit: " << (buildUp ? "Horner" : "MDH") << " line from " << number(m_fitFrom) << " h to "
          << number(m_fitTo) << " h over " << fit->points << " samples\n";
    m_out << "Slope: " << number(shown(fit->slope)) << " " << unit << " per log cycle\n";
    // The same field carries two meanings: for a build-up, the Horner line extended to infinite
    // shut-in time; for a draw-down, the line's pressure at one hour.
    m_out << (buildUp ? "p*: " : "p1h: ") << number(shown(fit->extrapolated)) << " " << unit << "\n";
    m_out << "Permeability: " << number(fit->permeability) << " md\n";
    m_out << "Skin: " << number(fit->skin) << "\n";
    // The time shown is that of the period's last point, not the end of the fit range.
    m_out << "Radius of investigation: " << number(fit->radiusOfInvestigation) << " " << length << " at "
          << number(diagnostics.points().last().dtHours) << " h\n";
}

void AnalyseCommand::printJson(const PeriodDiagnostics& diagnostics, const SemilogFit* fit)
{
    QJsonArray points;
    for (const int i : diagnostics.thinned(m_perCycle)) {
        const DiagnosticPoint& point = diagnostics.points().at(i);
        // Only the derivative goes through jsonNumber(), as the value that may be undefined at a
        // point; it then reads null where the text table has "-".
        points.append(QJsonObject{{QStringLiteral("dt_h"), point.dtHours},
                                  {QStringLiteral("dte_h"), point.dteHours},
                                  {QStringLiteral("p"), shown(point.pressure)},
                                  {QStringLiteral("dp"), shown(point.dp)},
                                  {QStringLiteral("derivative"), jsonNumber(shown(point.derivative))}});
    }
    const Period& period = diagnostics.period();
    QJsonObject result{
        {QStringLiteral("period"),
         QJsonObject{{QStringLiteral("kind"), kindName(period.kind)},
                     {QStringLiteral("start"), QString::fromLatin1(IsoTime::format(period.start))},
                     {QStringLiteral("end"), QString::fromLatin1(IsoTime::format(period.end))}}},
        {QStringLiteral("pressureUnit"), PressureUnit::name(m_unit)},
        {QStringLiteral("smoothing"), diagnostics.smoothing()},
        {QStringLiteral("startPressure"), shown(diagnostics.startPressure())},
        {QStringLiteral("points"), points},
    };
    const FlowRegimes::Radial radial = FlowRegimes::radialFlow(diagnostics.points());
    // The keys are there whether or not radial flow was reached; the bounds are null if not, since
    // a default QJsonValue is null. The tolerance stays a fraction here, unlike in the text.
    result.insert(QStringLiteral("radialFlow"),
                  QJsonObject{{QStringLiteral("reached"), radial.reached},
                              {QStringLiteral("from_h"), radial.reached ? QJsonValue(radial.fromHours) : QJsonValue()},
                              {QStringLiteral("to_h"), radial.reached ? QJsonValue(radial.toHours) : QJsonValue()},
                              {QStringLiteral("tolerance"), FlowRegimes::FlatTolerance}});
    const FlowRegimes::Storage storage = FlowRegimes::storage(diagnostics.points());
    result.insert(QStringLiteral("storage"),
                  QJsonObject{{QStringLiteral("unitSlope"), storage.seen},
                              {QStringLiteral("end_h"), storage.seen ? QJsonValue(storage.endHours) : QJsonValue()}});
    // Without a fit the "fit" key is left out altogether, rather than set to null.
    if (fit) {
        const bool buildUp = period.kind == Period::Kind::BuildUp;
        // Of pStar and p1h one is a number and the other null, by the kind of period, so a reader
        // can tell which line was fitted.
        result.insert(
            QStringLiteral("fit"),
            QJsonObject{{QStringLiteral("slope"), shown(fit->slope)},
                        {QStringLiteral("pStar"), buildUp ? QJsonValue(shown(fit->extrapolated)) : QJsonValue()},
                        {QStringLiteral("p1h"), buildUp ? QJsonValue() : QJsonValue(shown(fit->extrapolated))},
                        {QStringLiteral("permeability"), fit->permeability},
                        {QStringLiteral("skin"), fit->skin},
                        {QStringLiteral("radiusOfInvestigation"), fit->radiusOfInvestigation},
                        {QStringLiteral("lengthUnit"), ReservoirInputs::lengthUnit(m_inputs.units)}});
    }
    m_out << QJsonDocument(result).toJson(QJsonDocument::Compact) << "\n";
}
