#pragma once

#include "model/Cyclogramma.h"
#include "framework/TuvoVersion.h"

#include <QByteArray>

// Tuvo-K2 firmware: its cyclogram block and the constants of its memory image.
class Version_6 final : public TuvoVersion
{
public:
    static constexpr int MaxCycloSteps = 16;
    static constexpr int CycloBlockSize = 256;
    static constexpr int MinimumCycloBlock = 128;
    static constexpr quint32 MemoryPages = 65024;
    static constexpr qint32 FileType = 2;

    Version_6();

    // Page times count from 01.01.2009 00:00:00 local time; this is that
    // moment in seconds since 1970-01-01 UTC, fixed at the first call.
    static qint64 timeBase();

    // A block shorter than MinimumCycloBlock gives an empty cyclogram; the
    // program ends at an erased record.
    static void cyclo_parsing(Cyclogramma& cyclogram, const QByteArray& bytes);
    // Packs at most MaxCycloSteps steps; further steps are left out and logged.
    static QByteArray cyclo_packing(const Cyclogramma& cyclogram);
    static int flash_usage(const Cyclogramma& cyclogram);
    static double power_usage(const Cyclogramma& cyclogram);
};
