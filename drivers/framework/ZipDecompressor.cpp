#include "framework/ZipDecompressor.h"

#include <zlib.h>

void ZipDecompressor::convert(const QByteArray& input)
{
    const uLong expected = uLong(m_result.size());
    uLongf produced = expected;
    uLong consumed = uLong(input.size());
    const int rc = uncompress2(reinterpret_cast<Bytef*>(m_result.data()),
                               &produced,
                               reinterpret_cast<const Bytef*>(input.constData()),
                               &consumed);
    m_restored = qint64(produced);
    m_inputEnded = rc != Z_OK && consumed == uLong(input.size());
    m_overflowed = rc == Z_BUF_ERROR && produced == expected && consumed < uLong(input.size());
    m_trailing = rc == Z_OK ? qint64(input.size()) - qint64(consumed) : 0;
    if (rc != Z_OK || produced != expected)
        m_result.clear();
}
