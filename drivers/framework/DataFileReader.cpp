#include "framework/DataFileReader.h"

#include "framework/DamageText.h"
#include "framework/FreshMemory.h"
#include "framework/KnownLengthInflater.h"
#include "framework/ZipDecompressor.h"
#include "model/DiagLog.h"

#include <QtEndian>

#include <zlib.h>

bool DataFileReader::open(const QString& path)
{
    m_file.close();
    m_file.setFileName(path);
    m_header = DataFileHeader();
    m_head.clear();
    m_refusal.clear();
    m_damage.clear();
    if (!RegularFile::open(m_file, RegularFile::DataFileBytes, &m_refusal)) {
        DiagLog::timed(Q_FUNC_INFO) << path << m_refusal;
        return false;
    }
    const auto incomplete = [this, &path] {
        DiagLog::timed(Q_FUNC_INFO) << path << "header is incomplete";
        m_refusal = DamageText::endsEarly(m_file.size(), DataFile::HeaderSize);
        m_damage = m_refusal;
        return false;
    };
    m_head = m_file.read(8);
    if (m_head.size() != 8)
        return incomplete();
    m_header.formatMark = qFromLittleEndian<qint32>(m_head.constData());
    m_header.payloadSize = qFromLittleEndian<quint32>(m_head.constData() + 4);
    if (m_header.formatMark != 0) {
        const QByteArray type = m_file.read(4);
        if (type.size() != 4)
            return incomplete();
        m_header.fileType = qFromLittleEndian<qint32>(type.constData());
    }
    return true;
}

bool DataFileReader::readPayload(QByteArray* payload)
{
    payload->clear();
    m_damage.clear();
    const QString path = m_file.fileName();
    constexpr qint64 HeaderSize = DataFile::HeaderSize;
    const qint64 length = m_header.payloadSize;
    const qint64 streamSize = m_file.size() - HeaderSize;
    if (length > DataFile::MaxPayloadSize) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stored length" << length << "is larger than a gauge can hold";
        m_damage = DamageText::lengthBeyondGauge(length, DataFile::MaxPayloadSize);
        return false;
    }
    if (streamSize < 0) {
        DiagLog::timed(Q_FUNC_INFO) << path << "ends at byte" << m_file.size() << "inside the header";
        m_damage = DamageText::endsEarly(m_file.size(), HeaderSize);
        return false;
    }
    if (streamSize == 0) {
        DiagLog::timed(Q_FUNC_INFO) << path << "ends after the header";
        if (length > 0)
            m_damage = DamageText::endsEarly(0, length);
        return false;
    }
    if (streamSize > qint64(compressBound(uLong(length)))) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stream of" << streamSize << "bytes cannot hold" << length << "bytes";
        m_damage = DamageText::streamTooLong(streamSize, length);
        return false;
    }
    // The stream is read where the file lies in the page cache: no copy of
    // it, and its pages leave the process with the mapping. Where the file
    // cannot be mapped (some network and virtual file systems), its bytes
    // are read instead: slower, but the file opens.
    const uchar* stream = m_file.map(HeaderSize, streamSize);
    QByteArray copied;
    if (!stream) {
        DiagLog::timed(Q_FUNC_INFO) << path << "not mapped (" << m_file.errorString() << "): read instead";
        if (m_file.seek(HeaderSize))
            copied = m_file.read(streamSize);
        if (copied.size() != streamSize) {
            DiagLog::timed(Q_FUNC_INFO) << path << "stream read" << copied.size() << "of" << streamSize
                                        << "bytes:" << m_file.errorString();
            m_damage = DamageText::notRead(m_file.errorString());
            return false;
        }
        stream = reinterpret_cast<const uchar*>(copied.constData());
    }
    const qint64 reachable = qMin(length, streamSize * DataFile::MaxInflateRatio);
    if (reachable == length) {
        QByteArray restored(int(length), Qt::Uninitialized);
        FreshMemory::map(restored.constData(), length);
        if (KnownLengthInflater::inflate(stream, streamSize, restored.data(), length)) {
            payload->swap(restored);
            return true;
        }
    }

    // A stream too short for the stored length is inflated only as far as
    // it can reach, to say where the data ends without allocating for a
    // lie; a stream that did not fill the length exactly is followed by
    // zlib, which tells how far it got.
    ZipDecompressor decompressor;
    decompressor.result().resize(int(reachable));
    decompressor.convert(QByteArray::fromRawData(reinterpret_cast<const char*>(stream), int(streamSize)));
    if (decompressor.inputEnded() || reachable < length) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stream ends after" << decompressor.restored() << "of" << length
                                    << "bytes";
        m_damage = DamageText::endsEarly(decompressor.restored(), length);
        return false;
    }
    if (decompressor.result().size() != length) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stream does not inflate to" << length << "bytes";
        if (decompressor.overflowed())
            m_damage = DamageText::longerThanStored(length);
        else if (decompressor.corrupt())
            m_damage = DamageText::streamDamaged(decompressor.restored(), length);
        else
            m_damage = DamageText::shorterThanStored(decompressor.restored(), length);
        return false;
    }
    // A whole stream of the stored length with bytes after it: the data are
    // sound, the bytes after them are no part of them.
    if (decompressor.trailing() > 0) {
        DiagLog::timed(Q_FUNC_INFO) << path << decompressor.trailing() << "bytes after the stream left out";
        m_damage =
            DamageText::trailingBytes(decompressor.trailing(), HeaderSize + streamSize - decompressor.trailing());
    }
    payload->swap(decompressor.result());
    return true;
}
