#pragma once

#include "framework/DataFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A data or dump file looked at and read through one open: the header on
// opening, the payload later from the same descriptor. Telling which model
// a file belongs to and reading it then cost one open and one header read,
// and a file replaced in between cannot mix its header with another's
// payload.
class DataFileReader
{
public:
    // Opens only a regular file of at most RegularFile::DataFileBytes and
    // reads its header (file type 0 when the format mark is 0). False when
    // the file cannot be opened or its header is incomplete: refusal() says
    // why, and damage() too for a header cut short.
    bool open(const QString& path);
    const DataFileHeader& header() const { return m_header; }
    // The first bytes of the file as read, at most 8: enough to tell a dump
    // cut short from anything else, even when the header is incomplete.
    QByteArray head() const { return m_head; }
    qint64 fileSize() const { return m_file.isOpen() ? m_file.size() : 0; }
    QString refusal() const { return m_refusal; }
    QString damage() const { return m_damage; }

    // Inflates the stream into exactly the stored length. False when the
    // payload cannot be restored; the payload is then empty and damage()
    // says where a file cut short ends.
    bool readPayload(QByteArray* payload);

private:
    QFile m_file;
    DataFileHeader m_header;
    QByteArray m_head;
    QString m_refusal;
    QString m_damage;
};
