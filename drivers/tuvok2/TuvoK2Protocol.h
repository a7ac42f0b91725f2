#pragma once

#include "framework/ProtocolTable.h"

// Everything that sets the Tuvo-K2 apart, on the wire and in its memory
// image, stated once: the constants its firmware's cyclogram block is
// built on, and the table the framework reads.
class TuvoK2Protocol
{
public:
    static constexpr int MaxCycloSteps = 16;
    static constexpr int CycloBlockSize = 256;
    // A shorter cyclogram block is taken for an empty program.
    static constexpr int MinimumCycloBlock = 128;

    static const ProtocolTable& table();
};
