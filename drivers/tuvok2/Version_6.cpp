/*
 * Translates between a cyclogram and the Tuvo-K2's block, whose records start at offset 0. No mode
 * is used: interval 0 means off, and an averaging count of 2 or more means continuous.
 */
#include "tuvok2/Version_6.h"

#include "framework/CycloParams.h"
#include "framework/CycloRecord.h"

void Version_6::cyclo_parsing(Cyclogramma& cyclogram, const QByteArray& bytes)
{
    cyclogram.clear();
    if (bytes.size() < MinimumProgramBlock)
        return;
    for (int slot = 0; slot < CycloRecord::SlotCount; ++slot) {
        const CycloRecord record = CycloRecord::read(bytes.constData() + slot * CycloRecord::Size);
        if (record.isErased())
            break;
        // The gauge keeps a continuous step's interval as its averaging count.
        const bool continuous = record.averaging >= 2;
        // Averaging 10 with interval 1 reads as continuous every 10 s, averaging 1 with interval 5
        // as a plain step every 5 s. An off step gets interval 1.
        if (record.interval == 0)
            cyclogram.append(CycloParams::makeStep(record.duration, 0, 1, continuous));
        else
            cyclogram.append(
                CycloParams::makeStep(record.duration, 1, continuous ? record.averaging : record.interval, continuous));
    }
}

QByteArray Version_6::cyclo_packing(const Cyclogramma& cyclogram)
{
    QByteArray block(CycloBlockSize, char(0xFF));
    const int steps = stepsThatFit(cyclogram, Q_FUNC_INFO);
    for (int i = 0; i < steps; ++i) {
        const CycloStep& step = cyclogram.at(i);
        const bool on = CycloParams::value(step, ParamOnOff) != 0;
        const int interval = CycloParams::value(step, ParamInterval);
        CycloRecord record;
        record.duration = step.interval.value();
        if (CycloParams::value(step, ParamContinuous) != 0) {
            record.averaging = CycloRecord::continuousAveraging(interval);
            // Here the field only tells on from off; the step's interval survives in the averaging
            // count alone.
            record.interval = on ? 1 : 0;
        } else {
            record.averaging = 1;
            // Since 0 reads back as off, an on step needs an interval of at least 1, the table's
            // minimum.
            record.interval = on ? quint16(interval) : 0;
        }
        record.write(block.data() + i * CycloRecord::Size);
    }
    return block;
}
