#pragma once

#include "model/IDataLog.h"

// One channel of a log read in place. A DataLog hands out its values
// directly, so the hot loops over millions of samples make no virtual call;
// any other IDataLog is read through the interface.
class LogColumn
{
public:
    LogColumn(const IDataLog& log, int channel);

    double at(int index) const { return m_values ? m_values[index] : m_log->value(m_channel, index); }

    // Null when the log is read through the interface.
    const double* values() const { return m_values; }

private:
    const IDataLog* m_log;
    int m_channel;
    const double* m_values = nullptr;
};
