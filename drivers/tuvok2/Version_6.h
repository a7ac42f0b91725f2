#pragma once

#include "framework/TuvoFirmware.h"
#include "model/Cyclogramma.h"
#include "tuvok2/TuvoK2Protocol.h"

#include <QByteArray>

// Tuvo-K2 firmware: how its cyclogram block encodes a program (a
// continuous step keeps its interval as the averaging count), over the
// Tuvo-K2's table.
class Version_6 final : public TuvoFirmware<TuvoK2Protocol>
{
public:
    // A block shorter than MinimumProgramBlock gives an empty cyclogram; the
    // program ends at an erased record.
    static void cyclo_parsing(Cyclogramma& cyclogram, const QByteArray& bytes);
    // Packs at most maxCycloSteps() steps; further steps are left out and logged.
    static QByteArray cyclo_packing(const Cyclogramma& cyclogram);
};
