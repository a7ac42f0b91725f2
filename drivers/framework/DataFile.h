#pragma once

#include "model/RegularFile.h"

#include <QByteArray>
#include <QString>

struct DataFileHeader
{
    qint32 formatMark = 0;
    qint32 fileType = 0;
    qint64 payloadSize = 0;
};

// The container of data and dump files: a 256-byte little-endian header
// (format mark, payload length, file type when the mark is not 0) and the
// payload as one zlib stream from offset 256.
class DataFile
{
public:
    static constexpr int HeaderSize = 256;
    // The largest payload a gauge can produce. Files are outside input, so
    // a larger stored length is never believed, nor a larger file opened.
    static constexpr qint64 MaxPayloadSize = RegularFile::PayloadBytes;
    // Deflate cannot expand a stream by more than 1032:1 (258 bytes from
    // two bits), so a stored length beyond that is a lie we need not
    // allocate for.
    static constexpr qint64 MaxInflateRatio = 1032;

    // Whether a stored payload length can be true of a file of fileSize
    // bytes: no larger than a gauge can hold, and within what deflate can
    // expand the stream to. A length not believed is never allocated.
    static bool lengthBelieved(qint64 length, qint64 fileSize);

    // Goes through QSaveFile: an existing file is either replaced whole or
    // left as it was. header.payloadSize must equal payload.size().
    static bool writeDataFile(const QString& path, const DataFileHeader& header, const QByteArray& payload,
                              QString* error = nullptr);

    // Fills the header from the file (file type 0 when the format mark is 0)
    // and, when payload is given, inflates the stream into exactly
    // payloadSize bytes. False when the file cannot be opened, the header
    // is incomplete or the payload cannot be restored; the header then keeps
    // what was read and the payload is empty. A file cut short (in its
    // header, or a stream that ends before the payload does) is damage an
    // operator must be told of: damage, when given, then holds the
    // sentence that says where the file ends. Only a regular file of at
    // most RegularFile::DataFileBytes is opened: refusal, when given, holds
    // why another one was not.
    static bool readDataFile(const QString& path, DataFileHeader& header, QByteArray* payload = nullptr,
                             QString* damage = nullptr, QString* refusal = nullptr);
};
