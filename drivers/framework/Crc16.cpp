#include "framework/Crc16.h"

#include <array>

namespace {

constexpr quint16 Polynomial = 0x1021;
constexpr int Slices = 8;

using Table = std::array<std::array<quint16, 256>, Slices>;

// tables[k][b] is the register contribution of byte b followed by k zero
// bytes, so eight bytes fold into the register with eight independent
// look-ups instead of a chain of eight: opening the largest data file runs
// this over 64 MiB.
constexpr Table makeTables()
{
    Table tables{};
    for (int b = 0; b < 256; ++b) {
        quint16 crc = quint16(b << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = quint16((crc & 0x8000) ? (crc << 1) ^ Polynomial : crc << 1);
        tables[0][std::size_t(b)] = crc;
    }
    for (int k = 1; k < Slices; ++k) {
        for (int b = 0; b < 256; ++b) {
            const quint16 previous = tables[std::size_t(k - 1)][std::size_t(b)];
            tables[std::size_t(k)][std::size_t(b)] = quint16((previous << 8) ^ tables[0][previous >> 8]);
        }
    }
    return tables;
}

constexpr Table tables = makeTables();

} // namespace

quint16 Crc16::checksum(const char* data, int length)
{
    const auto* bytes = reinterpret_cast<const quint8*>(data);
    quint16 crc = 0xFFFF;
    int i = 0;
    for (; i + Slices <= length; i += Slices) {
        const quint8* b = bytes + i;
        crc = quint16(tables[7][b[0] ^ (crc >> 8)] ^ tables[6][b[1] ^ (crc & 0xFF)] ^ tables[5][b[2]] ^ tables[4][b[3]]
                      ^ tables[3][b[4]] ^ tables[2][b[5]] ^ tables[1][b[6]] ^ tables[0][b[7]]);
    }
    for (; i < length; ++i)
        crc = quint16((crc << 8) ^ tables[0][(crc >> 8) ^ bytes[i]]);
    return quint16(~crc);
}
