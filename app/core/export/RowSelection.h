#pragma once

#include "export/ExportWindow.h"

#include <vector>

class IDataLog;
class LogColumn;

// The rows of a log an export writes, found once from the time channel and
// read by every writer: a run of consecutive rows, or the rows a thinning or
// an unordered time channel leaves, as a list.
class RowSelection
{
public:
    // Every row of a log of that many samples.
    static RowSelection whole(int samples);
    // The rows whose time lies in the window; with thinning the first of
    // them, then each one at least `every` seconds after the last one kept.
    static RowSelection pick(const IDataLog& log, const ExportWindow& window);

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // False when rows were left out.
    bool isWhole() const { return m_whole; }
    // The log's row of the i-th row written.
    int at(int i) const { return m_listed ? m_rows[size_t(i)] : m_begin + i; }
    // A column's values of the rows [first, first + count) written, into out.
    void read(const LogColumn& column, int first, int count, double* out) const;

private:
    bool m_whole = true;
    bool m_listed = false;
    int m_begin = 0;
    int m_count = 0;
    std::vector<int> m_rows;
};
