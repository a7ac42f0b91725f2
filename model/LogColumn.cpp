/*
 * Chooses once, on construction, between direct and virtual access, then copies values out through
 * withReader().
 */
#include "model/LogColumn.h"

#include "model/DataLog.h"

// Keeps pointers and no copy, so the log must outlive the column.
LogColumn::LogColumn(const IDataLog& log, int channel)
    : m_log(&log)
    , m_channel(channel)
{
    if (const auto* dataLog = dynamic_cast<const DataLog*>(&log)) {
        const LogChannel* column = dataLog->channel(channel);
        // A column shorter than the log is read through the interface instead, since a valid log
        // index could lie past its end.
        if (column && column->values.size() >= log.size())
            m_values = &column->values;
    }
}

void LogColumn::read(int first, int count, double* out) const
{
    withReader([first, count, out](const auto& value) {
        for (int i = 0; i < count; ++i)
            out[i] = value(first + i);
    });
}

void LogColumn::read(const int* indices, int count, double* out) const
{
    withReader([indices, count, out](const auto& value) {
        for (int i = 0; i < count; ++i)
            out[i] = value(indices[i]);
    });
}
