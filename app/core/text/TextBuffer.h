#pragma once

#include "text/DecimalText.h"

#include <QByteArray>

#include <cstring>

// Growing buffer of export text, with what the writers write tens of
// millions of times inline: padded numbers and CR LF, a line at a time.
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
    void appendSpaces(int count);

    // For a writer that formats a whole line at a time: the end of the text
    // with room for that many characters, to write at directly; setEnd()
    // then takes what was written.
    char* end(int room) { return reserve(room); }
    void setEnd(char* end) { m_used = int(end - m_data); }

    // Room that writeNumber() needs for a number padded to width.
    static constexpr int numberRoom(int width) { return DecimalText::MaxLength + (width > 0 ? width : 0) + SpaceRun; }
    // Writes a number by format (see DecimalText) at out, left-aligned in a
    // field of width characters (a longer one whole), and returns the end.
    static char* writeNumber(char* out, double value, DecimalText::Formatter format, int width)
    {
        char* end = format(out, value);
        // Blanks in runs of a constant length (a call to memset for a few
        // bytes costs more than the number); the surplus is overwritten next.
        const int pad = width - int(end - out);
        for (int written = 0; written < pad; written += SpaceRun)
            std::memcpy(end + written, Spaces, SpaceRun);
        return pad > 0 ? end + pad : end;
    }

    void endLine() { append("\r\n", 2); }
    // Writes CR LF at out and returns the end.
    static char* writeLineEnd(char* out)
    {
        std::memcpy(out, "\r\n", 2);
        return out + 2;
    }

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
