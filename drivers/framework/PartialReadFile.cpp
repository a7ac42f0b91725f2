/*
 * Names, finds and removes what an interrupted read leaves behind. find() lists the candidates by
 * name and fits() tests each one: first the data file's own content, then its record, the gauge's
 * identity in it and last the digest. The record ties the pages to one gauge and to the exact
 * bytes of the file, so a partial without a readable record is passed over.
 */
#include "framework/PartialReadFile.h"

#include "framework/DataFile.h"
#include "framework/DeviceLog.h"
#include "framework/FileNameClaims.h"
#include "framework/ImageGeometry.h"
#include "framework/ProtocolTable.h"
#include "framework/ReadRecordWriter.h"
#include "model/JsonKeys.h"
#include "model/ReadRecordName.h"
#include "model/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

QString PartialReadFile::claimFor(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    // For "A.kdt" the suffix is "partial.kdt" and the name asked for is "A.partial.kdt". The mark
    // travels as part of the suffix, so a number added to a taken name goes before it and find()
    // still matches the result.
    const QString suffix = QStringLiteral("%1.%2").arg(QLatin1String(Mark), data.suffix());
    return FileNameClaims::claim(data.dir().filePath(data.completeBaseName() + QLatin1Char('.') + suffix), suffix);
}

bool PartialReadFile::find(const ProtocolTable& table, const QString& folder, const QString& namePrefix,
                           const QJsonObject& identity, QString* path, QByteArray* pages)
{
    const QString mark = QLatin1String(Mark);
    // A claimed name keeps the mark before the suffix ("NAME-2.partial.kdt").
    const QStringList patterns{QStringLiteral("%1*.%2.%3").arg(namePrefix, mark, table.fileSuffix)};
    // QDir::Time sorts the latest modified first, so the first candidate that fits is the newest
    // one. path and pages are written only for that one.
    const QFileInfoList candidates = QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Time);
    for (const QFileInfo& candidate : candidates) {
        QString reason;
        if (fits(table, candidate.filePath(), identity, pages, &reason)) {
            *path = candidate.filePath();
            return true;
        }
        DeviceLog::line(table, "find", QStringLiteral(" %1 left as it is: %2").arg(candidate.filePath(), reason));
    }
    return false;
}

bool PartialReadFile::fits(const ProtocolTable& table, const QString& path, const QJsonObject& identity,
                           QByteArray* pages, QString* reason)
{
    DataFileHeader header;
    QByteArray payload;
    QString refusal;
    if (!DataFile::readDataFile(path, header, &payload, nullptr, &refusal)) {
        *reason = refusal.isEmpty() ? QStringLiteral("not a data file") : refusal;
        return false;
    }
    const int blocks = ImageGeometry::pagesOffset(table.image);
    const int requestBytes = table.pagesPerRequest * ImageGeometry::PageSize;
    if (header.formatMark != table.image.fileType || header.fileType != table.image.fileType) {
        *reason = QStringLiteral("a data file of another model");
        return false;
    }
    // The copy moves on by whole requests, so the pages kept must end on such a border. With 4
    // pages to a request, 2048 bytes of pages pass and 1536 do not; a payload with no page after
    // the fixed blocks is refused too.
    if (payload.size() <= blocks || (payload.size() - blocks) % requestBytes != 0) {
        *reason = QStringLiteral("no whole requests of pages");
        return false;
    }

    const QString recordPath = ReadRecordName::pathFor(path);
    QByteArray recordText;
    if (!RegularFile::read(recordPath, ReadRecordName::MaxRecordBytes, &recordText, &refusal)) {
        *reason = QStringLiteral("no readable record %1: %2").arg(recordPath, refusal);
        return false;
    }
    // A parsed object holds one value per key, so a repeated key would go unnoticed after the
    // parse and has to be looked for in the text.
    QString repeated;
    if (JsonKeys::repeatsKey(recordText, &repeated)) {
        *reason = QStringLiteral("its record gives %1 twice").arg(repeated);
        return false;
    }
    // Text that is no JSON object gives an empty one. It has no digest, so it is refused at the
    // digest check at the latest. A key missing from the record compares as undefined and so
    // differs from the identity's value.
    const QJsonObject record = QJsonDocument::fromJson(recordText).object();
    for (auto it = identity.begin(); it != identity.end(); ++it) {
        if (record.value(it.key()) != it.value()) {
            *reason = QStringLiteral("its record has another %1").arg(it.key());
            return false;
        }
    }
    qint64 bytes = 0;
    const QString digest = ReadRecordWriter::sha256(path, &bytes, reason);
    // Without this return an empty digest would equal the empty string that a record lacking the
    // key gives, and the file would pass unchecked.
    if (digest.isEmpty())
        return false;
    if (record.value(QStringLiteral("dataFileSha256")).toString() != digest) {
        *reason = QStringLiteral("its record was written for other bytes");
        return false;
    }
    *pages = payload.mid(blocks);
    return true;
}

QString PartialReadFile::remove(const QString& path)
{
    QStringList left;
    // Each file is tried on its own: failing to remove the partial does not keep its record, and a
    // file already gone counts as removed.
    for (const QString& file : {path, ReadRecordName::pathFor(path)}) {
        QFile entry(file);
        if (entry.exists() && !entry.remove())
            left << QStringLiteral("%1: %2").arg(file, entry.errorString());
    }
    return left.join(QStringLiteral("; "));
}
