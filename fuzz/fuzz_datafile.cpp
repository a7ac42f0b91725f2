// Data and dump files through readDataFile and both models' decoding, as
// the drivers open them.
//
// Input: one selector byte, then
//   selector bit 0 clear: the file as it is;
//   selector bit 0 set:   a 12-byte header and the raw payload, which is
//                         compressed here so that the decoding behind the
//                         zlib stream is reached; with bit 1 clear the
//                         header's stored length is set to the payload's;
//                         with bit 2 set as well the payload is padded with
//                         erased flash to a whole Tuvo-K2 memory and the
//                         format mark is 0: a Tuvo-K2 dump, whose recording
//                         is looked for up to its first erased page.

#include "framework/DataFile.h"
#include "framework/FileSummary.h"
#include "framework/ImageGeometry.h"
#include "framework/LogBuilder.h"
#include "fuzz/FuzzSupport.h"
#include "tuvok1/TuvoK1Protocol.h"
#include "tuvok1/Version_1.h"
#include "tuvok2/TuvoK2Protocol.h"
#include "tuvok2/Version_6.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <limits>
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
    QByteArray payload = rest.mid(12);
    const VersionConstants& k2 = TuvoK2Protocol::table().image;
    const int dumpSize = ImageGeometry::payloadSize(k2, k2.dumpPages);
    if ((selector & 4) && payload.size() < dumpSize) {
        payload.append(QByteArray(dumpSize - payload.size(), char(0xFF)));
        qToLittleEndian<qint32>(0, header.data());
    }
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

// The open the drivers run (LogBuilder): every page over the cores, the
// conversion, the damage said.
void decode(TuvoVersion& version, bool convertWithoutCalibration)
{
    LogBuilder builder(version, convertWithoutCalibration, QStringLiteral("fuzz"));
    const QSharedPointer<DataLog> log = builder.open(inputPath);
    require(log != nullptr, "no log");
    require(log->count() == 5 || log->count() == 7, "channel count");
    // The ranges kept while decoding are those of the values.
    for (int c = 0; c < log->count(); ++c) {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (int i = 0; i < log->size(); ++i) {
            const double v = log->value(c, i);
            if (v > high)
                high = v;
            if (v < low)
                low = v;
        }
        if (log->size() > 0)
            require(log->minimum(c) == low && log->maximum(c) == high, "channel range");
    }
    require(quint64(log->size())
                <= quint64(DataFile::MaxPayloadSize / ImageGeometry::PageSize) * ImageGeometry::MaxSamplesPerPage,
            "too many samples");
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

    // What plain info reads: the header, the small sections, a dump's pages.
    for (const ProtocolTable* table : {&TuvoK1Protocol::table(), &TuvoK2Protocol::table()}) {
        const QVariantMap info = FileSummary::read(inputPath, *table);
        if (info.isEmpty() || info.contains(QStringLiteral("error")))
            continue;
        const qint64 pages = info.value(QStringLiteral("pages")).toLongLong();
        require(pages >= 0 && pages * ImageGeometry::PageSize <= storedLength, "pages beyond the payload");
    }

    Version_1 k1;
    decode(k1, false);
    Version_6 k2;
    decode(k2, true);
    return 0;
}
