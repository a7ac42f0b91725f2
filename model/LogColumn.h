#pragma once

#include "model/ChannelValues.h"
#include "model/IDataLog.h"

// One channel of a log read in place. A DataLog hands out its values
// directly, in the type they are stored in, so the hot loops over millions
// of samples make no virtual call; any other IDataLog is read through the
// interface.
class LogColumn
{
    // An index's value in samples stored as T.
    template <typename T> struct Typed
    {
        const T* data;
        double operator()(int index) const { return double(data[index]); }
    };

public:
    LogColumn(const IDataLog& log, int channel);

    double at(int index) const
    {
        switch (m_source) {
        case Source::Double:
            return static_cast<const double*>(m_data)[index];
        case Source::UInt32:
            return static_cast<const quint32*>(m_data)[index];
        case Source::UInt16:
            return static_cast<const quint16*>(m_data)[index];
        case Source::UInt8:
            return static_cast<const quint8*>(m_data)[index];
        case Source::Interface:
            break;
        }
        return m_log->value(m_channel, index);
    }

    // Calls use(read) with a reader of an index to its value made for the
    // stored type, so that a loop inlined in use reads it without a switch
    // per sample; returns what use returns.
    template <typename Use> decltype(auto) withReader(const Use& use) const
    {
        switch (m_source) {
        case Source::Double:
            return use(Typed<double>{static_cast<const double*>(m_data)});
        case Source::UInt32:
            return use(Typed<quint32>{static_cast<const quint32*>(m_data)});
        case Source::UInt16:
            return use(Typed<quint16>{static_cast<const quint16*>(m_data)});
        case Source::UInt8:
            return use(Typed<quint8>{static_cast<const quint8*>(m_data)});
        case Source::Interface:
            break;
        }
        return use([this](int index) { return m_log->value(m_channel, index); });
    }

private:
    enum class Source : quint8 { Double, UInt32, UInt16, UInt8, Interface };

    const IDataLog* m_log;
    int m_channel;
    const void* m_data = nullptr;
    Source m_source = Source::Interface;
};
