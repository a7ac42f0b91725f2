#include "framework/DataFile.h"

#include "model/DiagLog.h"
#include "framework/HugePages.h"
#include "framework/ZipCompressor.h"
#include "framework/ZipDecompressor.h"

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QtEndian>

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

} // namespace

bool DataFile::writeDataFile(const QString& path, const DataFileHeader& header, const QByteArray& payload,
                             QString* error)
{
    if (path.isEmpty()) {
        setError(error, QObject::tr("No file name was given"));
        return false;
    }
    if (header.payloadSize != payload.size()) {
        setError(error, QObject::tr("The header gives %1 bytes but the payload has %2")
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
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (file.write(head) != head.size() || file.write(compressor.result()) != compressor.result().size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool DataFile::readDataFile(const QString& path, DataFileHeader& header, QByteArray* payload)
{
    header = DataFileHeader();
    if (payload)
        payload->clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DiagLog::timed(Q_FUNC_INFO) << path << file.errorString();
        return false;
    }
    const QByteArray markAndLength = file.read(8);
    if (markAndLength.size() != 8) {
        DiagLog::timed(Q_FUNC_INFO) << path << "header is incomplete";
        return false;
    }
    header.formatMark = qFromLittleEndian<qint32>(markAndLength.constData());
    header.payloadSize = qFromLittleEndian<quint32>(markAndLength.constData() + 4);
    if (header.formatMark != 0) {
        const QByteArray type = file.read(4);
        if (type.size() != 4) {
            DiagLog::timed(Q_FUNC_INFO) << path << "header is incomplete";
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
        return false;
    }
    if (streamSize <= 0 || streamSize > qint64(compressBound(uLong(length)))
        || length > streamSize * MaxInflateRatio) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stream of" << streamSize << "bytes cannot hold" << length
                                    << "bytes";
        return false;
    }
    if (!file.seek(HeaderSize)) {
        DiagLog::timed(Q_FUNC_INFO) << path << file.errorString();
        return false;
    }
    QByteArray stream(int(streamSize), Qt::Uninitialized);
    HugePages::advise(stream.constData(), streamSize);
    if (file.read(stream.data(), streamSize) != streamSize) {
        DiagLog::timed(Q_FUNC_INFO) << path << file.errorString();
        return false;
    }

    ZipDecompressor decompressor;
    decompressor.result().resize(int(length));
    HugePages::advise(decompressor.result().constData(), length);
    decompressor.convert(stream);
    if (decompressor.result().size() != length) {
        DiagLog::timed(Q_FUNC_INFO) << path << "stream does not inflate to" << length << "bytes";
        return false;
    }
    payload->swap(decompressor.result());
    return true;
}
