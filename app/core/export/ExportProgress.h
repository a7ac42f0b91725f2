#pragma once

#include <algorithm>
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
        const int now = percent(index);
        if (now != m_shown) {
            m_shown = now;
            m_stopped = !m_callback(now);
        }
    }
    // The same as at() for each of the rows [begin, end), in order, without
    // a division for each of millions of rows.
    void run(int begin, int end)
    {
        if (!m_callback || m_stopped || begin >= end)
            return;
        if (m_total < 100) {
            for (int index = begin; index < end; ++index)
                at(index);
            return;
        }
        // From a hundred rows up the percentage grows by one at most from a
        // row to the next: it takes every value from the first row's to the
        // last one's.
        const int last = percent(end - 1);
        for (int now = std::max(m_shown + 1, percent(begin)); now <= last && !m_stopped; ++now) {
            m_shown = now;
            m_stopped = !m_callback(now);
        }
    }

    // Whether the callback asked the export to stop.
    bool stopped() const { return m_stopped; }

private:
    int percent(int index) const { return int(static_cast<long long>(index) * 100 / m_total); }

    const Callback& m_callback;
    int m_total;
    int m_shown = -1;
    bool m_stopped = false;
};
