#pragma once

#include <QString>

#include <functional>

// How an open that runs for a while tells its caller where it is, and learns
// that it is no longer wanted. Every member is called on the thread that
// opens; any of them may be left empty.
struct OpenProgress
{
    std::function<void(const QString& title)> title;
    std::function<void(quint32 percent)> percent;
    // Asked between steps: true stops the open, which then gives no log.
    std::function<bool()> cancelled;

    bool isCancelled() const { return cancelled && cancelled(); }
};
