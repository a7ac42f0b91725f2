/*
 * Computes the page checksum one byte at a time through a 256-entry table built at compile time.
 */
#include "sim/PageCrc.h"

#include <array>

namespace {

constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // The byte enters at the top of the register; byte 1 yields 0x1021.
        quint16 crc = quint16(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<quint16, 256> Table = makeTable();

} // namespace

quint16 PageCrc::compute(const char* data, int length)
{
    // No input at all gives 0.
    quint16 crc = 0xFFFF;
    for (int i = 0; i < length; ++i)
        crc = quint16((crc << 8) ^ Table[((crc >> 8) ^ quint8(data[i])) & 0xFF]);
    return quint16(~crc);
}
