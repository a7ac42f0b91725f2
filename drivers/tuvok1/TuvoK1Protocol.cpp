/*
 * Fills one table with the Tuvo-K1's identity, commands, memory layout, program limits and image
 * constants, and hands it out read-only. The device and the driver are both constructed on this
 * table, so they share its numbers. It also points to Version_1's cyclogram functions, through
 * which generic code reaches this firmware's block format.
 */
#include "tuvok1/TuvoK1Protocol.h"

#include "framework/CycloRecord.h"
#include "tuvok1/Version_1.h"

#include <QObject>

#include <limits>

namespace {

ProtocolTable makeTable()
{
    ProtocolTable t;
    t.deviceClass = "TuvoK1";
    t.modelClass = "TuvoK1_V1";
    t.driverName = QStringLiteral("TuvoK1_V1");
    t.logDeviceName = QStringLiteral("Tuvo-K1");
    t.displayName = QObject::tr("Tuvo-K1");
    t.translationPattern = QStringLiteral("TuvoK1_v5_0_*.qm");
    t.fileSuffix = QStringLiteral("kdt");
    t.usbVendorId = 0x0483;
    t.convertsWithoutCalibration = false;

    t.protocolVersion = 1;
    t.acceptedSoftVersion = {1, 0, 0, -1};
    t.logsIdentityChecks = true;
    // The fields leave no gaps: four 4-byte version parts from 32 end at 48, four more at 64, the
    // 16-byte serial at 80 and the uid at 92. One more byte makes the Descriptor reply's 93.
    t.descriptor.versionPartSize = 4;
    t.descriptor.hardVersionOffset = 32;
    t.descriptor.softVersionOffset = 48;
    t.descriptor.serialOffset = 64;
    t.descriptor.uidOffset = 80;
    t.descriptor.uidSize = 12;

    t.bigEndian = false;
    t.txBufferSize = 4096;
    // Each row holds a command, its code and the lengths of request and reply. MemoryRead's 1029
    // is one byte, the 4 of memoryReplySkip and 1024 of memory, so these values must change
    // together.
    t.commands = {
        {GaugeCommand::Descriptor, 1, 1, 93},
        {GaugeCommand::Status, 2, 1, 5},
        {GaugeCommand::ClockRead, 3, 1, 5},
        {GaugeCommand::ClockWrite, 4, 5, 5},
        {GaugeCommand::DataLength, 5, 1, 5},
        {GaugeCommand::EraseSector, 6, 5, 5},
        {GaugeCommand::Busy, 7, 1, 5},
        {GaugeCommand::MemoryRead, 8, 5, 1029},
        {GaugeCommand::StartStop, 9, 5, 5},
        {GaugeCommand::CycloRead, 10, 1, 1025},
        {GaugeCommand::CycloWrite, 11, 1025, 5},
        {GaugeCommand::SerialWrite, 12, 17, 5},
        {GaugeCommand::CalibrationRead, 13, 1, 257},
        {GaugeCommand::CalibrationWrite, 14, 257, 5},
    };
    t.startTimeoutMs = 500;
    t.cycloWriteTimeoutMs = 500;

    t.statusReadsClock = true;
    t.cycloWriteWaitsBusy = true;
    t.clockWriteReportsRefusal = false;
    t.serialAsText = true;
    t.serialLength = 16;
    t.calibrationWriteLength = 256;
    t.dataFileNaming = ProtocolTable::FileNaming::SerialTextAndStopTime;

    t.pagesPerRequest = 4;
    t.memoryReplySkip = 4;
    t.firstPage = 4;
    // The end page is not included: pages 4 to 0x3FFFF make 65535 requests of four.
    t.dumpEndPage = 0x40000;
    t.sectors = 1024;
    t.eraseProgressBase = 1023;
    t.cycloPayloadSize = 1024;
    t.calibrationPayloadSize = 256;
    t.dumpAsDataFile = true;

    // Every record slot of the block holds a step; a continuous step
    // averages over its interval, which the firmware takes from 2 to 30 s.
    t.program.maxSteps = CycloRecord::SlotCount;
    t.program.minInterval = 1;
    // A step's interval is a 16-bit field of its record: a longer one would
    // reach the gauge cut down to what is left over 65536 s.
    t.program.maxInterval = std::numeric_limits<quint16>::max();
    t.program.minContinuousInterval = 2;
    t.program.maxContinuousInterval = 30;
    t.cycloParsing = &Version_1::cyclo_parsing;
    t.cycloPacking = &Version_1::cyclo_packing;
    t.idleMilliamps = 0.5;
    t.measureMilliamps = 5.0;

    // Copied here, so logDeviceName must be set first.
    t.image.modelName = t.logDeviceName;
    t.image.fileType = 3;
    t.image.cycloSectionSize = TuvoK1Protocol::CycloBlockSize;
    t.image.cycloRecordOffset = TuvoK1Protocol::CycloRecordOffset;
    t.image.minimumAveragingBlock = TuvoK1Protocol::MinimumAveragingBlock;
    // The gauge clock counts seconds since 1970-01-01 UTC.
    t.image.timeBase = 0;
    t.image.periodCount = 32768;
    t.image.prescaler = 4;
    t.image.clockHz = 50000000;
    t.image.offsetHz = 48000;
    return t;
}

} // namespace

const ProtocolTable& TuvoK1Protocol::table()
{
    // Built on the first call and shared from then on; displayName keeps the language in force at
    // that moment.
    static const ProtocolTable instance = makeTable();
    return instance;
}
