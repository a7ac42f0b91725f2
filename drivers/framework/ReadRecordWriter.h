#pragma once

#include <QJsonObject>
#include <QString>

// The read record beside a data file NAME.kdt: NAME.json, a JSON object of
// what the read knew (gauge, port, times, program, pages) and what it
// wrote (the data file's size and SHA-256).
class ReadRecordWriter
{
public:
    // Adds "dataFileBytes" and "dataFileSha256" of the data file as it is on
    // disk to fields and writes the record through QSaveFile. False, with
    // the path and the reason in error, when either cannot be done.
    static bool write(const QString& dataFile, QJsonObject fields, QString* error);
    // The lowercase hexadecimal SHA-256 of the file's bytes; empty, with the
    // reason in error, when it cannot be read.
    static QString sha256(const QString& path, qint64* bytes, QString* error);
};
