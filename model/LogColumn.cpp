#include "model/LogColumn.h"

#include "model/DataLog.h"

LogColumn::LogColumn(const IDataLog& log, int channel)
    : m_log(&log)
    , m_channel(channel)
{
    if (const auto* dataLog = dynamic_cast<const DataLog*>(&log)) {
        const LogChannel* column = dataLog->channel(channel);
        if (column && column->values.size() >= log.size())
            m_values = &column->values;
    }
}
