/*
 * Translates between a cyclogram and the gauge's 1024-byte block, one record per step. Parsing
 * goes by the record's mode, and packing writes that mode back, leaving unused slots erased so
 * that a later parse stops after the last step.
 */
#include "tuvok1/Version_1.h"

#include "framework/CycloParams.h"
#include "framework/CycloRecord.h"
#include "model/DiagLog.h"

namespace {

constexpr int RecordsOffset = TuvoK1Protocol::CycloRecordOffset;

constexpr quint8 ModeOff = 0;
constexpr quint8 ModeOn = 1;
constexpr quint8 ModeContinuous = 2;

} // namespace

void Version_1::cyclo_parsing(Cyclogramma& cyclogram, const QByteArray& bytes)
{
    cyclogram.clear();
    DiagLog::plain(Q_FUNC_INFO) << bytes.toHex();
    // CycloRecord::read gets a bare pointer without a length, so short blocks must be turned away
    // before the loop.
    if (bytes.size() < MinimumProgramBlock)
        return;
    for (int slot = 0; slot < CycloRecord::SlotCount; ++slot) {
        const CycloRecord record = CycloRecord::read(bytes.constData() + RecordsOffset + slot * CycloRecord::Size);
        if (record.isErased() || record.averaging == 0)
            break;
        switch (record.mode) {
        case ModeOff:
            cyclogram.append(CycloParams::makeStep(record.duration, 0, 1, 0));
            break;
        case ModeOn:
            cyclogram.append(CycloParams::makeStep(record.duration, 1, record.interval, 0));
            break;
        case ModeContinuous:
            cyclogram.append(CycloParams::makeStep(record.duration, 1, record.interval, 1));
            break;
        default:
            // An unknown mode becomes an off step that keeps its duration, so later steps stay at
            // their time.
            cyclogram.append(CycloParams::makeStep(record.duration, 0, 0, 0));
            break;
        }
    }
}

QByteArray Version_1::cyclo_packing(const Cyclogramma& cyclogram)
{
    QByteArray block(CycloBlockSize, '\0');
    block.replace(RecordsOffset,
                  CycloRecord::SlotCount * CycloRecord::Size,
                  QByteArray(CycloRecord::SlotCount * CycloRecord::Size, char(0xFF)));
    const int steps = stepsThatFit(cyclogram, Q_FUNC_INFO);
    for (int i = 0; i < steps; ++i) {
        const CycloStep& step = cyclogram.at(i);
        const int interval = CycloParams::value(step, ParamInterval);
        CycloRecord record;
        record.duration = step.interval.value();
        if (CycloParams::value(step, ParamOnOff) != 0) {
            const bool continuous = CycloParams::value(step, ParamContinuous) != 0;
            record.mode = continuous ? ModeContinuous : ModeOn;
            // The interval is stored as well, and parsing takes it from there: a continuous step
            // of 10 s returns as 10 whatever averaging count was written.
            record.averaging = continuous ? CycloRecord::continuousAveraging(interval) : 1;
            record.interval = quint16(interval);
        } else {
            record.mode = ModeOff;
            // An averaging count of 0 would end the program here when read back.
            record.averaging = 1;
            record.interval = 1;
        }
        record.write(block.data() + RecordsOffset + i * CycloRecord::Size);
    }
    return block;
}
