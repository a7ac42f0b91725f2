#include "framework/MemoryCopyState.h"

#include "framework/DataFileWriter.h"
#include "framework/IGaugeLink.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"
#include "framework/TuvoVersion.h"
#include "model/DiagLog.h"

#include <QDateTime>

MemoryCopyState::MemoryCopyState(TuvoDevice* owner, IGaugeLink& gaugeLink, DataFileWriter& writer)
    : IToolState(owner, gaugeLink)
    , fileWriter(writer)
{
}

void MemoryCopyState::prepare(const QString& targetFolder)
{
    folder = targetFolder;
    address = quint32(table().firstPage);
    pagesRead = 0;
    lastProgress = 20;
}

void MemoryCopyState::requestPages(quint64 pages)
{
    fileWriter.startImage(pages);
    sendWord(GaugeCommand::MemoryRead, address, table().timeoutMs);
}

bool MemoryCopyState::copyReply(GaugeCommand command, const QByteArray& payload, const char* function)
{
    const ProtocolTable& t = table();
    if (command == GaugeCommand::MemoryRead) {
        if (address == quint32(t.firstPage)) {
            DiagLog::plain(function) << " Read";
            device->emitValueProgress(0);
        }
        pagesRead += quint32(t.pagesPerRequest);
        address += quint32(t.pagesPerRequest);
        fileWriter.appendPages(payload.mid(t.memoryReplySkip, t.pagesPerRequest * TuvoVersion::PageSize));
        if (pagesDone()) {
            send(GaugeCommand::CycloRead, t.timeoutMs);
        } else {
            emitProgress(percentDone());
            sendWord(GaugeCommand::MemoryRead, address, t.timeoutMs);
        }
    } else if (command == GaugeCommand::CycloRead) {
        DiagLog::plain(function) << " CycloGramma";
        fileWriter.setCycloBlock(payload);
        send(GaugeCommand::CalibrationRead, t.timeoutMs);
    } else if (command == GaugeCommand::CalibrationRead) {
        fileWriter.setCalibrationBlock(payload);
        const QString path = filePath();
        device->clearStopTime();
        link.close();
        device->writeBinInBackground(path, writesDataFile(), this);
    } else {
        return false;
    }
    return true;
}

QString MemoryCopyState::serialFilePath(const QDateTime& time) const
{
    const Descriptor identity = device->descriptor();
    const QString serial = table().dataFileNaming == ProtocolTable::FileNaming::SerialTextAndStopTime
                               ? identity.serial
                               : QStringLiteral("%1").arg(identity.serial_number, 5, 10, QLatin1Char('0'));
    return device->dataFilePath(folder, serial, time);
}
