#include "tuvok2/TuvoK2Protocol.h"

#include "framework/CycloRecord.h"
#include "tuvok2/Version_6.h"

#include <QDateTime>
#include <QObject>

#include <limits>

namespace {

ProtocolTable makeTable()
{
    ProtocolTable t;
    t.deviceClass = "TuvoK2";
    t.modelClass = "TuvoK2_V6";
    t.driverName = QStringLiteral("TuvoK2_V6");
    t.logDeviceName = QStringLiteral("Tuvo-K2");
    t.displayName = QObject::tr("Tuvo-K2");
    t.translationPattern = QStringLiteral("tuvok2_v5_0_*.qm");
    t.fileSuffix = QStringLiteral("kdt");
    t.usbVendorId = 0x0483;
    t.convertsWithoutCalibration = true;

    t.protocolVersion = 6;
    t.acceptedSoftVersion = {1, 0, 0, 6};
    t.logsIdentityChecks = false;
    t.descriptor.versionPartSize = 1;
    t.descriptor.hardVersionOffset = 32;
    t.descriptor.softVersionOffset = 36;
    // The reply carries three of the four serial-number bytes.
    t.descriptor.serialOffset = 40;

    t.bigEndian = true;
    t.txBufferSize = 512;
    t.commands = {
        {GaugeCommand::Status, 1, 1, 5},
        {GaugeCommand::Descriptor, 2, 1, 44},
        {GaugeCommand::ClockRead, 3, 1, 5},
        {GaugeCommand::ClockWrite, 4, 5, 5},
        {GaugeCommand::EraseSector, 5, 5, 5},
        {GaugeCommand::MemoryRead, 6, 5, 257},
        {GaugeCommand::Unused, 7, 261, 5},
        {GaugeCommand::StartStop, 8, 5, 5},
        {GaugeCommand::DataLength, 9, 1, 5},
        {GaugeCommand::Unused, 10, 1, 5},
        {GaugeCommand::Busy, 11, 1, 3},
        {GaugeCommand::CycloRead, 12, 1, 129},
        {GaugeCommand::CycloWrite, 13, 129, 5},
        {GaugeCommand::SerialWrite, 14, 5, 5},
        {GaugeCommand::CalibrationRead, 15, 1, 133},
        {GaugeCommand::CalibrationWrite, 16, 133, 5},
        {GaugeCommand::Unused, 17, 1, 13},
        {GaugeCommand::Unused, 18, 1, 14},
    };
    t.startTimeoutMs = 8000;
    t.cycloWriteTimeoutMs = 8000;

    // Its clock answers as the Tuvo-K1's does; a status without it would
    // show no clock for this model at all.
    t.statusReadsClock = true;
    t.cycloWriteWaitsBusy = false;
    t.clockWriteReportsRefusal = true;
    t.serialAsText = false;
    t.serialLength = 4;
    t.calibrationWriteLength = 132;
    t.dataFileNaming = ProtocolTable::FileNaming::SerialNumberAndReadTime;

    t.pagesPerRequest = 1;
    t.memoryReplySkip = 0;
    t.firstPage = 0;
    t.dumpEndPage = 0xFE00;
    t.sectors = 254;
    t.eraseProgressBase = 254;
    t.cycloPayloadSize = 128;
    t.calibrationPayloadSize = 132;
    t.dumpAsDataFile = false;

    // Every record slot of the block holds a step; a continuous step
    // averages over its interval, which the firmware takes from 2 to 30 s.
    t.program.maxSteps = CycloRecord::SlotCount;
    t.program.minInterval = 1;
    // A step's interval is a 16-bit field of its record: a longer one would
    // reach the gauge cut down to what is left over 65536 s.
    t.program.maxInterval = std::numeric_limits<quint16>::max();
    t.program.minContinuousInterval = 2;
    t.program.maxContinuousInterval = 30;
    t.cycloParsing = &Version_6::cyclo_parsing;
    t.cycloPacking = &Version_6::cyclo_packing;
    t.idleMilliamps = 1.0;
    t.measureMilliamps = 5.6;

    t.image.modelName = t.logDeviceName;
    t.image.fileType = 2;
    t.image.cycloSectionSize = TuvoK2Protocol::CycloBlockSize;
    t.image.cycloRecordOffset = 0;
    t.image.minimumAveragingBlock = TuvoK2Protocol::MinimumAveragingBlock;
    // The gauge clock counts from 01.01.2009 00:00:00 local time; this is
    // that moment in seconds since 1970-01-01 UTC, fixed when first asked.
    t.image.timeBase =
        QDateTime::fromString(QStringLiteral("01.01.2009 00:00:00"), QStringLiteral("dd.MM.yyyy hh:mm:ss"))
            .toSecsSinceEpoch();
    t.image.periodCount = 8192;
    t.image.prescaler = 4;
    t.image.clockHz = 25000000;
    t.image.offsetHz = 48000;
    // Its dumps are containers of their own (format mark 0) holding the
    // whole memory.
    t.image.dumpPages = t.dumpEndPage - t.firstPage;
    return t;
}

} // namespace

const ProtocolTable& TuvoK2Protocol::table()
{
    static const ProtocolTable instance = makeTable();
    return instance;
}
