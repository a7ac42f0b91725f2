#pragma once

#include "framework/TuvoDevice.h"

// A Tuvo-K2 gauge on its serial port: the device with the Tuvo-K2's table
// (big-endian commands, one page per memory request, a clock counted from
// 2009-01-01 local time).
class TuvoK2 : public TuvoDevice
{
    Q_OBJECT
public:
    explicit TuvoK2(QObject* parent = nullptr);

    static const ProtocolTable& protocol();
    // Seconds since 1970-01-01 UTC of the gauge clock's zero.
    static qint64 clockBase() { return protocol().clockBase(); }
};
