#pragma once

#include <QElapsedTimer>

// The gauge's real-time clock in its own time base. It runs at the
// simulated rate while the gauge records (--time-scale) and at one second
// per second otherwise; a rate change can be placed at a past instant so
// that a program that ended between two requests slows the clock where it
// ended, not where we noticed.
class GaugeClock
{
public:
    explicit GaugeClock(qint64 startSecond);

    qint64 now() const;
    void set(qint64 second);
    void setRate(double rate);
    void setRateFrom(qint64 second, double rate);

private:
    double realSeconds() const;
    double exactNow() const;

    QElapsedTimer m_real;
    double m_anchorReal = 0; // real seconds since m_real started
    double m_anchorGauge = 0;
    double m_rate = 1.0;
};
