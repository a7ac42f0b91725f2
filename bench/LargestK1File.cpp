/*
 * Assembles the payload in memory as a 1024-byte cyclogram block, a 256-byte calibration block and
 * then the 256-byte pages, and hands it to DataFile to write. Calibration numbers are stored
 * big-endian, cyclogram and page fields little-endian.
 */
#include "bench/LargestK1File.h"

#include "framework/Crc16.h"
#include "framework/DataFile.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// Copies the bits with memcpy, as reading a double through an integer pointer is undefined
// behaviour.
void putDouble(QByteArray& out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToBigEndian(bits, bytes);
    out.append(bytes, 8);
}

// Temperature: quadratic in the count; pressure: cubic in the frequency with
// temperature cross terms, the size of a typical gauge calibration.
QByteArray calibrationBlock()
{
    QByteArray block;
    block.append(char(1));
    char time[8];
    qToBigEndian(qint64(1700000000), time);
    block.append(time, 8);
    block.append(char(2));
    block.append(char(0)).append(char(1)).append(char(3));
    // A count of 400000 gives -40 + 80 + 0.16 = 40.16.
    const double temperature[3] = {-40.0, 2.0e-4, 1.0e-12};
    for (int e = 0; e < 3; ++e) {
        block.append(char(e));
        putDouble(block, temperature[e]);
    }
    const struct
    {
        int t;
        int f;
        double c;
    } pressure[] = {
        {0, 0, -12.0},
        {0, 1, 1.2e-3},
        {0, 2, 2.0e-9},
        {0, 3, 1.0e-15},
        {1, 0, 1.0e-6},
        {1, 1, 1.0e-12},
        {2, 0, 1.0e-13},
    };
    block.append(char(1)).append(char(2)).append(char(std::size(pressure)));
    for (const auto& term : pressure) {
        block.append(char(term.t)).append(char(term.f));
        putDouble(block, term.c);
    }
    // The fields above take 113 bytes, so 143 zeros follow. Each further pressure term costs 10
    // bytes, and the block must not outgrow 256.
    block.append(QByteArray(256 - block.size(), '\0'));
    return block;
}

QByteArray cyclogramBlock()
{
    QByteArray block(1024, '\0');
    std::fill(block.begin() + 16, block.begin() + 144, char(0xFF));
    // One step of 100 days, sampling every second.
    char* record = block.data() + 16;
    // 100 times 86400 seconds. The pages cover 262140 * 30 = 7864200 seconds, about 91 days, so
    // the step outlasts them. This record replaces the first 8 of the 128 bytes set to 0xFF.
    qToLittleEndian(quint32(8640000), record);
    record[4] = 1;
    record[5] = 1;
    qToLittleEndian(quint16(1), record + 6);
    return block;
}

} // namespace

bool LargestK1File::write(const QString& path, QString* error)
{
    QByteArray payload = cyclogramBlock() + calibrationBlock();
    // Reserves the full 67109120 bytes at once, sparing repeated reallocation as pages are
    // appended.
    payload.reserve(payload.size() + Pages * 256);
    // The fixed seed makes each run produce the same noise.
    QRandomGenerator noise(2026);
    quint32 time = 1700000000;
    for (int page = 0; page < Pages; ++page) {
        char bytes[256] = {};
        qToLittleEndian(time, bytes);
        qToLittleEndian(quint16(3600 - page / 1000), bytes + 5);
        for (int i = 0; i < SamplesPerPage; ++i) {
            const double phase = double(page * SamplesPerPage + i) / 400000.0;
            const quint32 temperature = quint32(400000 + 150000 * std::sin(phase) + noise.bounded(40));
            const quint32 pressure = quint32(80000000 + 20000000 * std::cos(phase * 0.7) + noise.bounded(2000));
            // Samples take 8 bytes each from offset 7; the last one, i = 29, ends at byte 246,
            // clear of the end time at 248.
            qToLittleEndian(temperature, bytes + 7 + 8 * i);
            qToLittleEndian(pressure, bytes + 11 + 8 * i);
        }
        // The time of the page's last sample: the first page ends at 1700000029 and the next
        // starts at 1700000030.
        qToLittleEndian(quint32(time + SamplesPerPage - 1), bytes + 248);
        bytes[252] = 0;
        bytes[253] = char(SamplesPerPage);
        // Covers the 254 bytes before it, so it has to be computed after the other fields are
        // filled in.
        qToLittleEndian(Crc16::checksum(bytes, 254), bytes + 254);
        payload.append(bytes, 256);
        time += SamplesPerPage;
    }
    DataFileHeader header;
    header.formatMark = 3;
    header.fileType = 3;
    header.payloadSize = payload.size();
    return DataFile::writeDataFile(path, header, payload, error);
}
