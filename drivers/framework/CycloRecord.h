#pragma once

#include <QtGlobal>

// One 8-byte little-endian cyclogram record as both gauge models store a
// step; the blocks hold 16 record slots.
struct CycloRecord
{
    static constexpr int Size = 8;
    static constexpr int SlotCount = 16;
    // The largest averaging count a gauge stores.
    static constexpr quint8 MaxAveraging = 254;

    quint32 duration = 0xFFFFFFFF;
    quint8 mode = 0xFF;
    quint8 averaging = 0xFF;
    quint16 interval = 0xFFFF;

    // slot must hold Size bytes.
    static CycloRecord read(const char* slot);
    void write(char* slot) const;

    // The end marker that erased memory leaves.
    bool isErased() const { return duration == 0xFFFFFFFF && averaging == 0xFF && interval == 0xFFFF; }

    // Averaging count of a continuous step: the interval when it fits below
    // 255, else MaxAveraging. Never 0: a gauge divides by it, and the Tuvo-K1 decoder
    // takes a count of 0 for the end of the program.
    static quint8 continuousAveraging(int interval);
};
