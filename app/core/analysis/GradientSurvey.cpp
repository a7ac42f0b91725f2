/*
 * Works out the gradients of a static survey and the fluid level they imply. compute() checks the
 * depths against the stops, puts both in depth order, takes the gradient of each segment and then
 * calls findLevel(), which tries each way to split the stops between two fitted lines.
 * noLevelReason() and pressureAt() read the results that compute() left, so it has to run first.
 */
#include "analysis/GradientSurvey.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Line
{
    double intercept = 0.0;
    double slope = 0.0;
    // The sum of squared pressure differences, not their mean, so that the residuals of two lines
    // can be added and compared between splits.
    double residual = 0.0;
};

// Pressure against depth over stops first to last (at least two, at
// different depths).
Line fit(const QVector<double>& depths, const QVector<SurveyStop>& stops, int first, int last)
{
    const int n = last - first + 1;
    double meanDepth = 0.0;
    double meanPressure = 0.0;
    for (int i = first; i <= last; ++i) {
        meanDepth += depths.at(i);
        meanPressure += stops.at(i).pressure;
    }
    meanDepth /= n;
    meanPressure /= n;
    // Least squares about the means. Equal depths throughout would make sxx zero and the slope
    // undefined, hence the need for different depths.
    double sxx = 0.0;
    double sxy = 0.0;
    for (int i = first; i <= last; ++i) {
        sxx += (depths.at(i) - meanDepth) * (depths.at(i) - meanDepth);
        sxy += (depths.at(i) - meanDepth) * (stops.at(i).pressure - meanPressure);
    }
    Line line;
    line.slope = sxy / sxx;
    line.intercept = meanPressure - line.slope * meanDepth;
    for (int i = first; i <= last; ++i) {
        const double off = stops.at(i).pressure - (line.intercept + line.slope * depths.at(i));
        line.residual += off * off;
    }
    return line;
}

} // namespace

// The object is reset first, so nothing of an earlier survey remains after a refusal. error is
// written without a null check and must point to a string.
bool GradientSurvey::compute(const QVector<SurveyStop>& stops, const QVector<double>& depths, QString* error)
{
    *this = GradientSurvey();
    m_stops = stops;
    // The counts first: when they differ, that is what the operator mends.
    if (stops.size() != depths.size()) {
        *error = tr("stops found: %1; depths given: %2").arg(stops.size()).arg(depths.size());
        return false;
    }
    // The direction test below reads the first two depths, so this check has to precede it.
    if (stops.size() < 2) {
        *error = tr("a survey needs at least two stops; %n found", nullptr, stops.size());
        return false;
    }
    // The first two depths set the direction for the whole survey. Equal ones count as inward and
    // are then refused by the loop.
    const bool outward = depths.at(1) < depths.at(0);
    for (int i = 0; i < depths.size(); ++i) {
        // Checked before the comparisons, which a NaN would fail with a message about the order
        // instead.
        if (!std::isfinite(depths.at(i))) {
            *error = tr("depth %1 is not a number").arg(i + 1);
            return false;
        }
        if (i == 0)
            continue;
        // Equal depths are refused as well, which keeps the segment heights and the sxx of fit()
        // above zero.
        if (outward && !(depths.at(i) < depths.at(i - 1))) {
            *error = tr("the depths of stops made on the way out must decrease from stop to stop: %1 m follows %2 m")
                         .arg(depths.at(i))
                         .arg(depths.at(i - 1));
            return false;
        }
        if (!outward && !(depths.at(i) > depths.at(i - 1))) {
            *error = tr("the depths must increase from stop to stop: %1 m follows %2 m")
                         .arg(depths.at(i))
                         .arg(depths.at(i - 1));
            return false;
        }
    }
    QVector<SurveyStop> byDepth = stops;
    QVector<double> ordered = depths;
    // Both lists are reversed together, so each stop keeps its depth.
    if (outward) {
        std::reverse(byDepth.begin(), byDepth.end());
        std::reverse(ordered.begin(), ordered.end());
    }
    // Pressure grows with depth in any fluid at rest: falling from the top
    // stop to the bottom one, the depths are paired with the stops the
    // wrong way round.
    if (!(byDepth.last().pressure > byDepth.first().pressure)) {
        *error =
            tr("the pressure falls from the shallowest depth given to the deepest: give the depths in the order "
               "the stops were made (top down for stops on the way in, bottom up for stops on the way out)");
        return false;
    }
    m_stops = byDepth;
    m_depths = ordered;
    // Two stops 100 m apart whose pressures differ by 900000 Pa give 9000 Pa/m. The heights are
    // positive because the depths now increase.
    for (int i = 0; i + 1 < m_stops.size(); ++i) {
        const double height = m_depths.at(i + 1) - m_depths.at(i);
        m_gradients << (m_stops.at(i + 1).pressure - m_stops.at(i).pressure) / height;
        m_temperatureGradients << (m_stops.at(i + 1).temperature - m_stops.at(i).temperature) / height;
    }
    // Needs the stops and depths in depth order, as stored just above.
    findLevel();
    return true;
}

void GradientSurvey::findLevel()
{
    m_above = NaN;
    m_below = NaN;
    const int n = m_stops.size();
    if (n < 4) {
        m_noLevel = NoLevel::TooFewStops;
        return;
    }
    Line best[2];
    double least = std::numeric_limits<double>::infinity();
    // split is the index of the first stop below, and both parts keep at least two stops: with
    // five stops it takes the values 2 and 3.
    for (int split = 2; split <= n - 2; ++split) {
        const Line above = fit(m_depths, m_stops, 0, split - 1);
        const Line below = fit(m_depths, m_stops, split, n - 1);
        // With a strict comparison the shallower split wins a tie.
        if (above.residual + below.residual < least) {
            least = above.residual + below.residual;
            best[0] = above;
            best[1] = below;
            m_split = split;
        }
    }
    m_above = best[0].slope;
    m_below = best[1].slope;
    // Written as a negation so that a NaN gradient ends here too. It also keeps the divisor below
    // away from zero.
    if (!(std::abs(m_above - m_below) > LevelMargin)) {
        m_noLevel = NoLevel::CloseGradients;
        return;
    }
    // Setting the two lines equal gives this depth. With 1000000 Pa + 1000 Pa/m above and -8000000
    // Pa + 10000 Pa/m below, it is -9000000 / -9000 = 1000 m, where both lines read 2000000 Pa.
    const double level = (best[1].intercept - best[0].intercept) / (m_above - m_below);
    if (!(level >= m_depths.at(m_split - 1) - LevelSlackMetres && level <= m_depths.at(m_split) + LevelSlackMetres)) {
        m_noLevel = NoLevel::OutsideTheSplit;
        // Kept for the text of noLevelReason(); fluidLevel() stays 0 in this case.
        m_meeting = level;
        return;
    }
    m_hasLevel = true;
    m_level = level;
    m_levelPressure = best[0].intercept + m_above * level;
}

QString GradientSurvey::noLevelReason(PressureUnit::Unit unit, const QString& unitName) const
{
    switch (m_noLevel) {
    case NoLevel::None:
        break;
    case NoLevel::TooFewStops:
        return tr("a fluid level needs at least four stops, two above it and two below");
    case NoLevel::CloseGradients:
        return tr("the gradients above and below differ by less than %1 %2/m")
            .arg(PressureUnit::convert(LevelMargin, PressureUnit::Pascal, unit), 0, 'g', 3)
            .arg(unitName.isEmpty() ? PressureUnit::name(unit) : unitName);
    // This reason is set only after a split was chosen, so m_split is at least 2 and both indexes
    // are valid.
    case NoLevel::OutsideTheSplit:
        return tr("the lines above and below meet at %1 m, not between the deepest stop fitted above (%2 m) and "
                  "the shallowest fitted below (%3 m)")
            .arg(m_meeting, 0, 'f', 1)
            .arg(m_depths.at(m_split - 1))
            .arg(m_depths.at(m_split));
    }
    return QString();
}

double GradientSurvey::pressureAt(double depth) const
{
    // There are no gradients until compute() has succeeded.
    if (m_gradients.isEmpty())
        return NaN;
    // The walk stops at the last segment, and a depth above the first stop stays in segment 0;
    // both ends are thus extended in a straight line. With stops at 0, 1000 and 2000 m, depths of
    // 1500 and 2500 m both use segment 1.
    int segment = 0;
    while (segment + 1 < m_gradients.size() && depth > m_depths.at(segment + 1))
        ++segment;
    return m_stops.at(segment).pressure + m_gradients.at(segment) * (depth - m_depths.at(segment));
}
