#pragma once

#include "framework/ProtocolTable.h"

// Everything that sets the Tuvo-K2 apart, on the wire and in its memory
// image, stated once: the constants its firmware's cyclogram block is
// built on, and the table the framework reads.
class TuvoK2Protocol
{
public:
    static constexpr int CycloBlockSize = 256;
    // A shorter cyclogram block read back from a gauge is taken for an
    // empty program.
    static constexpr int MinimumProgramBlock = 128;
    // A shorter cyclogram block in a data file gives every step an
    // averaging count of 1.
    static constexpr int MinimumAveragingBlock = 128;

    static const ProtocolTable& table();
};
