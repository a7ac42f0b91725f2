#include "framework/HugePages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void HugePages::advise(const void* data, qint64 bytes)
{
#ifdef Q_OS_LINUX
    // Only whole huge pages inside the buffer: its edges share pages with
    // other allocations.
    constexpr quintptr HugePage = 2 * 1024 * 1024;
    const quintptr start = quintptr(data);
    const quintptr begin = (start + HugePage - 1) & ~(HugePage - 1);
    const quintptr end = (start + quintptr(bytes)) & ~(HugePage - 1);
    if (bytes > 0 && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data)
    Q_UNUSED(bytes)
#endif
}
