#pragma once

#include <QtGlobal>

// Large buffers that the drivers fill once from end to end: the memory
// image of a data file and channels of millions of samples. The first
// touch of each fresh 4 KiB page is a fault of its own, and on this kind
// of machine the faults cost more than filling the pages; Linux maps a
// whole range in one call instead (MADV_POPULATE_WRITE, Linux 5.14).
// Transparent huge pages were measured worse: fresh 2 MiB pages often come
// from memory the hypervisor has to back again, and opening the largest
// file then took seconds instead of a second.
class FreshMemory
{
public:
    // A hint only: where the system cannot, the pages fault in as written.
    static void map(const void* data, qint64 bytes);
};
