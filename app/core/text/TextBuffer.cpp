/*
 * Grows the buffer at least twofold, so that repeated appends seldom reallocate.
 */
#include "text/TextBuffer.h"

#include <algorithm>

void TextBuffer::grow(int length)
{
    m_storage.resize(std::max(m_used + length, std::max(2 * m_capacity, 64 * 1024)));
    // Resizing can move the bytes, so earlier pointers no longer hold.
    m_data = m_storage.data();
    m_capacity = m_storage.size();
}

void TextBuffer::appendSpaces(int count)
{
    if (count <= 0)
        return;
    std::memset(reserve(count), ' ', size_t(count));
    m_used += count;
}
