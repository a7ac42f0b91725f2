#pragma once

#include <functional>

// Percentage of an export for a progress bar: before sample i of n the
// callback gets i * 100 / n, once per change (the first call gets 0).
class ExportProgress
{
public:
    using Callback = std::function<void(int percent)>;

    ExportProgress(const Callback& callback, int total)
        : m_callback(callback)
        , m_total(total)
    {
    }

    void at(int index)
    {
        if (!m_callback)
            return;
        const int percent = int(static_cast<long long>(index) * 100 / m_total);
        if (percent != m_shown) {
            m_shown = percent;
            m_callback(percent);
        }
    }

private:
    const Callback& m_callback;
    int m_total;
    int m_shown = -1;
};
