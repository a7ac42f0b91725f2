#pragma once

// What must hold for any cyclogram block a gauge of either model gives back:
// Version is Version_1 or Version_6.

#include "fuzz/FuzzSupport.h"
#include "model/Cyclogramma.h"

#include <cmath>

template <class Version> int checkCyclogramBlock(const uint8_t* data, size_t size)
{
    using FuzzSupport::require;
    const QByteArray block = FuzzSupport::bytes(data, size);
    Cyclogramma parsed;
    Version::cyclo_parsing(parsed, block);
    require(parsed.size() <= Version::maxCycloSteps(), "more steps than slots");
    require(block.size() >= Version::MinimumProgramBlock || parsed.isEmpty(), "short block decoded");

    const double charge = Version::power_usage(parsed);
    require(std::isfinite(charge) && charge >= 0.0, "battery estimate");
    require(Version::flash_usage(parsed) >= 0, "memory estimate");

    // One round through packing settles what the gauge may not give back
    // unchanged (unknown modes, capped averaging counts); after that the
    // round trip must hold.
    const QByteArray packed = Version::cyclo_packing(parsed);
    require(packed.size() == Version::CycloBlockSize, "packed block size");
    Cyclogramma settled;
    Version::cyclo_parsing(settled, packed);
    require(settled.size() == parsed.size(), "packing lost steps");
    Cyclogramma again;
    const QByteArray repacked = Version::cyclo_packing(settled);
    Version::cyclo_parsing(again, repacked);
    require(again.isEqual(settled), "round trip changed the program");
    require(Version::cyclo_packing(again) == repacked, "round trip changed the block");
    return 0;
}
