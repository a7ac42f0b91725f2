/*
 * Runs the steps of a period's analysis in order, each on the result of the one before: check the
 * request, build the rate history, compute the diagnostic points, find the flow regimes, then fit
 * a line. The first failure before the points are ready ends the run with error set and ok false.
 * Later trouble is reported separately, in fitError or inputsError, so the points can still be
 * shown.
 */
#include "analysis/PeriodAnalysis.h"

#include "analysis/PeriodTime.h"
#include "analysis/RateHistory.h"

#include <cmath>

namespace {

bool ratesOf(const PeriodAnalysis::Request& request, const IDataLog& log, RateHistory* rates, QString* error)
{
    if (request.ratesFromFile) {
        // Needs at least one sample, which run checks before calling. Times given in hours count
        // from this one.
        const double first = log.value(log.timeChannel(), 0);
        const TimeZoneChoice zone = request.zone;
        return RateHistory::parse(
            request.ratesText,
            [&zone, first](const QString& text, double* seconds) {
                return PeriodTime::parse(text, zone, first, seconds);
            },
            rates,
            error);
    }
    // Stands in for the calculation of the rates alone; the fit still gets the inputs as they were
    // given.
    const double rate = request.inputs.rate > 0.0 && std::isfinite(request.inputs.rate) ? request.inputs.rate : 1.0;
    // A draw-down is a single step at the period's start, so the production hours are not asked
    // for.
    if (request.period.kind == Period::Kind::DrawDown) {
        rates->add(request.period.start, rate);
        return true;
    }
    // The negated comparison also refuses a value that is not a number; infinity needs the second
    // test.
    if (!(request.productionHours > 0.0) || !std::isfinite(request.productionHours)) {
        *error = PeriodAnalysis::tr("the production hours must be above 0");
        return false;
    }
    *rates = RateHistory::singleFlow(request.period.start, request.productionHours, rate);
    return true;
}

} // namespace

PeriodAnalysis::Result PeriodAnalysis::run(const Request& request)
{
    Result result;
    result.inputs = request.inputs;
    if (!request.log || request.log->size() == 0) {
        result.error = tr("no log is shown");
        return result;
    }
    const IDataLog& log = *request.log;
    if (!(request.smoothing >= 0.0) || !std::isfinite(request.smoothing)) {
        result.error = tr("the smoothing L must be 0 or above");
        return result;
    }
    if (!(request.period.end > request.period.start)) {
        result.error = tr("the period must end after its start");
        return result;
    }
    RateHistory rates;
    if (!ratesOf(request, log, &rates, &result.error))
        return result;
    // A rates file overrides the kind requested: a rate of 0 at the start means the well was shut.
    // The kind has to be settled before compute, which takes the sign of the pressure change from
    // it.
    Period period = request.period;
    if (request.ratesFromFile)
        period.kind = rates.rateAt(period.start) == 0.0 ? Period::Kind::BuildUp : Period::Kind::DrawDown;
    if (!result.diagnostics.compute(log, period, rates, request.smoothing, &result.error))
        return result;
    // Set before the fit: the diagnostics are valid from here on even if no line follows, so a
    // caller has to look at fitted as well.
    result.ok = true;
    result.radial = FlowRegimes::radialFlow(result.diagnostics.points());
    result.storage = FlowRegimes::storage(result.diagnostics.points());
    result.drawn = result.diagnostics.thinned(request.drawnPerCycle);

    // A range given wins even when radial flow was found. With neither, the run ends here with ok
    // true and fitted false.
    if (request.fitRangeGiven) {
        result.fitFrom = request.fitFrom;
        result.fitTo = request.fitTo;
    } else if (result.radial.reached) {
        result.fitFrom = result.radial.fromHours;
        result.fitTo = result.radial.toHours;
        result.fitOverRadialFlow = true;
    } else {
        result.fitError = tr("no radial flow found: give the fit range");
        return result;
    }
    result.fitted = result.fit.fit(result.diagnostics, result.fitFrom, result.fitTo, request.inputs, &result.fitError);
    // A refused input does not undo the fit: fitted stays true and inputsError says why the
    // reservoir figures do not hold.
    const ReservoirInputs::Field bad = request.inputs.invalid();
    if (result.fitted && bad != ReservoirInputs::Field::None)
        result.inputsError = refusal(bad, request.inputs);
    return result;
}

QString PeriodAnalysis::fieldName(ReservoirInputs::Field field)
{
    switch (field) {
    case ReservoirInputs::Field::Rate:
        return tr("Rate");
    case ReservoirInputs::Field::FormationVolumeFactor:
        return tr("Formation volume factor");
    case ReservoirInputs::Field::Viscosity:
        return tr("Viscosity");
    case ReservoirInputs::Field::Thickness:
        return tr("Net thickness");
    case ReservoirInputs::Field::Porosity:
        return tr("Porosity");
    case ReservoirInputs::Field::Compressibility:
        return tr("Total compressibility");
    case ReservoirInputs::Field::WellRadius:
        return tr("Well radius");
    case ReservoirInputs::Field::None:
        // None has no name and falls through to the null string.
        break;
    }
    return QString();
}

QString PeriodAnalysis::refusal(ReservoirInputs::Field field, const ReservoirInputs& inputs)
{
    // A porosity of 1.2 is above 0, so the general wording would mislead; one of 0 or less still
    // gets that wording.
    if (field == ReservoirInputs::Field::Porosity && inputs.porosity >= 1.0)
        return tr("the porosity is a fraction below 1");
    return tr("%1 must be given, above 0").arg(fieldName(field));
}
