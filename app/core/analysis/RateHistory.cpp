/*
 * Keeps a well's rates as steps in time and derives from them the terms that turn elapsed time
 * into equivalent time. The look-ups and the superposition stop at the first step that is too
 * late, so they need steps in increasing time; parse() checks that order, while add() leaves it to
 * its caller.
 */
#include "analysis/RateHistory.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double SecondsPerHour = 3600.0;

} // namespace

RateHistory RateHistory::singleFlow(double end, double hours, double rate)
{
    RateHistory history;
    history.add(end - hours * SecondsPerHour, rate);
    history.add(end, 0.0);
    return history;
}

bool RateHistory::parse(const QByteArray& text, const std::function<bool(const QString&, double*)>& timeOf,
                        RateHistory* history, QString* error)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\t ]+"));
    // Filled apart from the caller's history, which stays as it was when a line is refused.
    RateHistory result;
    const QList<QByteArray> lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = QString::fromUtf8(lines.at(n));
        const int comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(separators, Qt::SkipEmptyParts);
        double start = 0.0;
        // Exactly two fields are wanted, so a date and a time parted by a blank make three with
        // the rate and are refused.
        bool ok = fields.size() == 2 && timeOf(fields.at(0), &start);
        const double rate = ok ? fields.at(1).toDouble(&ok) : 0.0;
        if (!ok || !std::isfinite(rate)) {
            *error = tr("line %1: not a time and a rate: %2").arg(n + 1).arg(line);
            return false;
        }
        if (!result.m_steps.isEmpty() && start <= result.m_steps.last().start) {
            *error = tr("line %1: the time is not after the line before").arg(n + 1);
            return false;
        }
        result.add(start, rate);
    }
    if (result.m_steps.isEmpty()) {
        *error = tr("no rates in the file");
        return false;
    }
    *history = result;
    return true;
}

double RateHistory::rateAt(double time) const
{
    double rate = 0.0;
    for (const Step& step : m_steps) {
        if (step.start > time)
            break;
        rate = step.rate;
    }
    return rate;
}

double RateHistory::rateBefore(double time) const
{
    double rate = 0.0;
    for (const Step& step : m_steps) {
        // A step that starts exactly at time is left out here but counted by rateAt(); the
        // difference between the two is the change of rate at that moment.
        if (step.start >= time)
            break;
        rate = step.rate;
    }
    return rate;
}

double RateHistory::Superposition::lnEquivalent(double dtHours) const
{
    // dtHours must be above zero for a finite result. log1p keeps the small terms exact when tau
    // is much longer than dt.
    double result = std::log(dtHours);
    for (int i = 0; i < coefficients.size(); ++i)
        result += coefficients.at(i) * std::log1p(dtHours / tauHours.at(i));
    return result;
}

// Each earlier step adds its change of rate, divided by the change at start. For a flow of 100
// over 10 h and then a shut-in, the one coefficient is (100 - 0) / (0 - 100) = -1 with tau 10, so
// 10 h of shut-in give an equivalent time of 10 / (1 + 10/10) = 5 h.
bool RateHistory::superposition(double start, Superposition* result, QString* error) const
{
    const double after = rateAt(start);
    const double before = rateBefore(start);
    if (after == before) {
        *error = tr("the rate does not change where the period starts");
        return false;
    }
    Superposition s;
    double previous = 0.0;
    for (const Step& step : m_steps) {
        // Leaving out the step at start itself keeps tau above zero and its logarithm finite.
        if (step.start >= start)
            break;
        const double coefficient = (step.rate - previous) / (after - before);
        const double tau = (start - step.start) / SecondsPerHour;
        s.coefficients << coefficient;
        s.tauHours << tau;
        s.offset += coefficient * std::log(tau);
        previous = step.rate;
    }
    *result = s;
    return true;
}
