/*
 * Each run of rows overwrites the one before in a single flat buffer sized once, where column c
 * starts at c * Stride.
 */
#include "export/RowValues.h"

#include <utility>

RowValues::RowValues(const RowSelection& rows, std::vector<LogColumn> columns)
    : m_rows(rows)
    , m_columns(std::move(columns))
    , m_values(m_columns.size() * size_t(Stride))
{
}

void RowValues::read(int first, int count)
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_rows.read(m_columns[c], first, count, m_values.data() + c * size_t(Stride));
}
