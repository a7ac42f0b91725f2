#pragma once

#include "framework/DataFile.h"

#include <QFile>
#include <QString>

#include <memory>
#include <zlib.h>

// The payload of a data or dump file, inflated as far as it is read and no
// further, through a window of the caller's: what looking at a file's small
// sections, or counting its pages, costs without holding its memory image.
class PayloadStream
{
public:
    explicit PayloadStream(const QString& path);
    ~PayloadStream();
    PayloadStream(const PayloadStream&) = delete;
    PayloadStream& operator=(const PayloadStream&) = delete;

    // Reads the header. False when the file cannot be read or its header is
    // incomplete; damage then says where a file cut short ends.
    bool open(DataFileHeader& header, QString* damage = nullptr);
    // Inflates up to size further payload bytes into out; fewer only at the
    // end of the payload (the stored length) or when the stream is damaged
    // or cut short, which failed() then tells.
    qint64 read(char* out, qint64 size);
    bool failed() const { return m_failed; }
    // The payload bytes read so far.
    qint64 position() const { return m_position; }

private:
    QFile m_file;
    z_stream m_zip{};
    bool m_zipReady = false;
    bool m_failed = false;
    qint64 m_length = 0;
    qint64 m_position = 0;
    QByteArray m_input;
};
