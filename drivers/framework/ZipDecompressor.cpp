#include "framework/ZipDecompressor.h"

#include <zlib.h>

void ZipDecompressor::convert(const QByteArray& input)
{
    const uInt expected = uInt(m_result.size());
    z_stream zip{};
    m_restored = 0;
    m_inputEnded = false;
    m_overflowed = false;
    m_corrupt = false;
    m_trailing = 0;
    if (inflateInit(&zip) != Z_OK) {
        m_result.clear();
        return;
    }
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    zip.avail_in = uInt(input.size());
    zip.next_out = reinterpret_cast<Bytef*>(m_result.data());
    zip.avail_out = expected;
    // One call with all of the input and all of the room: where it stops
    // says what is wrong with the stream.
    const int rc = inflate(&zip, Z_FINISH);
    m_restored = qint64(expected - zip.avail_out);
    if (rc == Z_STREAM_END)
        m_trailing = qint64(zip.avail_in);
    else if (rc == Z_BUF_ERROR && zip.avail_in == 0)
        m_inputEnded = true;
    else if (rc == Z_BUF_ERROR)
        m_overflowed = true;
    else
        m_corrupt = true;
    inflateEnd(&zip);
    if (rc != Z_STREAM_END || m_restored != qint64(expected))
        m_result.clear();
}
