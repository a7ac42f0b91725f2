/*
 * Writes and reads the container file. Writing checks the arguments and compresses the payload
 * before it touches the disk, then sends header and stream through a QSaveFile, so a failure at
 * any step leaves an existing file as it was. Reading is left to a DataFileReader, whose header
 * and texts are copied out whether or not it succeeds.
 */
#include "framework/DataFile.h"

#include "framework/DataFileReader.h"
#include "framework/ZipCompressor.h"

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QtEndian>

#include <cerrno>
#include <zlib.h>

namespace {

// Callers may pass null when they do not want the text.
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
    // A code of 0 means the system gave no reason, so Qt's own text is used.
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
    // Even an empty payload makes a zlib stream of a few bytes, so an empty result can only mean
    // failure.
    if (compressor.result().isEmpty()) {
        setError(error, QObject::tr("The data could not be compressed"));
        return false;
    }

    // Bytes not set below, from offset 12 on, stay zero.
    QByteArray head(HeaderSize, '\0');
    qToLittleEndian<qint32>(header.formatMark, head.data());
    qToLittleEndian<quint32>(quint32(payload.size()), head.data() + 4);
    // The reader skips the type when the mark is 0, so none is stored then.
    qToLittleEndian<qint32>(header.formatMark != 0 ? header.fileType : 0, head.data() + 8);

    QSaveFile file(path);
    // Reset before each call, or a value left by an earlier failure would be reported as the
    // reason for this one.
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
    // The range checks come first, so that compressBound() gets only a plausible length. For
    // 1000000 bytes the stream needs at least 969 bytes, as 968 * 1032 is only 998976.
    return length >= 0 && length <= MaxPayloadSize && streamSize > 0
        && streamSize <= qint64(compressBound(uLong(length))) && streamSize * MaxInflateRatio >= length;
}

bool DataFile::readDataFile(const QString& path, DataFileHeader& header, QByteArray* payload, QString* damage,
                            QString* refusal)
{
    if (payload)
        payload->clear();
    DataFileReader reader;
    const bool opened = reader.open(path);
    header = reader.header();
    setError(refusal, reader.refusal());
    // A null payload stops at the header. The damage text is fetched after this line because
    // readPayload() sets it anew, and it can be filled even on success, when extra bytes follow
    // the stream.
    const bool read = opened && (!payload || reader.readPayload(payload));
    setError(damage, reader.damage());
    return read;
}
