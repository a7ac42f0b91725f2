/*
 * Chooses the way of reading once, at construction. The log must outlive the column, and its
 * values must not be reallocated meanwhile.
 */
#include "LogColumn.h"

#include "DataLog.h"

LogColumn::LogColumn(const IDataLog& log, int key)
    : m_log(&log)
    , m_key(key)
{
    if (const auto* dataLog = dynamic_cast<const DataLog*>(&log)) {
        const LogChannel* channel = dataLog->channel(key);
        if (channel && channel->values.size() >= log.size())
            m_values = channel->values.constData();
    }
}
