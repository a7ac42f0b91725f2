#pragma once

#include "framework/ProtocolTable.h"

// Everything that sets the Tuvo-K1 apart, on the wire and in its memory
// image, stated once: the constants its firmware's cyclogram block is
// built on, and the table the framework reads.
class TuvoK1Protocol
{
public:
    static constexpr int CycloBlockSize = 1024;
    // A shorter cyclogram block read back from a gauge is taken for an
    // empty program.
    static constexpr int MinimumProgramBlock = 656;
    // A shorter cyclogram block in a data file gives every step an
    // averaging count of 1.
    static constexpr int MinimumAveragingBlock = 256;
    // Offset of the first step record in the cyclogram block.
    static constexpr int CycloRecordOffset = 16;

    static const ProtocolTable& table();
};
