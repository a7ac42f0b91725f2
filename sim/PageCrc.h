#pragma once

#include <QtGlobal>

// CRC-16/GENIBUS (polynomial 0x1021, start 0xFFFF, no reflection, result
// complemented) that seals every memory page.
class PageCrc
{
public:
    static quint16 compute(const char* data, int length);
};
