#pragma once

// What must hold for any descriptor block a gauge of either model sends:
// Gauge is TuvoK1_V1 or TuvoK2_V6.

#include "fuzz/FuzzSupport.h"
#include "model/Descriptor.h"

template <class Gauge> int checkDescriptorBlock(const uint8_t* data, size_t size)
{
    using FuzzSupport::require;
    static Gauge gauge;
    const QByteArray block = FuzzSupport::bytes(data, size);
    const Descriptor parsed = gauge.parseDescriptor(block);
    require(parsed.name.size() <= 32, "name longer than its field");
    require(parsed.uid.size() <= 24, "uid longer than its field");
    if (gauge.isNeeded(block))
        require(gauge.descriptor().name == parsed.name, "accepted descriptor not kept");
    return 0;
}
