#include "model/PressureFrequency.h"

PressureFrequency::PressureFrequency(quint64 periodCount, quint64 prescaler, quint64 clockHz, quint64 offsetHz)
    // In doubles: a coefficient file may give factors whose product does
    // not fit in 64 bits.
    : m_ticksHz(double(periodCount) * double(clockHz) * double(prescaler))
    , m_offsetHz(double(offsetHz))
{
}
