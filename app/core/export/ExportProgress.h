#pragma once

#include <functional>

// Percentage of an export for a progress bar: before sample i of n the
// callback gets i * 100 / n, once per change (the first call gets 0). The
// callback answers whether the export is to go on: false stops it, and the
// writer then fails as cancelled and leaves no file.
class ExportProgress
{
public:
    using Callback = std::function<bool(int percent)>;

    ExportProgress(const Callback& callback, int total)
        : m_callback(callback)
        , m_total(total)
    {
    }

    void at(int index)
    {
        if (!m_callback || m_stopped)
            return;
        const int percent = int(static_cast<long long>(index) * 100 / m_total);
        if (percent != m_shown) {
            m_shown = percent;
            m_stopped = !m_callback(percent);
        }
    }

    // Whether the callback asked the export to stop.
    bool stopped() const { return m_stopped; }

private:
    const Callback& m_callback;
    int m_total;
    int m_shown = -1;
    bool m_stopped = false;
};
