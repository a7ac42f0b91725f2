/*
 * Maps elapsed real time to gauge seconds along a straight line: an anchor pairs one real instant
 * with one gauge reading, and the rate scales what has passed since.
 */
#include "sim/GaugeClock.h"

#include <cmath>

GaugeClock::GaugeClock(qint64 startSecond)
    : m_anchorGauge(double(startSecond))
{
    m_real.start();
}

double GaugeClock::realSeconds() const
{
    return double(m_real.nsecsElapsed()) / 1e9;
}

double GaugeClock::exactNow() const
{
    return m_anchorGauge + (realSeconds() - m_anchorReal) * m_rate;
}

qint64 GaugeClock::now() const
{
    return qint64(std::floor(exactNow()));
}

void GaugeClock::set(qint64 second)
{
    m_anchorReal = realSeconds();
    m_anchorGauge = double(second);
}

void GaugeClock::setRate(double rate)
{
    // Read before the real anchor moves, because exactNow() still needs the old one.
    m_anchorGauge = exactNow();
    m_anchorReal = realSeconds();
    m_rate = rate;
}

void GaugeClock::setRateFrom(qint64 second, double rate)
{
    // Solves the old line for the real instant that read second: anchor 100 at real 10, rate 60
    // and second 400 give real 15.
    const double realThen = m_anchorReal + (double(second) - m_anchorGauge) / m_rate;
    m_anchorReal = realThen;
    m_anchorGauge = double(second);
    m_rate = rate;
}
