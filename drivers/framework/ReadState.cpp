/*
 * Drives one read of a gauge as a chain of replies: the recorded length, then the gauge clock,
 * then the memory pages, with further replies handed to copyReply(). beginPages() decides whether
 * the pages continue a partial file; if so, the gauge must first give back the partial's first and
 * last requests, and any mismatch leads to startOver(). The members holding the expected bytes
 * double as the state: whichever is non-empty tells rxProcess() which check the next memory reply
 * belongs to. A completed read leaves through followUp(), an interrupted one through timeout().
 */
#include "framework/ReadState.h"

#include "framework/FileNameClaims.h"
#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ImageGeometry.h"
#include "framework/PartialReadFile.h"
#include "framework/ProtocolTable.h"
#include "framework/ReadRecordWriter.h"
#include "model/CycloJson.h"
#include "model/DiagLog.h"
#include "model/SerialPortCatalog.h"

#include <QCoreApplication>
#include <QDateTime>

#include <optional>

namespace {

QString isoUtc(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

QString usbId(quint16 id)
{
    // Four hexadecimal digits with leading zeros, so 0x1a becomes "001a"; an id of 0 gives an
    // empty string.
    return id == 0 ? QString() : QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

} // namespace

void ReadState::start()
{
    active = true;
    // Nothing of an earlier read may survive here: leftover check pages, for instance, would have
    // the first memory reply compared with an old partial.
    m_partialPath.clear();
    m_firstCheckPages.clear();
    m_checkPages.clear();
    m_keptPages.clear();
    m_cycloBlock.clear();
    m_transferred = 0;
    m_pagesArrived = false;
    m_readAt = QDateTime();
    m_gaugeClockAt = QDateTime();
    fileWriter.forgetImage();
    host.facts().resumedFromPage = 0;
    host.facts().keptPages = 0;
    m_partialPages = 0;
    send(GaugeCommand::DataLength, table().timeoutMs);
}

bool ReadState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    if (command == GaugeCommand::DataLength) {
        dataLengthParse(payload);
        const quint32 pages = host.facts().dataLength;
        // Ending here also keeps percentDone() from dividing by a length of 0.
        if (pages == 0) {
            DiagLog::plain(Q_FUNC_INFO) << " is empty";
            link.close();
            active = false;
            return true;
        }
        if (stopsForCancel())
            return true;
        endAddress = quint64(pages) + address;
        send(GaugeCommand::ClockRead, table().timeoutMs);
        return true;
    }
    if (command == GaugeCommand::ClockRead) {
        // Whole seconds on both sides: the gauge counts no finer.
        m_readAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        m_gaugeClockAt = QDateTime::fromSecsSinceEpoch(clockOf(payload), Qt::UTC);
        if (stopsForCancel())
            return true;
        beginPages();
        return true;
    }
    if (command == GaugeCommand::MemoryRead) {
        // Counts check requests as well, so after a resumed read the record's pagesRead includes
        // pages the partial already held.
        m_transferred += quint64(table().pagesPerRequest);
        // The first request's check comes before the image holds anything.
        if (!m_firstCheckPages.isEmpty()) {
            checkFirstRequest(payload);
            return true;
        }
        // Once the check passes, the reply goes on to copyReply() like any other: the partial's
        // last request was cut from the kept pages and enters the image from the gauge.
        if (!m_checkPages.isEmpty() && !checkPassed(payload))
            return true;
        m_pagesArrived = true;
    }
    if (command == GaugeCommand::CycloRead)
        m_cycloBlock = payload.left(table().cycloPayloadSize);
    if (command == GaugeCommand::CalibrationRead)
        DiagLog::plain(Q_FUNC_INFO) << " Calibration";
    return copyReply(command, payload, Q_FUNC_INFO);
}

quint64 ReadState::reservedPages() const
{
    // A length beyond the whole memory is not believed for the reservation.
    return qMin<quint64>(host.facts().dataLength, quint64(table().dumpEndPage));
}

void ReadState::beginPages()
{
    const ProtocolTable& t = table();
    QByteArray kept;
    if (host.facts().resumeReads
        && PartialReadFile::find(t, folder, host.dataFileNamePrefix(serialText()), identity(), &m_partialPath, &kept)) {
        const int requestBytes = t.pagesPerRequest * ImageGeometry::PageSize;
        // Whole requests only. With 4 pages per request, 40 kept pages are 10 requests.
        const quint64 keptRequests = quint64(kept.size() / requestBytes);
        // The requests this read makes: up to and including the one at the end.
        const quint64 requests = (endAddress - quint64(t.firstPage)) / quint64(t.pagesPerRequest) + 1;
        if (keptRequests > requests) {
            DiagLog::plain(Q_FUNC_INFO) << " " << m_partialPath << " holds more than the gauge: left as it is";
            m_partialPath.clear();
            kept.clear();
        } else {
            m_partialPages = kept.size() / ImageGeometry::PageSize;
            // The last request is split off to be asked for again, and the address points at it.
            // With 1 page per request and 10 kept pages, 9 stay in kept and the address is the
            // first page plus 9.
            m_checkPages = kept.right(requestBytes);
            kept.chop(requestBytes);
            address = quint32(t.firstPage) + quint32(kept.size() / ImageGeometry::PageSize);
            DiagLog::plain(Q_FUNC_INFO) << " continues " << m_partialPath << " at page " << address;
            // The last request alone may still match on a gauge that was
            // erased and recorded anew since: its first is asked for too.
            if (!kept.isEmpty()) {
                m_firstCheckPages = kept.left(requestBytes);
                m_keptPages = kept;
                // Asks for the first page explicitly and leaves address at the partial's last
                // request, where reading goes on after the check.
                sendWord(GaugeCommand::MemoryRead, quint32(t.firstPage), t.timeoutMs);
                return;
            }
        }
    }
    // Reached with kept empty for a fresh start, and also for a partial of a single request, where
    // m_checkPages is still set and the first reply is checked against it.
    requestPages(reservedPages(), kept);
}

void ReadState::checkFirstRequest(const QByteArray& payload)
{
    const QByteArray expected = m_firstCheckPages;
    // Cleared before the comparison, so that the next memory reply is taken for the partial's last
    // request and not for its first again.
    m_firstCheckPages.clear();
    if (requestOf(payload) != expected) {
        startOver("begins");
        return;
    }
    if (stopsForCancel())
        return;
    // On to the last request, behind the kept pages.
    requestPages(reservedPages(), m_keptPages);
    m_keptPages.clear();
}

bool ReadState::checkPassed(const QByteArray& payload)
{
    const ProtocolTable& t = table();
    const QByteArray expected = m_checkPages;
    m_checkPages.clear();
    if (requestOf(payload) == expected) {
        // Counted from 1 at the first page: the one after the check request.
        host.facts().resumedFromPage = qint64(address) - t.firstPage + t.pagesPerRequest + 1;
        return true;
    }
    startOver("ends");
    return false;
}

QByteArray ReadState::requestOf(const QByteArray& payload) const
{
    const ProtocolTable& t = table();
    return payload.mid(t.memoryReplySkip, t.pagesPerRequest * ImageGeometry::PageSize);
}

void ReadState::startOver(const char* where)
{
    DiagLog::plain(Q_FUNC_INFO) << " the gauge no longer holds what " << m_partialPath << " " << where
                                << " with: left as it is, reading from the first page";
    // Forgetting the path keeps followUp() from removing the old partial and timeout() from
    // overwriting it.
    m_partialPath.clear();
    // Still set when the first check failed; left in place, it would have the first page compared
    // with the partial's last request.
    m_checkPages.clear();
    m_keptPages.clear();
    address = quint32(table().firstPage);
    requestPages(reservedPages());
}

int ReadState::percentDone() const
{
    // The recorded length counts from the first page of data, not from
    // page 0 of the memory: the pages before it hold no recording.
    const quint64 read = quint64(address) - quint64(table().firstPage);
    // Multiplied before dividing, as the integer quotient would otherwise be 0 until the end: 250
    // of 1000 pages give 25.
    return int(read * 100 / host.facts().dataLength);
}

QString ReadState::filePath() const
{
    const std::optional<qint64> stopTime = table().dataFileNaming == ProtocolTable::FileNaming::SerialTextAndStopTime
        ? host.fixedStopTime()
        : std::nullopt;
    return serialFilePath(stopTime ? QDateTime::fromSecsSinceEpoch(*stopTime) : QDateTime::currentDateTime());
}

QJsonObject ReadState::identity() const
{
    return QJsonObject{{QStringLiteral("model"), table().displayName},
                       {QStringLiteral("serial"), serialText()},
                       {QStringLiteral("cyclogram"), CycloJson::toJson(host.facts().cyclogramma)}};
}

QJsonObject ReadState::record() const
{
    // identity() already supplies a cyclogram from the gauge facts. It stays in the record when
    // the read broke off before the gauge's own block arrived; otherwise the insert below replaces
    // it.
    QJsonObject fields = identity();
    // The program as read back with the memory, once it came.
    if (!m_cycloBlock.isEmpty()) {
        Cyclogramma readBack;
        table().cycloParsing(readBack, m_cycloBlock);
        fields.insert(QStringLiteral("cyclogram"), CycloJson::toJson(readBack));
    }
    const QString port = host.facts().port;
    const SerialPortCatalog::UsbIds ids = SerialPortCatalog::usbIds(port);
    fields.insert(QStringLiteral("software"), QCoreApplication::applicationName());
    fields.insert(QStringLiteral("softwareVersion"), QCoreApplication::applicationVersion());
    fields.insert(QStringLiteral("port"), port);
    fields.insert(QStringLiteral("usbVendorId"), usbId(ids.vendor));
    fields.insert(QStringLiteral("usbProductId"), usbId(ids.product));
    fields.insert(QStringLiteral("readAt"), isoUtc(m_readAt));
    fields.insert(QStringLiteral("gaugeClockAt"), isoUtc(m_gaugeClockAt));
    // Positive when the gauge clock is ahead: 12:00:05 on the gauge against 12:00:00 here gives 5.
    fields.insert(QStringLiteral("clockOffsetSeconds"), double(m_readAt.secsTo(m_gaugeClockAt)));
    fields.insert(QStringLiteral("recordedPages"), double(host.facts().dataLength));
    fields.insert(QStringLiteral("pagesRead"), double(m_transferred));
    fields.insert(QStringLiteral("resumed"), host.facts().resumedFromPage > 0);
    fields.insert(QStringLiteral("resumedFromPage"), double(host.facts().resumedFromPage));
    return fields;
}

DataFileWriter::FollowUp ReadState::followUp() const
{
    // The record and the path are captured by value, so the callback does not depend on what this
    // state holds when it runs.
    const QJsonObject fields = record();
    const QString partial = m_partialPath;
    return [fields, partial](const QString& written) {
        QString error;
        // The record comes first: if it cannot be written, the partial is not removed.
        if (!ReadRecordWriter::write(written, fields, &error))
            return error;
        return partial.isEmpty() ? QString() : PartialReadFile::remove(partial);
    };
}

void ReadState::finished()
{
    active = false;
    DiagLog::plain(Q_FUNC_INFO) << " counter: " << pagesRead;
    link.close();
    host.updated();
}

void ReadState::timeout()
{
    DiagLog::plain(Q_FUNC_INFO);
    // By now the pages are already on their way into the data file, so no partial is made of them.
    if (writingFile)
        return;
    // Still checking: the partial it continues is the better copy, untouched.
    if (!m_checkPages.isEmpty() || !m_pagesArrived) {
        host.facts().keptPages = m_partialPath.isEmpty() ? 0 : m_partialPages;
        return;
    }
    // Includes the pages taken over from a partial, since address counts from the first page and
    // not from where this read began.
    host.facts().keptPages = qint64(address) - table().firstPage;
    const bool replaces = !m_partialPath.isEmpty();
    // A continued partial is replaced under its own name, as the image now holds its pages and
    // more; only a fresh read claims a new name.
    const QString path = replaces ? m_partialPath : PartialReadFile::claimFor(filePath());
    const QJsonObject fields = record();
    host.keepPagesInBackground(path, !replaces, [fields](const QString& written) {
        QString error;
        ReadRecordWriter::write(written, fields, &error);
        return error;
    });
}
