#pragma once

#include <QtGlobal>

// Large buffers that the drivers fill once from end to end: the memory
// image of a data file and channels of millions of samples. The first
// touch of each fresh 4 KiB page is a fault of its own, and on this kind
// of machine the faults cost more than filling the pages. The buffers ask
// for transparent huge pages (MADV_HUGEPAGE: one fault for 2 MiB), and
// Linux maps the whole range in one call (MADV_POPULATE_WRITE, Linux 5.14).
// Measured on the largest Tuvo-K1 file: the first touch of its 262 MiB of
// channels 25 ms instead of 667, and the whole open about half as long
// when runs follow each other, a third shorter after other processes have
// churned 2 GiB of memory.
class FreshMemory
{
public:
    // A hint only: where the system cannot, the pages fault in as written.
    static void map(const void* data, qint64 bytes);
};
