#pragma once

#include <QCoreApplication>
#include <QString>

#include <limits>

class LogSeries;

// When a gauge's temperature has settled: the time from which the rate of
// change |dT/dt| stays below a threshold until the end of a window. A
// pressure sensor reads true only once its temperature is steady, so a
// comparison of two gauges means little before both have settled.
//
// The rate is not taken from one sample to the next. Gauges quantise
// temperature in steps of about 0.001 to 0.01 degC at 1 s, so neighbouring
// samples differ by a whole step or by nothing: a steady gauge would show
// 0.6 degC/min at every step. The rate at a sample is the least-squares
// slope of the temperatures within SlopeSeconds centred on it (clipped at
// the window's ends, where at least half of it must hold samples). One
// step of 0.01 degC inside five minutes moves that slope by at most
// 1.5 x 0.01 / 5 = 0.003 degC/min, below the default threshold, while a
// real drift of that threshold still shows within a few minutes. Where a
// gauge samples less often, the span widens to hold SlopeIntervals of its
// typical (median) interval, so that a slope always rests on several
// samples.
class TemperatureStabilisation
{
    Q_DECLARE_TR_FUNCTIONS(TemperatureStabilisation)

public:
    // degC per minute: the usual criterion for a gauge at rest in the well;
    // the operator may set another.
    static constexpr double DefaultRate = 0.01;
    static constexpr double SlopeSeconds = 300.0;
    static constexpr int SlopeIntervals = 4;

    enum class State {
        // The log has no temperature channel.
        NoTemperature,
        // Too few temperature samples in the window for a slope.
        TooFewSamples,
        // Below the threshold from time() to the end of the window.
        Settled,
        // Still changing faster than the threshold at the window's end.
        Unsettled,
    };

    // The series' temperature between from and to (seconds since 1970 UTC,
    // in the series' times) against ratePerMinute (degC per minute, above 0).
    static TemperatureStabilisation find(const LogSeries& series, double from, double to, double ratePerMinute);

    State state() const { return m_state; }
    // When Settled: the first sample from which the rate stays below the
    // threshold; not a number otherwise.
    double time() const { return m_time; }
    // The rate (degC per minute) at the last sample where it was at or above
    // the threshold; 0 when it never was.
    double lastRate() const { return m_lastRate; }
    // The span the slopes were taken over, in seconds.
    double slopeSeconds() const { return m_slopeSeconds; }
    double threshold() const { return m_threshold; }

    // The outcome in a few words: timeText (the settled time as the caller
    // shows times) in "from %1", or why there is none.
    QString text(const QString& timeText) const;

private:
    State m_state = State::NoTemperature;
    double m_time = std::numeric_limits<double>::quiet_NaN();
    double m_lastRate = 0.0;
    double m_slopeSeconds = SlopeSeconds;
    double m_threshold = DefaultRate;
};
