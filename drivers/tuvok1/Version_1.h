#pragma once

#include "framework/TuvoFirmware.h"
#include "model/Cyclogramma.h"
#include "tuvok1/TuvoK1Protocol.h"

#include <QByteArray>

// Tuvo-K1 firmware: how its cyclogram block encodes a program (a mode per
// step), over the Tuvo-K1's table.
class Version_1 final : public TuvoFirmware<TuvoK1Protocol>
{
public:
    // A block shorter than MinimumProgramBlock gives an empty cyclogram; the
    // program ends at an erased record or one with averaging count 0.
    static void cyclo_parsing(Cyclogramma& cyclogram, const QByteArray& bytes);
    // Packs at most maxCycloSteps() steps; further steps are left out and logged.
    static QByteArray cyclo_packing(const Cyclogramma& cyclogram);
};
