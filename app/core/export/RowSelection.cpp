#include "export/RowSelection.h"

#include "model/IDataLog.h"
#include "model/LogColumn.h"

RowSelection RowSelection::whole(int samples)
{
    RowSelection rows;
    rows.m_count = samples;
    return rows;
}

RowSelection RowSelection::pick(const IDataLog& log, const ExportWindow& window)
{
    const int samples = log.size();
    RowSelection rows = whole(samples);
    if (window.isWholeLog())
        return rows;
    const LogColumn times(log, log.timeChannel());
    const auto inside = [&window](double t) {
        return (!window.from || t >= *window.from) && (!window.to || t <= *window.to);
    };
    rows.m_whole = false;
    if (window.every <= 0.0) {
        // Logs are in time order: the window is one run of rows, found
        // without a list of millions of indices. A log whose times go back
        // somewhere inside it falls back to the list.
        int first = 0;
        while (first < samples && !inside(times.at(first)))
            ++first;
        int end = first;
        while (end < samples && inside(times.at(end)))
            ++end;
        int next = end;
        while (next < samples && !inside(times.at(next)))
            ++next;
        if (next == samples) {
            rows.m_begin = first;
            rows.m_count = end - first;
            return rows;
        }
    }
    rows.m_listed = true;
    bool kept = false;
    double lastKept = 0.0;
    for (int i = 0; i < samples; ++i) {
        const double t = times.at(i);
        if (!inside(t) || (kept && t - lastKept < window.every))
            continue;
        rows.m_rows.push_back(i);
        kept = true;
        lastKept = t;
    }
    rows.m_count = int(rows.m_rows.size());
    return rows;
}

void RowSelection::read(const LogColumn& column, int first, int count, double* out) const
{
    if (m_listed)
        column.read(m_rows.data() + first, count, out);
    else
        column.read(m_begin + first, count, out);
}
