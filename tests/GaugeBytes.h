/*
 * Builds gauge data byte by byte, so that tests can compare or feed exact images. Pages, cyclogram
 * records and the data file header are little-endian and go through putLE; calibration blocks are
 * big-endian and go through appendBE. Records are made first and then laid into a K1 or K2 block,
 * while a data file is a header joined to a zlib stream.
 */
#pragma once

// Hand-written byte layouts of gauge data for the driver tests: memory
// pages with their checksum, cyclogram records and blocks, calibration
// blocks and data files. Nothing here uses the code under test.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QVector>

#include <cstring>
#include <zlib.h>

namespace GaugeBytes {

// Overwrites in place, so callers size the array first. 0x1234 with size 2 is stored as 34 12.
inline void putLE(QByteArray& bytes, int offset, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Grows the array, high byte first: 0x1234 with size 2 adds 12 34.
inline void appendBE(QByteArray& bytes, quint64 value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// CRC-16/GENIBUS one bit at a time.
inline quint16 referenceCrc(const QByteArray& bytes)
{
    // The register starts at all ones and is inverted at the end, so empty input gives 0x0000.
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint16(quint8(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return quint16(~crc);
}

struct Sample
{
    quint32 temperature;
    quint32 pressure;
};

// A 256-byte memory page. storedCount overrides the sample count byte
// (the samples written are still `samples`).
inline QByteArray page(quint32 firstTime, quint32 lastTime, quint8 step, quint16 battery,
                       const QVector<Sample>& samples, int storedCount = -1)
{
    QByteArray bytes(256, '\0');
    putLE(bytes, 0, firstTime, 4);
    bytes[4] = char(0xA5);
    putLE(bytes, 5, battery, 2);
    // A sample takes 8 bytes and must end before the last time at 248. That leaves room for 30:
    // the last starts at 7 + 8 * 29 = 239, and byte 247 stays zero.
    for (int i = 0; i < samples.size() && 7 + 8 * i + 8 <= 248; ++i) {
        putLE(bytes, 7 + 8 * i, samples.at(i).temperature, 4);
        putLE(bytes, 11 + 8 * i, samples.at(i).pressure, 4);
    }
    putLE(bytes, 248, lastTime, 4);
    bytes[252] = char(step);
    bytes[253] = char(storedCount < 0 ? samples.size() : storedCount);
    // Has to come last, as it covers bytes 0 to 253. A page with an overridden sample count
    // therefore still carries a matching checksum.
    putLE(bytes, 254, referenceCrc(bytes.left(254)), 2);
    return bytes;
}

// Both values rise by one per sample, so a lost or swapped sample shows: samples(3) gives
// 1000/2000, 1001/2001 and 1002/2002.
inline QVector<Sample> samples(int count, quint32 temperature = 1000, quint32 pressure = 2000)
{
    QVector<Sample> result;
    for (int i = 0; i < count; ++i)
        result.append({temperature + quint32(i), pressure + quint32(i)});
    return result;
}

// An 8-byte cyclogram record.
inline QByteArray record(quint32 duration, quint8 mode, quint8 averaging, quint16 interval)
{
    QByteArray bytes(8, '\0');
    putLE(bytes, 0, duration, 4);
    bytes[4] = char(mode);
    bytes[5] = char(averaging);
    putLE(bytes, 6, interval, 2);
    return bytes;
}

// Equals an unused slot of the cyclogram blocks, so it can stand as a gap between records.
inline QByteArray erasedRecord()
{
    return QByteArray(8, char(0xFF));
}

// Tuvo-K1: 1024 bytes, 16 slots from offset 16 (unused ones 0xFF), zeros around.
inline QByteArray k1CycloBlock(const QList<QByteArray>& records)
{
    QByteArray bytes(1024, '\0');
    bytes.replace(16, 128, QByteArray(128, char(0xFF)));
    // Each record must be exactly 8 bytes, or replace() would shift all that follows. Record 2
    // lands at offset 32; 16 records fill the slots.
    for (int i = 0; i < records.size(); ++i)
        bytes.replace(16 + 8 * i, 8, records.at(i));
    return bytes;
}

// Tuvo-K2: 256 bytes of 0xFF with the slots from offset 0.
inline QByteArray k2CycloBlock(const QList<QByteArray>& records)
{
    QByteArray bytes(256, char(0xFF));
    for (int i = 0; i < records.size(); ++i)
        bytes.replace(8 * i, 8, records.at(i));
    return bytes;
}

struct Term
{
    double coefficient;
    QVector<quint8> exponents;
};

// The variable count is written as given and not derived from the exponent lists, so the test must
// keep the two in agreement.
struct Poly
{
    quint8 key;
    quint8 variables;
    QVector<Term> terms;
};

inline void appendDouble(QByteArray& bytes, double value)
{
    quint64 bits = 0;
    // Copies the bit pattern without converting the value: 1.0 is written as 3F F0 and six zero
    // bytes.
    std::memcpy(&bits, &value, sizeof bits);
    appendBE(bytes, bits, 8);
}

// A calibration block as a gauge stores it (big-endian), not padded.
inline QByteArray calibration(qint64 time, const QVector<Poly>& polynomials, quint8 version = 1)
{
    // The length is 10 bytes, plus 3 per polynomial, plus 8 and the exponents per term. One
    // polynomial with two terms of two exponents takes 10 + 3 + 2 * 10 = 33.
    QByteArray bytes;
    bytes.append(char(version));
    appendBE(bytes, quint64(time), 8);
    bytes.append(char(polynomials.size()));
    for (const Poly& p : polynomials) {
        bytes.append(char(p.key));
        bytes.append(char(p.variables));
        bytes.append(char(p.terms.size()));
        for (const Term& t : p.terms) {
            for (quint8 e : t.exponents)
                bytes.append(char(e));
            appendDouble(bytes, t.coefficient);
        }
    }
    return bytes;
}

// Padded with zeros to the 256-byte section of a data file.
inline QByteArray calibrationSection(const QByteArray& block)
{
    // Cutting a longer block first keeps the padding length from going negative.
    QByteArray bytes = block.left(256);
    bytes.append(QByteArray(256 - bytes.size(), '\0'));
    return bytes;
}

inline QByteArray deflate(const QByteArray& data)
{
    // Starts as the worst-case room and is replaced by compress2 with the size really used, to
    // which the buffer is then trimmed.
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(int(length), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()),
              &length,
              reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()),
              9);
    out.resize(int(length));
    return out;
}

// Gives an empty array unless the stream unpacks to exactly length bytes.
inline QByteArray inflate(const QByteArray& stream, int length)
{
    QByteArray out(length, '\0');
    uLongf produced = uLongf(length);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()),
                   &produced,
                   reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size()))
            != Z_OK
        || produced != uLongf(length))
        return QByteArray();
    return out;
}

// 256-byte header followed by the stream.
inline QByteArray dataFile(qint32 formatMark, quint32 storedLength, qint32 fileType, const QByteArray& stream)
{
    QByteArray bytes(256, '\0');
    putLE(bytes, 0, quint32(formatMark), 4);
    putLE(bytes, 4, storedLength, 4);
    putLE(bytes, 8, quint32(fileType), 4);
    return bytes + stream;
}

// Stores the payload's size before compression; the overload above takes any length, so a test can
// make the header disagree with its stream.
inline QByteArray dataFile(qint32 formatMark, qint32 fileType, const QByteArray& payload)
{
    return dataFile(formatMark, quint32(payload.size()), fileType, deflate(payload));
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty one both give an empty array.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace GaugeBytes
