#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QFile;

// Every file that comes from outside (data files, read records, partial
// reads, cyclograms, coefficient files, CSV imports) is opened here: only
// when its name leads, through any symbolic links, to a regular file no
// larger than its kind allows. A FIFO would block the open or the read until
// some writer came, a device such as /dev/zero never ends; neither is ever
// opened in a way that waits. The opened descriptor is asked again, so a
// file swapped for something else between the look and the open is refused
// all the same.
class RegularFile
{
    Q_DECLARE_TR_FUNCTIONS(RegularFile)

public:
    // A read record, a cyclogram, a coefficient file: a few lines each.
    static constexpr qint64 SmallFileBytes = 1 << 20;
    // The largest data or dump file a gauge can produce: a header of 256
    // bytes and zlib's bound for 64 MiB of memory with the cyclogram and
    // calibration blocks, stored without compression.
    static constexpr qint64 PayloadBytes = 64 * 1024 * 1024 + 1024 + 256;
    static constexpr qint64 DataFileBytes =
        256 + PayloadBytes + (PayloadBytes >> 12) + (PayloadBytes >> 14) + (PayloadBytes >> 25) + 13;

    // Opens file, whose name is set, for reading. False with the reason
    // (translated, without the name) when there is no such file, it is a
    // folder, not a regular file, larger than maxBytes, or cannot be opened.
    static bool open(QFile& file, qint64 maxBytes, QString* reason);

    // The whole content of path, opened as open() does; false with the
    // reason also when the file grew past maxBytes after it was measured or
    // a read failed.
    static bool read(const QString& path, qint64 maxBytes, QByteArray* content, QString* reason);

    // The reason given for a file of bytes when at most maxBytes are taken.
    static QString tooLarge(qint64 bytes, qint64 maxBytes);
};
