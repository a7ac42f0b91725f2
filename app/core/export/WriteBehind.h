#pragma once

#include <QtGlobal>

#include <future>

// Flushes a file being written to the disk in steps, on a thread of its own,
// while the writer goes on. An export of hundreds of MiB otherwise waits in
// the page cache until the final commit, and the disk (on a virtual machine,
// the host's storage behind its cache) then needs about as long as the
// formatting took, one after the other instead of at the same time.
class WriteBehind
{
public:
    // Bytes written between two flushes: few flushes (a dozen for the
    // largest export), and a short last one for the commit to wait for.
    static constexpr qint64 FlushStep = 32 * 1024 * 1024;

    // descriptor: the open file; it must stay open until finish() returned.
    explicit WriteBehind(int descriptor);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Told after each write: once enough has gathered since the last flush,
    // and none is running, starts the next one.
    void written(qint64 bytes);
    // The system's error code of the first flush that failed, or 0. A file
    // system that cannot flush a file is no failure: the commit syncs what it can.
    int error() const { return m_error; }
    // Waits for the flush still running; error() is final after it.
    void finish();

private:
    // Takes the result of the flush that ran.
    void collect();

    int m_descriptor;
    qint64 m_unflushed = 0;
    std::future<int> m_flush;
    int m_error = 0;
};
