// An interrupted read's partial and its record, as the next read of the
// gauge looks for them in its folder.
//
// Input: one selector byte, two bytes of record length N (big-endian), N
// bytes of the record, then the partial:
//   selector bit 0: Tuvo-K2 instead of Tuvo-K1;
//   selector bit 1: the rest is the partial file as it is; clear, it is the
//                   payload, written here as a data file of the model so
//                   that the checks behind the container are reached;
//   selector bit 2: the partial's true SHA-256 is put into the record (when
//                   the record is a JSON object, or in an empty one);
//   selector bit 3: the gauge's identity is put into the record as well.

#include "framework/DataFile.h"
#include "framework/ImageGeometry.h"
#include "framework/PartialReadFile.h"
#include "framework/ProtocolTable.h"
#include "framework/ReadRecordWriter.h"
#include "fuzz/FuzzSupport.h"
#include "tuvok1/TuvoK1Protocol.h"
#include "tuvok2/TuvoK2Protocol.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using FuzzSupport::require;

namespace {

QTemporaryDir* folder = nullptr;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input");
    file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceLog();
    folder = new QTemporaryDir;
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    if (input.size() < 3)
        return 0;
    const quint8 selector = quint8(input.at(0));
    const int recordLength = (quint8(input.at(1)) << 8) | quint8(input.at(2));
    QByteArray record = input.mid(3, recordLength);
    const QByteArray rest = input.mid(3 + recordLength);
    const ProtocolTable& table = (selector & 1) ? TuvoK2Protocol::table() : TuvoK1Protocol::table();

    const QString name = QStringLiteral("G.%1.%2").arg(QLatin1String(PartialReadFile::Mark), table.fileSuffix);
    const QString path = QDir(folder->path()).filePath(name);
    QFile::remove(path);
    if (selector & 2) {
        writeFile(path, rest);
    } else {
        DataFileHeader header;
        header.formatMark = table.image.fileType;
        header.fileType = table.image.fileType;
        header.payloadSize = rest.size();
        require(DataFile::writeDataFile(path, header, rest), "cannot write the data file");
    }

    const QJsonObject identity{{QStringLiteral("serial"), QStringLiteral("1701")}};
    if (selector & 12) {
        QJsonObject object = QJsonDocument::fromJson(record).object();
        if (selector & 4) {
            qint64 bytes = 0;
            QString error;
            object.insert(QStringLiteral("dataFileSha256"), ReadRecordWriter::sha256(path, &bytes, &error));
        }
        if (selector & 8) {
            for (auto it = identity.begin(); it != identity.end(); ++it)
                object.insert(it.key(), it.value());
        }
        record = QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    writeFile(QDir(folder->path()).filePath(QStringLiteral("G.%1.json").arg(QLatin1String(PartialReadFile::Mark))),
              record);

    QString found;
    QByteArray pages;
    if (PartialReadFile::find(table, folder->path(), QStringLiteral("G"), identity, &found, &pages)) {
        require(found == path, "another file found");
        const int requestBytes = table.pagesPerRequest * ImageGeometry::PageSize;
        require(!pages.isEmpty() && pages.size() % requestBytes == 0, "pages that are not whole requests");
    } else {
        require(pages.isEmpty(), "pages kept from a partial that does not fit");
    }
    return 0;
}
