#pragma once

#include "text/DecimalText.h"

#include <QByteArray>

#include <cstring>

// Growing buffer of export text with the appends the writers make tens of
// millions of times, inline: text, padded fields, numbers, CR LF.
class TextBuffer
{
public:
    const char* data() const { return m_data; }
    int size() const { return m_used; }
    void clear() { m_used = 0; }

    void append(const char* text, int length)
    {
        std::memcpy(reserve(length), text, size_t(length));
        m_used += length;
    }
    void append(const QByteArray& text) { append(text.constData(), text.size()); }
    void append(char c)
    {
        *reserve(1) = c;
        ++m_used;
    }
    // Left-aligned in a field of width characters; a longer text is written whole.
    void appendPadded(const QByteArray& text, int width);
    void appendSpaces(int count);
    // A number written by format (see DecimalText), padded like appendPadded.
    void appendNumber(double value, DecimalText::Formatter format, int width = 0)
    {
        char* const start = reserve(DecimalText::MaxLength + (width > 0 ? width : 0) + SpaceRun);
        char* end = format(start, value);
        // Blanks in runs of a constant length (a call to memset for a few
        // bytes costs more than the number); the surplus is overwritten next.
        const int pad = width - int(end - start);
        for (int written = 0; written < pad; written += SpaceRun)
            std::memcpy(end + written, Spaces, SpaceRun);
        m_used += int(end - start) + (pad > 0 ? pad : 0);
    }
    void endLine() { append("\r\n", 2); }

private:
    static constexpr int SpaceRun = 16;
    static constexpr char Spaces[SpaceRun + 1] = "                ";

    char* reserve(int length)
    {
        if (m_used + length > m_capacity)
            grow(length);
        return m_data + m_used;
    }
    void grow(int length);

    QByteArray m_storage;
    char* m_data = nullptr;
    int m_used = 0;
    int m_capacity = 0;
};
