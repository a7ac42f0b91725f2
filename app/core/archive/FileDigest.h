#pragma once

#include <QString>

// A file's size and SHA-256, read in blocks so that a large data file is
// never held whole.
class FileDigest
{
public:
    // Not valid when the file cannot be opened or read; error says why.
    static FileDigest of(const QString& path);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    qint64 bytes() const { return m_bytes; }
    // Lowercase hexadecimal.
    QString sha256() const { return m_sha256; }

private:
    QString m_error;
    qint64 m_bytes = 0;
    QString m_sha256;
};
