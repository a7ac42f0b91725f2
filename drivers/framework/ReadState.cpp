#include "framework/ReadState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

#include <QDateTime>

void ReadState::prepare(const QString& targetFolder)
{
    folder = targetFolder;
    address = quint32(table().firstPage);
    lastProgress = 20;
}

void ReadState::start()
{
    active = true;
    counter = 0;
    send(table().cmdDataLength, table().timeoutMs);
}

bool ReadState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdDataLength) {
        dataLengthParse(payload);
        const quint32 pages = device->dataLength();
        if (pages == 0) {
            DiagLog::plain(Q_FUNC_INFO) << " is empty";
            device->closePort();
            active = false;
            return true;
        }
        // A length beyond the whole memory is not believed for the reservation.
        const quint64 maxPages = quint64(t.dumpEndPage);
        endAddress = quint64(pages) + address;
        device->bin().clear();
        device->bin().section(2).reserve(int(qMin<quint64>(pages, maxPages) * 256));
        sendWord(t.cmdMemoryRead, address, t.timeoutMs);
    } else if (code == t.cmdMemoryRead) {
        if (address == quint32(t.firstPage)) {
            DiagLog::plain(Q_FUNC_INFO) << " Read";
            device->emitValueProgress(0);
        }
        counter += t.pagesPerRequest;
        address += quint32(t.pagesPerRequest);
        device->bin().append(2, payload.mid(t.memoryReplySkip, t.pagesPerRequest * 256));
        if (endAddress < address) {
            send(t.cmdCycloRead, t.timeoutMs);
        } else {
            emitProgress(int(quint64(address) * 100 / device->dataLength()));
            sendWord(t.cmdMemoryRead, address, t.timeoutMs);
        }
    } else if (code == t.cmdCycloRead) {
        DiagLog::plain(Q_FUNC_INFO) << " CycloGramma";
        device->setSection(0, payload, t.cycloPayloadSize, t.cycloSectionSize);
        send(t.cmdCalibrationRead, t.timeoutMs);
    } else if (code == t.cmdCalibrationRead) {
        DiagLog::plain(Q_FUNC_INFO) << " Calibration";
        device->setSection(1, payload, t.calibrationPayloadSize, t.calibrationSectionSize);
        const Descriptor descriptor = device->descriptor();
        QString path;
        if (t.serialAsText) {
            const QDateTime when = device->stopTimeValid() ? QDateTime::fromSecsSinceEpoch(device->stopTime())
                                                           : QDateTime::currentDateTime();
            path = device->dataFilePath(folder, descriptor.serial, when);
        } else {
            path = device->dataFilePath(folder, QStringLiteral("%1").arg(descriptor.serial_number, 5, 10, QLatin1Char('0')),
                                        QDateTime::currentDateTime());
        }
        device->clearStopTime();
        device->closePort();
        device->writeBinInBackground(path, true, this);
    } else {
        return false;
    }
    return true;
}

void ReadState::finished()
{
    active = false;
    DiagLog::plain(Q_FUNC_INFO) << " counter: " << counter;
    device->closePort();
    device->emitDeviceUpdate();
}

void ReadState::timeout()
{
    DiagLog::plain(Q_FUNC_INFO);
}
