#include "framework/ReadState.h"

#include "framework/IGaugeLink.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"
#include "model/DiagLog.h"

#include <QDateTime>

void ReadState::start()
{
    active = true;
    send(GaugeCommand::DataLength, table().timeoutMs);
}

bool ReadState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    if (command == GaugeCommand::DataLength) {
        dataLengthParse(payload);
        const quint32 pages = device->dataLength();
        if (pages == 0) {
            DiagLog::plain(Q_FUNC_INFO) << " is empty";
            link.close();
            active = false;
            return true;
        }
        if (stopsForCancel())
            return true;
        endAddress = quint64(pages) + address;
        // A length beyond the whole memory is not believed for the reservation.
        requestPages(qMin<quint64>(pages, quint64(table().dumpEndPage)));
        return true;
    }
    if (command == GaugeCommand::CalibrationRead)
        DiagLog::plain(Q_FUNC_INFO) << " Calibration";
    return copyReply(command, payload, Q_FUNC_INFO);
}

int ReadState::percentDone() const
{
    return int(quint64(address) * 100 / device->dataLength());
}

QString ReadState::filePath() const
{
    const bool stopTime =
        table().dataFileNaming == ProtocolTable::FileNaming::SerialTextAndStopTime && device->stopTimeValid();
    return serialFilePath(stopTime ? QDateTime::fromSecsSinceEpoch(device->stopTime()) : QDateTime::currentDateTime());
}

void ReadState::finished()
{
    active = false;
    DiagLog::plain(Q_FUNC_INFO) << " counter: " << pagesRead;
    link.close();
    device->emitDeviceUpdate();
}

void ReadState::timeout()
{
    DiagLog::plain(Q_FUNC_INFO);
}
