#include "framework/DumpState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

#include <QDateTime>

void DumpState::prepare(const QString& targetFolder)
{
    folder = targetFolder;
    lastProgress = 20;
    pagesRead = 0;
}

void DumpState::start()
{
    active = true;
    address = quint32(table().firstPage);
    endAddress = quint32(table().dumpEndPage);
    device->bin().clear();
    device->bin().section(2).reserve(int(endAddress - address) * 256);
    sendWord(table().cmdMemoryRead, address, table().timeoutMs);
}

bool DumpState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdMemoryRead) {
        if (address == quint32(t.firstPage)) {
            DiagLog::plain(Q_FUNC_INFO) << " Read";
            device->emitValueProgress(0);
        }
        pagesRead += quint32(t.pagesPerRequest);
        address += quint32(t.pagesPerRequest);
        device->bin().append(2, payload.mid(t.memoryReplySkip, t.pagesPerRequest * 256));
        if (address < endAddress) {
            emitProgress(int(quint64(pagesRead) * 100 / endAddress));
            sendWord(t.cmdMemoryRead, address, t.timeoutMs);
        } else {
            send(t.cmdCycloRead, t.timeoutMs);
        }
    } else if (code == t.cmdCycloRead) {
        DiagLog::plain(Q_FUNC_INFO) << " CycloGramma";
        device->setSection(0, payload, t.cycloPayloadSize, t.cycloSectionSize);
        send(t.cmdCalibrationRead, t.timeoutMs);
    } else if (code == t.cmdCalibrationRead) {
        device->setSection(1, payload, t.calibrationPayloadSize, t.calibrationSectionSize);
        const QString serial = QStringLiteral("%1").arg(device->descriptor().serial_number, 5, 10, QLatin1Char('0'));
        const QString path = device->dataFilePath(folder, serial, QDateTime::currentDateTime());
        device->clearStopTime();
        device->closePort();
        device->writeBinInBackground(path, t.dumpAsDataFile, this);
    } else {
        return false;
    }
    return true;
}

void DumpState::finished()
{
    active = false;
    device->closePort();
    device->emitCloseProgress();
    device->emitDeviceUpdate();
}

void DumpState::timeout()
{
}
