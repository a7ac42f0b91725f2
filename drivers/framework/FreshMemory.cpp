#include "framework/FreshMemory.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#if defined(Q_OS_LINUX) && !defined(MADV_POPULATE_WRITE)
// Older C library headers than the running kernel.
#define MADV_POPULATE_WRITE 23
#endif

void FreshMemory::map(const void* data, qint64 bytes)
{
#ifdef Q_OS_LINUX
    // Only whole pages inside the buffer: its edges share pages with other
    // allocations.
    constexpr quintptr Page = 4096;
    const quintptr start = quintptr(data);
    const quintptr begin = (start + Page - 1) & ~(Page - 1);
    const quintptr end = (start + quintptr(bytes)) & ~(Page - 1);
    if (bytes > 0 && end > begin) {
        // Before the pages exist: a page already mapped stays small.
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
#else
    Q_UNUSED(data)
    Q_UNUSED(bytes)
#endif
}
