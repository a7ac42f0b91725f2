#pragma once

#include "framework/TuvoDevice.h"

// A Tuvo-K1 gauge on its serial port: the device with the Tuvo-K1's table
// (little-endian commands, 1024-byte memory blocks, a clock in seconds
// since 1970).
class TuvoK1 : public TuvoDevice
{
    Q_OBJECT
public:
    explicit TuvoK1(QObject* parent = nullptr);

    static const ProtocolTable& protocol();
};
