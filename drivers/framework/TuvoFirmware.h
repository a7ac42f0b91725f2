#pragma once

#include "framework/CycloEstimate.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoVersion.h"
#include "model/Cyclogramma.h"
#include "model/DiagLog.h"

// One firmware generation of a model: the memory image decoder with the
// model's constants, and the cyclogram facts and estimates, all read from
// the model's table class (Model::table() and its block constants). The
// subclass adds only how its firmware encodes a cyclogram block.
template <class Model> class TuvoFirmware : public TuvoVersion
{
public:
    static constexpr int CycloBlockSize = Model::CycloBlockSize;
    static constexpr int MinimumProgramBlock = Model::MinimumProgramBlock;

    static int maxCycloSteps() { return Model::table().program.maxSteps; }

    static int flash_usage(const Cyclogramma& cyclogram)
    {
        return CycloEstimate::flashUsage(cyclogram, Model::table().memoryPages());
    }

    static double power_usage(const Cyclogramma& cyclogram)
    {
        const ProtocolTable& table = Model::table();
        return CycloEstimate::powerUsage(cyclogram, table.idleMilliamps, table.measureMilliamps);
    }

protected:
    TuvoFirmware()
        : TuvoVersion(Model::table().image)
    {
    }

    // How many steps of the program a block takes; the packer whose
    // signature is given logs the steps left out.
    static int stepsThatFit(const Cyclogramma& cyclogram, const char* packer)
    {
        const int fit = maxCycloSteps();
        if (cyclogram.size() > fit)
            DiagLog::timed(packer) << "only the first" << fit << "of" << cyclogram.size() << "steps fit";
        return qMin(cyclogram.size(), fit);
    }
};
