#pragma once

#include <QtGlobal>

// Turns a gauge's averaged pressure count (the length of a period count of
// the sensor's oscillation, in clock ticks) into the sensor frequency the
// pressure polynomial expects. The drivers and the CSV import's coefficient
// files both convert this way.
class PressureFrequency
{
public:
    PressureFrequency(quint64 periodCount, quint64 prescaler, quint64 clockHz, quint64 offsetHz);

    // 0 for a count of 0, which the gauge stores when it had no signal.
    double frequency(double count) const { return count == 0.0 ? 0.0 : m_ticksHz / count - m_offsetHz; }

private:
    double m_ticksHz;
    double m_offsetHz;
};
