#include "tuvok1/TuvoK1.h"

namespace {

ProtocolTable makeProtocol()
{
    ProtocolTable t;
    t.deviceClass = "TuvoK1";
    t.modelClass = "TuvoK1_V1";
    t.fileType = 3;
    t.protocolVersion = 1;
    t.acceptedSoftVersion = {1, 0, 0, -1};
    t.logsIdentityChecks = true;
    t.bigEndian = false;
    t.txBufferSize = 4096;
    t.lengths = {{0, 0},  {1, 93}, {1, 5},   {1, 5},    {5, 5},    {1, 5},  {5, 5},   {1, 5},
                 {5, 1029}, {5, 5}, {1, 1025}, {1025, 5}, {17, 5}, {1, 257}, {257, 5}};
    t.cmdDescriptor = 1;
    t.cmdStatus = 2;
    t.cmdClockRead = 3;
    t.cmdClockWrite = 4;
    t.cmdDataLength = 5;
    t.cmdEraseSector = 6;
    t.cmdBusy = 7;
    t.cmdMemoryRead = 8;
    t.cmdStartStop = 9;
    t.cmdCycloRead = 10;
    t.cmdCycloWrite = 11;
    t.cmdSerialWrite = 12;
    t.cmdCalibrationRead = 13;
    t.cmdCalibrationWrite = 14;
    t.startTimeoutMs = 500;
    t.cycloWriteTimeoutMs = 500;
    t.statusReadsClock = true;
    t.cycloWriteWaitsBusy = true;
    t.clockWriteReportsRefusal = false;
    t.clockBase = 0;
    t.serialAsText = true;
    t.serialLength = 16;
    t.calibrationWriteLength = 256;
    t.pagesPerRequest = 4;
    t.memoryReplySkip = 4;
    t.firstPage = 4;
    t.dumpEndPage = 0x40000;
    t.sectors = 1024;
    t.eraseProgressBase = 1023;
    t.cycloSectionSize = 1024;
    t.calibrationSectionSize = 256;
    t.cycloPayloadSize = 1024;
    t.calibrationPayloadSize = 256;
    t.dumpAsDataFile = true;
    return t;
}

} // namespace

const ProtocolTable& TuvoK1::protocol()
{
    static const ProtocolTable table = makeProtocol();
    return table;
}

TuvoK1::TuvoK1(QObject* parent)
    : TuvoDevice(protocol(), parent)
{
}
