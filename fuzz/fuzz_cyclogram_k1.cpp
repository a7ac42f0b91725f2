// Cyclogram blocks read back from a gauge, and the packing of whatever
// they decode to.

#include "FuzzSupport.h"
#include "Version_1.h"

#include <cmath>

using FuzzSupport::require;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray block = FuzzSupport::bytes(data, size);
    Cyclogramma parsed;
    Version_1::cyclo_parsing(parsed, block);
    require(parsed.size() <= Version_1::MaxCycloSteps, "more steps than slots");
    require(block.size() >= Version_1::MinimumCycloBlock || parsed.isEmpty(), "short block decoded");

    const double charge = Version_1::power_usage(parsed);
    require(std::isfinite(charge) && charge >= 0.0, "battery estimate");
    require(Version_1::flash_usage(parsed) >= 0, "memory estimate");

    // One round through packing settles what the gauge may not give back
    // unchanged (unknown modes, capped averaging counts); after that the
    // round trip must hold.
    const QByteArray packed = Version_1::cyclo_packing(parsed);
    require(packed.size() == Version_1::CycloBlockSize, "packed block size");
    Cyclogramma settled;
    Version_1::cyclo_parsing(settled, packed);
    require(settled.size() == parsed.size(), "packing lost steps");
    Cyclogramma again;
    const QByteArray repacked = Version_1::cyclo_packing(settled);
    Version_1::cyclo_parsing(again, repacked);
    require(again.isEqual(settled), "round trip changed the program");
    require(Version_1::cyclo_packing(again) == repacked, "round trip changed the block");
    return 0;
}
