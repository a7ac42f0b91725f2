// Descriptor blocks a gauge sends when it is identified: parsed, and
// checked against what the driver serves.

#include "FuzzSupport.h"
#include "TuvoK1_V1.h"

#include <QCoreApplication>

using FuzzSupport::require;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TuvoK1_V1 gauge;
    const QByteArray block = FuzzSupport::bytes(data, size);
    const Descriptor parsed = gauge.parseDescriptor(block);
    require(parsed.name.size() <= 32, "name longer than its field");
    require(parsed.uid.size() <= 24, "uid longer than its field");
    if (gauge.isNeeded(block))
        require(gauge.descriptor().name == parsed.name, "accepted descriptor not kept");
    return 0;
}
