#pragma once

#include "framework/ProtocolTable.h"

// Everything that sets the Tuvo-K1 apart, on the wire and in its memory
// image, stated once: the constants its firmware's cyclogram block is
// built on, and the table the framework reads.
class TuvoK1Protocol
{
public:
    static constexpr int MaxCycloSteps = 16;
    static constexpr int CycloBlockSize = 1024;
    // A shorter cyclogram block is taken for an empty program.
    static constexpr int MinimumCycloBlock = 656;
    // Offset of the first step record in the cyclogram block.
    static constexpr int CycloRecordOffset = 16;

    static const ProtocolTable& table();
};
