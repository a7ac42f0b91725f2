#pragma once

#include "IDataLog.h"

// One channel of a log read sample by sample. A DataLog's values are read
// straight from its vector, without a virtual call per sample; any other
// log (or a channel shorter than the log) goes through IDataLog::value.
class LogColumn
{
public:
    LogColumn(const IDataLog& log, int key);

    double at(int index) const;

private:
    const IDataLog* m_log;
    int m_key;
    const double* m_values = nullptr;
};

inline double LogColumn::at(int index) const
{
    return m_values ? m_values[index] : m_log->value(m_key, index);
}
