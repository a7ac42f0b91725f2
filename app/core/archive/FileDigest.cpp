/*
 * Hashes a regular file with SHA-256 and notes its size, or says why it could not.
 */
#include "archive/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

FileDigest FileDigest::of(const QString& path)
{
    FileDigest digest;
    // Folders and devices are turned away before opening: a device may never come to an end.
    if (!QFileInfo(path).isFile()) {
        digest.m_error =
            QFileInfo::exists(path) ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
        return digest;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // isValid goes by an empty error, so a failure must never leave the text empty.
        digest.m_error = file.errorString().isEmpty() ? QStringLiteral("cannot be opened") : file.errorString();
        return digest;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError) {
        digest.m_error = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("cannot be read");
        return digest;
    }
    // Set after the whole file was read, so a failed digest keeps size 0 and no hash.
    digest.m_bytes = file.size();
    digest.m_sha256 = QString::fromLatin1(hash.result().toHex());
    return digest;
}
