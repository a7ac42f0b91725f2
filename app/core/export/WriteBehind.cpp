/*
 * Counts the bytes reported by written() and hands a data flush to another thread whenever a step
 * is full, with one flush at a time. The result of a flush is taken by a later written() or by
 * finish(). A descriptor of -1 turns further flushing off.
 */
#include "export/WriteBehind.h"

#ifdef Q_OS_LINUX
#include <cerrno>
#include <unistd.h>
#endif

#include <chrono>
#include <system_error>

namespace {

// 0, or the system's error code.
int flushData(int descriptor)
{
#ifdef Q_OS_LINUX
    return ::fdatasync(descriptor) == 0 ? 0 : errno;
#else
    Q_UNUSED(descriptor)
    return 0;
#endif
}

bool cannotFlush(int code)
{
#ifdef Q_OS_LINUX
    return code == EINVAL || code == EROFS || code == ENOTSUP;
#else
    Q_UNUSED(code)
    return false;
#endif
}

} // namespace

WriteBehind::WriteBehind(int descriptor)
    : m_descriptor(descriptor)
{
}

WriteBehind::~WriteBehind()
{
    finish();
}

void WriteBehind::written(qint64 bytes)
{
    if (m_descriptor < 0)
        return;
    m_unflushed += bytes;
    if (m_unflushed < FlushStep)
        return;
    if (m_flush.valid()) {
        // While a flush still runs the count is kept, so the next call tries again without making
        // the writer wait.
        if (m_flush.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        collect();
        if (m_descriptor < 0)
            return;
    }
    m_unflushed = 0;
    try {
        m_flush = std::async(std::launch::async, flushData, m_descriptor);
    } catch (const std::system_error&) {
        // No thread to be had: the commit flushes everything instead.
        m_descriptor = -1;
    }
}

void WriteBehind::finish()
{
    if (m_flush.valid())
        collect();
}

void WriteBehind::collect()
{
    // get() empties the future, so valid() stands for a result not yet taken.
    const int code = m_flush.get();
    if (cannotFlush(code))
        m_descriptor = -1;
    else if (code != 0 && m_error == 0)
        m_error = code;
}
