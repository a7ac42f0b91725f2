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

    double at(int index) const { return m_values ? m_values->at(index) : m_log->value(m_channel, index); }

    // The values of count indices from first, or of the count indices
    // listed, into out: one loop over the stored type for all of them.
    void read(int first, int count, double* out) const;
    void read(const int* indices, int count, double* out) const;

    // Calls use(read) with a reader of an index to its value made for the
    // stored type, so that a loop inlined in use reads it without a switch
    // per sample; returns what use returns.
    template <typename Use> decltype(auto) withReader(const Use& use) const
    {
        if (m_values) {
            switch (m_values->type()) {
            case ChannelValues::Type::Double:
                return use(Typed<double>{m_values->constData<double>()});
            case ChannelValues::Type::UInt32:
                return use(Typed<quint32>{m_values->constData<quint32>()});
            case ChannelValues::Type::UInt16:
                return use(Typed<quint16>{m_values->constData<quint16>()});
            case ChannelValues::Type::UInt8:
                return use(Typed<quint8>{m_values->constData<quint8>()});
            }
        }
        return use([this](int index) { return m_log->value(m_channel, index); });
    }

private:
    const IDataLog* m_log;
    int m_channel;
    // The channel's own values, when read in place.
    const ChannelValues* m_values = nullptr;
};
