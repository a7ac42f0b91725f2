#pragma once

#include "model/Cyclogramma.h"
#include "framework/TuvoVersion.h"

#include <QByteArray>

// Tuvo-K1 firmware: its cyclogram block and the constants of its memory image.
class Version_1 final : public TuvoVersion
{
public:
    static constexpr int MaxCycloSteps = 16;
    static constexpr int CycloBlockSize = 1024;
    static constexpr int MinimumCycloBlock = 656;
    static constexpr quint32 MemoryPages = 262140;
    static constexpr qint32 FileType = 3;

    Version_1();

    // A block shorter than MinimumCycloBlock gives an empty cyclogram; the
    // program ends at an erased record or one with averaging count 0.
    static void cyclo_parsing(Cyclogramma& cyclogram, const QByteArray& bytes);
    // Packs at most MaxCycloSteps steps; further steps are left out and logged.
    static QByteArray cyclo_packing(const Cyclogramma& cyclogram);
    static int flash_usage(const Cyclogramma& cyclogram);
    static double power_usage(const Cyclogramma& cyclogram);
};
