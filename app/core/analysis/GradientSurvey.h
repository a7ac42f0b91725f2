#pragma once

#include "analysis/PressureUnit.h"
#include "analysis/SurveyStop.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// The gradients of a static survey: each stop's true vertical depth
// (metres, increasing down the well) beside the pressure and temperature
// it settled at. The depths are given in the order the stops were made:
// increasing for stops made on the way in, decreasing for stops made on the
// way out; either way the survey holds the stops in depth order. Between
// consecutive stops the pressure gradient (pascals per metre) and the
// temperature gradient (degrees Celsius per metre).
//
// Where one fluid sits on another the pressure gradient changes. The
// stops are split into those above and those below (at least two each) and
// a straight line of pressure against depth is fitted to each part; the
// split with the least sum of squared residuals wins, and the fluid level
// is the depth where its two lines meet. It is given only when the two
// lines' gradients differ by more than LevelMargin and they meet between
// the deepest stop fitted above and the shallowest fitted below (a level
// among the stops of one line contradicts the split that drew it);
// otherwise noLevelReason() says why there is none.
class GradientSurvey
{
    Q_DECLARE_TR_FUNCTIONS(GradientSurvey)

public:
    // 0.5 kPa/m: gas, oil and water differ by 1.5 kPa/m and more, while the
    // gradient between two stops a hundred metres apart is known to about
    // 0.01 kPa/m.
    static constexpr double LevelMargin = 500.0;
    // A level this close outside the stops that bracket it is where they
    // are: 1 mm is below what a wire-line counter reads, and above what
    // rounding leaves of two lines meeting at a stop.
    static constexpr double LevelSlackMetres = 0.001;

    // False with the reason when the stops cannot be matched to the depths:
    // not one depth for each stop, fewer than two stops, depths that do not
    // go one way, or pressures that fall with depth as the depths pair them
    // (stops made on the way out with the depths given top down). stops()
    // keeps what was given when refused.
    bool compute(const QVector<SurveyStop>& stops, const QVector<double>& depths, QString* error);

    // In depth order, shallowest first.
    const QVector<SurveyStop>& stops() const { return m_stops; }
    const QVector<double>& depths() const { return m_depths; }
    // One fewer than the stops: from stop i to stop i + 1.
    const QVector<double>& gradients() const { return m_gradients; }
    // Not a number where the stops have no temperature.
    const QVector<double>& temperatureGradients() const { return m_temperatureGradients; }

    bool hasFluidLevel() const { return m_hasLevel; }
    double fluidLevel() const { return m_level; }
    // The pressure where the two fitted lines meet.
    double levelPressure() const { return m_levelPressure; }
    // The fitted gradients above and below the best split; not a number
    // when there are fewer than four stops.
    double gradientAbove() const { return m_above; }
    double gradientBelow() const { return m_below; }
    // The first stop below the best split; 0 when there is none.
    int split() const { return m_split; }
    // Empty when there is a fluid level; pressures in unit, named unitName
    // (the unit's own name when empty).
    QString noLevelReason(PressureUnit::Unit unit, const QString& unitName = QString()) const;

    // The pressure at depth by the gradient of the segment holding it, or
    // of the nearest end segment extended.
    double pressureAt(double depth) const;

private:
    enum class NoLevel { None, TooFewStops, CloseGradients, OutsideTheSplit };

    void findLevel();

    QVector<SurveyStop> m_stops;
    QVector<double> m_depths;
    QVector<double> m_gradients;
    QVector<double> m_temperatureGradients;
    bool m_hasLevel = false;
    double m_level = 0.0;
    double m_levelPressure = 0.0;
    double m_above = 0.0;
    double m_below = 0.0;
    int m_split = 0;
    NoLevel m_noLevel = NoLevel::None;
    // Where the lines meet when that is not between the stops of the split.
    double m_meeting = 0.0;
};
