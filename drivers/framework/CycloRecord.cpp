/*
 * Converts a record to and from its slot bytes, with duration at offset 0, mode at 4, averaging at
 * 5 and interval at 6 in both directions.
 */
#include "framework/CycloRecord.h"

#include <QtEndian>

CycloRecord CycloRecord::read(const char* slot)
{
    CycloRecord record;
    record.duration = qFromLittleEndian<quint32>(slot);
    record.mode = quint8(slot[4]);
    record.averaging = quint8(slot[5]);
    record.interval = qFromLittleEndian<quint16>(slot + 6);
    return record;
}

void CycloRecord::write(char* slot) const
{
    qToLittleEndian<quint32>(duration, slot);
    slot[4] = char(mode);
    slot[5] = char(averaging);
    qToLittleEndian<quint16>(interval, slot + 6);
}

quint8 CycloRecord::continuousAveraging(int interval)
{
    // Only the low 16 bits count, as in the stored interval: 65546 gives 10, 65536 gives 1 and 300
    // gives 254.
    const quint32 low = quint32(interval) % 65536;
    if (low == 0)
        return 1;
    return low <= MaxAveraging ? quint8(low) : MaxAveraging;
}
