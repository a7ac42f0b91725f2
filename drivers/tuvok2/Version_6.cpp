#include "tuvok2/Version_6.h"

#include "framework/CycloEstimate.h"
#include "framework/CycloParams.h"
#include "framework/CycloRecord.h"
#include "model/DiagLog.h"

#include <QDateTime>

namespace {

constexpr double IdleMilliamps = 1.0;
constexpr double MeasureMilliamps = 5.6;

VersionConstants constants()
{
    VersionConstants c;
    c.fileType = Version_6::FileType;
    c.cycloSectionSize = Version_6::CycloBlockSize;
    c.cycloRecordOffset = 0;
    c.minimumCycloBlock = Version_6::MinimumCycloBlock;
    c.timeBase = Version_6::timeBase();
    c.periodCount = 8192;
    c.prescaler = 4;
    c.clockHz = 25000000;
    c.offsetHz = 48000;
    return c;
}

} // namespace

Version_6::Version_6()
    : TuvoVersion(constants())
{
}

qint64 Version_6::timeBase()
{
    static const qint64 base =
        QDateTime::fromString(QStringLiteral("01.01.2009 00:00:00"), QStringLiteral("dd.MM.yyyy hh:mm:ss"))
            .toSecsSinceEpoch();
    return base;
}

void Version_6::cyclo_parsing(Cyclogramma& cyclogram, const QByteArray& bytes)
{
    cyclogram.clear();
    if (bytes.size() < MinimumCycloBlock)
        return;
    for (int slot = 0; slot < CycloRecord::SlotCount; ++slot) {
        const CycloRecord record = CycloRecord::read(bytes.constData() + slot * CycloRecord::Size);
        if (record.isErased())
            break;
        // The gauge keeps a continuous step's interval as its averaging count.
        const bool continuous = record.averaging >= 2;
        if (record.interval == 0)
            cyclogram.append(CycloParams::makeStep(record.duration, 0, 1, continuous));
        else
            cyclogram.append(CycloParams::makeStep(record.duration, 1,
                                                   continuous ? record.averaging : record.interval, continuous));
    }
}

QByteArray Version_6::cyclo_packing(const Cyclogramma& cyclogram)
{
    QByteArray block(CycloBlockSize, char(0xFF));
    if (cyclogram.size() > MaxCycloSteps)
        DiagLog::timed(Q_FUNC_INFO) << "only the first" << MaxCycloSteps << "of" << cyclogram.size()
                                    << "steps fit";
    const int steps = qMin(cyclogram.size(), int(MaxCycloSteps));
    for (int i = 0; i < steps; ++i) {
        const CycloStep& step = cyclogram.at(i);
        const bool on = CycloParams::value(step, ParamOnOff) != 0;
        const int interval = CycloParams::value(step, ParamInterval);
        CycloRecord record;
        record.duration = step.interval.value();
        if (CycloParams::value(step, ParamContinuous) != 0) {
            record.averaging = CycloRecord::continuousAveraging(interval);
            record.interval = on ? 1 : 0;
        } else {
            record.averaging = 1;
            record.interval = on ? quint16(interval) : 0;
        }
        record.write(block.data() + i * CycloRecord::Size);
    }
    return block;
}

int Version_6::flash_usage(const Cyclogramma& cyclogram)
{
    return CycloEstimate::flashUsage(cyclogram, MemoryPages);
}

double Version_6::power_usage(const Cyclogramma& cyclogram)
{
    return CycloEstimate::powerUsage(cyclogram, IdleMilliamps, MeasureMilliamps);
}
