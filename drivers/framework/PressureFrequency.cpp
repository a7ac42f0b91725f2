/*
 * Multiplies three integers in 64 bits before converting to double.
 */
#include "framework/PressureFrequency.h"

PressureFrequency::PressureFrequency(quint64 periodCount, quint64 prescaler, quint64 clockHz, quint64 offsetHz)
    : m_ticksHz(double(periodCount * prescaler * clockHz))
    , m_offsetHz(double(offsetHz))
{
}
