#include "tuvok2/TuvoK2.h"

#include <QDateTime>

namespace {

ProtocolTable makeProtocol()
{
    ProtocolTable t;
    t.deviceClass = "TuvoK2";
    t.modelClass = "TuvoK2_V6";
    t.fileType = 2;
    t.protocolVersion = 6;
    t.acceptedSoftVersion = {1, 0, 0, 6};
    t.logsIdentityChecks = false;
    t.bigEndian = true;
    t.txBufferSize = 512;
    t.lengths = {{0, 0}, {1, 5}, {1, 44}, {1, 5}, {5, 5},   {5, 5}, {5, 257}, {261, 5}, {5, 5}, {1, 5},
                 {1, 5}, {1, 3}, {1, 129}, {129, 5}, {5, 5}, {1, 133}, {133, 5}, {1, 13}, {1, 14}};
    t.cmdStatus = 1;
    t.cmdDescriptor = 2;
    t.cmdClockRead = 3;
    t.cmdClockWrite = 4;
    t.cmdEraseSector = 5;
    t.cmdMemoryRead = 6;
    t.cmdStartStop = 8;
    t.cmdDataLength = 9;
    t.cmdBusy = 11;
    t.cmdCycloRead = 12;
    t.cmdCycloWrite = 13;
    t.cmdSerialWrite = 14;
    t.cmdCalibrationRead = 15;
    t.cmdCalibrationWrite = 16;
    t.startTimeoutMs = 8000;
    t.cycloWriteTimeoutMs = 8000;
    t.statusReadsClock = false;
    t.cycloWriteWaitsBusy = false;
    t.clockWriteReportsRefusal = true;
    t.clockBase = TuvoK2::clockBase();
    t.serialAsText = false;
    t.serialLength = 4;
    t.calibrationWriteLength = 132;
    t.pagesPerRequest = 1;
    t.memoryReplySkip = 0;
    t.firstPage = 0;
    t.dumpEndPage = 0xFE00;
    t.sectors = 254;
    t.eraseProgressBase = 254;
    t.cycloSectionSize = 256;
    t.calibrationSectionSize = 256;
    t.cycloPayloadSize = 128;
    t.calibrationPayloadSize = 132;
    t.dumpAsDataFile = false;
    return t;
}

} // namespace

qint64 TuvoK2::clockBase()
{
    static const qint64 base = QDateTime::fromString(QStringLiteral("01.01.2009 00:00:00"),
                                                     QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                   .toSecsSinceEpoch();
    return base;
}

const ProtocolTable& TuvoK2::protocol()
{
    static const ProtocolTable table = makeProtocol();
    return table;
}

TuvoK2::TuvoK2(QObject* parent)
    : TuvoDevice(protocol(), parent)
{
}
