/*
 * Hashes a finished data file and writes its size and digest, with the caller's fields, to a JSON
 * record. The digest is taken from the file on disk, so the data file must be completely written
 * before write() is called.
 */
#include "framework/ReadRecordWriter.h"

#include "model/ReadRecordName.h"
#include "model/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

QString ReadRecordWriter::sha256(const QString& path, qint64* bytes, QString* error)
{
    QFile file(path);
    QString reason;
    if (!RegularFile::open(file, RegularFile::DataFileBytes, &reason)) {
        *error = QStringLiteral("%1: %2").arg(path, reason);
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return QString();
    }
    *bytes = file.size();
    return QString::fromLatin1(hash.result().toHex());
}

bool ReadRecordWriter::write(const QString& dataFile, QJsonObject fields, QString* error)
{
    qint64 bytes = 0;
    const QString digest = sha256(dataFile, &bytes, error);
    // Empty can only mean failure: even a file of zero bytes has a digest of 64 characters.
    if (digest.isEmpty())
        return false;
    fields.insert(QStringLiteral("dataFileBytes"), double(bytes));
    fields.insert(QStringLiteral("dataFileSha256"), digest);

    const QString path = ReadRecordName::pathFor(dataFile);
    const QByteArray text = QJsonDocument(fields).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    // QSaveFile puts the record in place only at commit(), so a failure before that leaves an
    // earlier record as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
