#include "framework/DataFile.h"

#include "framework/DamageText.h"
#include "framework/FreshMemory.h"
#include "framework/KnownLengthInflater.h"
#include "framework/ZipCompressor.h"
#include "framework/ZipDecompressor.h"
#include "model/DiagLog.h"

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QtEndian>

#include <cerrno>
#include <zlib.h>

namespace {

// Deflate cannot expand a stream by more than 1032:1 (258 bytes from two
// bits), so a stored length beyond that is a lie we need not allocate for.
constexpr qint64 MaxInflateRatio = 1032;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// QSaveFile says "Unknown error" when a write or the final flush fails on a
// full disk; the system's reason is in errno, read right after the failing
// call and before anything else can change it.
QString systemReason(int code, const QFileDevice& file)
{
    return code != 0 ? qt_error_string(code) : file.errorString();
}

} // namespace

bool DataFile::writeDataFile(const QString& path, const DataFileHeader& header, const QByteArray& payload,
                             QString* error)
{
    if (path.isEmpty()) {
        setError(error, QObject::tr("No file name was given"));
        return false;
    }
    if (header.payloadSize != payload.size()) {
        setError(error,
                 QObject::tr("The header gives %1 bytes but the payload has %2")
                     .arg(header.payloadSize)
                     .arg(payload.size()));
        return false;
    }
    if (payload.size() > MaxPayloadSize) {
        setError(error, QObject::tr("A payload of %1 bytes is larger than a gauge can hold").arg(payload.size()));
        return false;
    }

    ZipCompressor compressor;
    compressor.convert(payload);
    if (compressor.result().isEmpty()) {
        setError(error, QObject::tr("The data could not be compressed"));
        return false;
    }

    QByteArray head(HeaderSize, '\0');
    qToLittleEndian<qint32>(header.formatMark, head.data());
    qToLittleEndian<quint32>(quint32(payload.size()), head.data() + 4);
    qToLittleEndian<qint32>(header.formatMark != 0 ? header.fileType : 0, head.data() + 8);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, systemReason(errno, file));
        return false;
    }
    errno = 0;
    if (file.write(head) != head.size() || file.write(compressor.result()) != compressor.result().size()) {
        setError(error, systemReason(errno, file));
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        setError(error, systemReason(errno, file));
        return false;
    }
    return true;
}

bool DataFile::lengthBelieved(qint64 length, qint64 fileSize)
{
    const qint64 streamSize = fileSize - HeaderSize;
    return length >= 0 && length <= MaxPayloadSize && streamSize > 0
        && streamSize <= qint64(compressBound(uLong(length))) && streamSize * MaxInflateRatio >= length;
}

bool DataFile::readDataFile(const QString& path, DataFileHeader& header, QByteArray* payload, QString* damage,
                            QString* refusal)
{
    header = DataFileHeader();
    if (payload)
        payload->clear();
    if (damage)
        damage->clear();
    if (refusal)
        refusal->clear();

    QFile file(path);
    QString reason;
    if (!RegularFile::open(file, RegularFile::DataFileBytes, &reason)) {
        DiagLog::timed(Q_FUNC_INFO) << path << reason;
        setError(refusal, reason);
        return false;
    }
    const QByteArray markAndLength = file.read(8);
    if (markAndLength.size() != 8) {
        DiagLog::timed(Q_FUNC_INFO) << path << "header is incomplete";
        setError(refusal, DamageText::endsEarly(file.size(), HeaderSize));
        setError(damage, DamageText::endsEarly(file.size(), HeaderSize));
        return false;
    }
    header.formatMark = qFromLittleEndian<qint32>(markAndLength.constData());
    header.payloadSize = qFromLittleEndian<quint32>(markAndLength.constData() + 4);
    if (header.formatMark != 0) {
        const QByteArray type = file.read(4);
        if (type.size() != 4) {
            DiagLog::timed(Q_FUNC_INFO) << path << "header is incomplete";
            setError(refusal, DamageText::endsEarly(file.size(), HeaderSize));
            setError(damage, DamageText::endsEarly(file.size(), HeaderSize));
            return false;
        }
        header.fileType = qFromLittleEndian<qint32>(type.constData());
    }
    if (!payload)
        return true;

    const qint64 length = header.payloadSize;
    const qint64 streamSize = file.size() - HeaderSize;
    if (length > MaxPayloadSize) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stored length" << length << "is larger than a gauge can hold";
        setError(damage, DamageText::lengthBeyondGauge(length, MaxPayloadSize));
        return false;
    }
    if (streamSize < 0) {
        DiagLog::timed(Q_FUNC_INFO) << path << "ends at byte" << file.size() << "inside the header";
        setError(damage, DamageText::endsEarly(file.size(), HeaderSize));
        return false;
    }
    if (streamSize == 0) {
        DiagLog::timed(Q_FUNC_INFO) << path << "ends after the header";
        if (length > 0)
            setError(damage, DamageText::endsEarly(0, length));
        return false;
    }
    if (streamSize > qint64(compressBound(uLong(length)))) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stream of" << streamSize << "bytes cannot hold" << length << "bytes";
        setError(damage, DamageText::streamTooLong(streamSize, length));
        return false;
    }
    // The stream is read where the file lies in the page cache: no copy of
    // it, and its pages leave the process with the mapping. Where the file
    // cannot be mapped (some network and virtual file systems), its bytes
    // are read instead: slower, but the file opens.
    const uchar* stream = file.map(HeaderSize, streamSize);
    QByteArray copied;
    if (!stream) {
        DiagLog::timed(Q_FUNC_INFO) << path << "not mapped (" << file.errorString() << "): read instead";
        if (file.seek(HeaderSize))
            copied = file.read(streamSize);
        if (copied.size() != streamSize) {
            DiagLog::timed(Q_FUNC_INFO) << path << "stream read" << copied.size() << "of" << streamSize
                                        << "bytes:" << file.errorString();
            setError(damage, DamageText::notRead(file.errorString()));
            return false;
        }
        stream = reinterpret_cast<const uchar*>(copied.constData());
    }
    const qint64 reachable = qMin(length, streamSize * MaxInflateRatio);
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
        setError(damage, DamageText::endsEarly(decompressor.restored(), length));
        return false;
    }
    if (decompressor.result().size() != length) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stream does not inflate to" << length << "bytes";
        if (decompressor.overflowed())
            setError(damage, DamageText::longerThanStored(length));
        else if (decompressor.corrupt())
            setError(damage, DamageText::streamDamaged(decompressor.restored(), length));
        else
            setError(damage, DamageText::shorterThanStored(decompressor.restored(), length));
        return false;
    }
    // A whole stream of the stored length with bytes after it: the data are
    // sound, the bytes after them are no part of them.
    if (decompressor.trailing() > 0) {
        DiagLog::timed(Q_FUNC_INFO) << path << decompressor.trailing() << "bytes after the stream left out";
        setError(damage,
                 DamageText::trailingBytes(decompressor.trailing(), HeaderSize + streamSize - decompressor.trailing()));
    }
    payload->swap(decompressor.result());
    return true;
}
