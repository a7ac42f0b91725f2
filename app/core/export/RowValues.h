#pragma once

#include "export/RowSelection.h"
#include "model/LogColumn.h"

#include <algorithm>
#include <vector>

// The values of the columns a writer formats, read for a short run of its
// rows at a time: each column in one loop over the type it is stored in,
// so that the formatting loop reads plain doubles instead of going through
// the type of every value it writes. A run stays in the processor's cache.
class RowValues
{
public:
    static constexpr int Run = 512;

    // rows and the logs of the columns must outlive it.
    RowValues(const RowSelection& rows, std::vector<LogColumn> columns);

    // Calls row(i) for each of the rows [begin, end) written, in order;
    // value(c, i) is then column c's value of that row.
    template <typename Row> void forRows(int begin, int end, const Row& row)
    {
        for (int first = begin; first < end; first += Run) {
            const int count = std::min(Run, end - first);
            read(first, count);
            for (int i = 0; i < count; ++i)
                row(i);
        }
    }
    double value(int column, int i) const { return m_values[size_t(column) * Stride + size_t(i)]; }

private:
    // Apart by more than a run: columns 4 KiB apart made the processor take
    // a row's loads for the writes of the line before them.
    static constexpr int Stride = Run + 8;

    void read(int first, int count);

    const RowSelection& m_rows;
    std::vector<LogColumn> m_columns;
    std::vector<double> m_values;
};
