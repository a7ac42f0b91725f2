#pragma once

#include <QByteArray>

// CRC-16/GENIBUS (polynomial 0x1021, initial 0xFFFF, no reflection, result
// complemented): the checksum a gauge stores at the end of every memory page.
class Crc16
{
public:
    static quint16 checksum(const char* data, int length);
    static quint16 checksum(const QByteArray& data) { return checksum(data.constData(), data.size()); }
};
