#include "model/LogColumn.h"

#include "model/DataLog.h"

LogColumn::LogColumn(const IDataLog& log, int channel)
    : m_log(&log)
    , m_channel(channel)
{
    if (const auto* dataLog = dynamic_cast<const DataLog*>(&log)) {
        const LogChannel* column = dataLog->channel(channel);
        if (column && column->values.size() >= log.size()) {
            m_data = column->values.constData();
            switch (column->values.type()) {
            case ChannelValues::Type::Double:
                m_source = Source::Double;
                break;
            case ChannelValues::Type::UInt32:
                m_source = Source::UInt32;
                break;
            case ChannelValues::Type::UInt16:
                m_source = Source::UInt16;
                break;
            case ChannelValues::Type::UInt8:
                m_source = Source::UInt8;
                break;
            }
        }
    }
}
