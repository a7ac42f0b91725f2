#include "framework/ReadRecordWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

QString ReadRecordWriter::pathFor(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    return data.dir().filePath(data.completeBaseName() + QStringLiteral(".json"));
}

QString ReadRecordWriter::sha256(const QString& path, qint64* bytes, QString* error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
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
    if (digest.isEmpty())
        return false;
    fields.insert(QStringLiteral("dataFileBytes"), double(bytes));
    fields.insert(QStringLiteral("dataFileSha256"), digest);

    const QString path = pathFor(dataFile);
    const QByteArray text = QJsonDocument(fields).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
