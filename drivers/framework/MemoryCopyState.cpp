/*
 * Copies a gauge's memory into a file as a chain of requests and replies. prepare() sets the
 * start, requestPages() sends the first request, and each call of copyReply() stores one reply and
 * sends the next request: page blocks until pagesDone(), then the cyclogram, then the calibration
 * block, after which the link closes and the file is written in the background. Page damage is
 * counted along the way and handed to the host just before the write.
 */
#include "framework/MemoryCopyState.h"

#include "framework/DamageText.h"
#include "framework/DataFileWriter.h"
#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ImageGeometry.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"

#include <QDateTime>

MemoryCopyState::MemoryCopyState(IStateHost& stateHost, IGaugeLink& gaugeLink, DataFileWriter& writer)
    : IToolState(stateHost, gaugeLink)
    , fileWriter(writer)
{
}

void MemoryCopyState::prepare(const QString& targetFolder)
{
    folder = targetFolder;
    address = quint32(table().firstPage);
    pagesRead = 0;
    writingFile = false;
    lastProgress = 20;
}

void MemoryCopyState::checkPages(const QByteArray& pages)
{
    // A tail shorter than a page is not counted: 600 bytes give pages at 0 and 256, and the last
    // 88 bytes are passed over.
    for (int offset = 0; offset + ImageGeometry::PageSize <= pages.size(); offset += ImageGeometry::PageSize) {
        const char* page = pages.constData() + offset;
        // Erased flash past the recording is no page of it.
        if (ImageGeometry::erased(page))
            continue;
        ++m_writtenPages;
        if (ImageGeometry::checksumMatches(page))
            continue;
        ++m_badPages;
        // The count byte of a damaged page may be damaged itself, so it is capped: a byte of 200
        // adds 30 samples, not 200.
        m_missingSamples += qMin<quint8>(ImageGeometry::sampleCount(page), ImageGeometry::MaxSamplesPerPage);
    }
}

void MemoryCopyState::requestPages(quint64 pages, const QByteArray& kept)
{
    // The counters are cleared before kept is checked, so the damage told at the end covers the
    // earlier pages and the new ones together. The address is sent as it stands; kept does not
    // move it, so a caller that passes kept has to advance it first.
    m_writtenPages = 0;
    m_badPages = 0;
    m_missingSamples = 0;
    fileWriter.startImage(pages);
    checkPages(kept);
    fileWriter.appendPages(kept);
    sendWord(GaugeCommand::MemoryRead, address, table().timeoutMs);
}

bool MemoryCopyState::copyReply(GaugeCommand command, const QByteArray& payload, const char* function)
{
    const ProtocolTable& t = table();
    if (command == GaugeCommand::MemoryRead) {
        // The first block of this run: a continued read starts further on.
        if (pagesRead == 0) {
            DiagLog::plain(function) << " Read";
            host.progress(0);
        }
        pagesRead += quint32(t.pagesPerRequest);
        // The address counts pages, not bytes: with 4 pages to a request, a copy from page 0 asks
        // for 0, 4, 8 and so on.
        address += quint32(t.pagesPerRequest);
        const QByteArray pages = payload.mid(t.memoryReplySkip, t.pagesPerRequest * ImageGeometry::PageSize);
        checkPages(pages);
        fileWriter.appendPages(pages);
        // Asked only after the block is stored, so a cancelled copy still holds every page it
        // received. The reply was handled, hence true.
        if (stopsForCancel())
            return true;
        if (pagesDone()) {
            send(GaugeCommand::CycloRead, t.timeoutMs);
        } else {
            emitProgress(percentDone());
            sendWord(GaugeCommand::MemoryRead, address, t.timeoutMs);
        }
    } else if (command == GaugeCommand::CycloRead) {
        DiagLog::plain(function) << " CycloGramma";
        fileWriter.setCycloBlock(payload);
        if (stopsForCancel())
            return true;
        send(GaugeCommand::CalibrationRead, t.timeoutMs);
    } else if (command == GaugeCommand::CalibrationRead) {
        fileWriter.setCalibrationBlock(payload);
        // Without a bad page this is a null string, which also clears the text of an earlier copy.
        host.facts().lastDamage =
            m_badPages > 0 ? DamageText::pages(m_badPages, m_writtenPages, m_missingSamples) : QString();
        const QString path = filePath();
        link.close();
        writingFile = true;
        host.writeBinInBackground(path, writesDataFile(), this, followUp());
    } else {
        return false;
    }
    return true;
}

bool MemoryCopyState::stopsForCancel()
{
    if (!host.facts().cancelRequested)
        return false;
    active = false;
    return true;
}

QString MemoryCopyState::serialText() const
{
    const Descriptor& identity = host.facts().descriptor;
    // A numeric serial of 42 becomes "00042"; one with more than five digits stays whole.
    return table().dataFileNaming == ProtocolTable::FileNaming::SerialTextAndStopTime
        ? identity.serial
        : QStringLiteral("%1").arg(identity.serial_number, 5, 10, QLatin1Char('0'));
}

QString MemoryCopyState::serialFilePath(const QDateTime& time) const
{
    return host.dataFilePath(folder, serialText(), time);
}
