// Data files through readDataFile and both models' decoding, as the
// drivers open them.
//
// Input: one selector byte, then
//   selector bit 0 clear: the file as it is;
//   selector bit 0 set:   a 12-byte header and the raw payload, which is
//                         compressed here so that the decoding behind the
//                         zlib stream is reached; with bit 1 clear the
//                         header's stored length is set to the payload's.

#include "framework/DataFile.h"
#include "fuzz/FuzzSupport.h"
#include "tuvok1/Version_1.h"
#include "tuvok2/Version_6.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

using FuzzSupport::require;

namespace {

QString inputPath;

QByteArray fileFrom(const QByteArray& input)
{
    const quint8 selector = quint8(input.at(0));
    const QByteArray rest = input.mid(1);
    if (!(selector & 1))
        return rest;
    if (rest.size() < 12)
        return QByteArray();
    QByteArray header = rest.left(12) + QByteArray(DataFile::HeaderSize - 12, '\0');
    const QByteArray payload = rest.mid(12);
    if (!(selector & 2))
        qToLittleEndian<quint32>(quint32(payload.size()), header.data() + 4);
    uLongf length = compressBound(uLong(payload.size()));
    QByteArray stream(int(length), '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()),
              &length,
              reinterpret_cast<const Bytef*>(payload.constData()),
              uLong(payload.size()),
              1);
    stream.resize(int(length));
    return header + stream;
}

void decode(TuvoVersion& version, bool convertWithoutCalibration)
{
    const bool opened = version.openFile(inputPath);
    require(opened || version.pageCount() == 0, "a refused file has pages");
    while (version.position() < version.pageCount())
        version.parsePage();
    const int samples = version.sampleCount();
    require(quint64(samples) <= version.pageCount() * TuvoVersion::MaxSamplesPerPage, "too many samples");
    if (samples > 0 && (convertWithoutCalibration || version.hasCalibration())) {
        version.createResultChannels();
        while (version.position() < version.pageCount())
            version.convertSample();
        version.finishResults();
    }
    const QList<LogChannel*> channels = version.takeChannels();
    require(channels.size() == 5 || channels.size() == 7, "channel count");
    for (const LogChannel* channel : channels)
        require(channel->values.size() == samples, "channels of unequal length");
    qDeleteAll(channels);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    static QTemporaryDir folder;
    require(folder.isValid(), "temporary folder");
    inputPath = folder.filePath(QStringLiteral("input.kdt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray file = fileFrom(FuzzSupport::bytes(data, size));
    {
        QFile out(inputPath);
        require(out.open(QIODevice::WriteOnly) && out.write(file) == file.size(), "writing the input file");
    }

    DataFileHeader header;
    DataFile::readDataFile(inputPath, header);
    const qint64 storedLength = header.payloadSize;
    QByteArray payload;
    if (DataFile::readDataFile(inputPath, header, &payload))
        require(payload.size() == storedLength && storedLength <= DataFile::MaxPayloadSize, "payload length");
    else
        require(payload.isEmpty(), "failed read left a payload");

    Version_1 k1;
    decode(k1, false);
    Version_6 k2;
    decode(k2, true);
    return 0;
}
