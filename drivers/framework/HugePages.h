#pragma once

#include <QtGlobal>

// Large buffers that the drivers fill once from end to end: the memory
// image of a data file and channels of millions of samples. Linux maps
// fresh memory 4 KiB at a time, and each first touch costs more than
// filling the page (far more on a virtual machine); with transparent huge
// pages in "madvise" mode, the Debian default, asking for 2 MiB pages cuts
// those faults 512-fold. Elsewhere this does nothing.
class HugePages
{
public:
    // A hint only: a refused one changes nothing but speed.
    static void advise(const void* data, qint64 bytes);
};
