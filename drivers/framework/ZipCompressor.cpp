#include "framework/ZipCompressor.h"

#include <zlib.h>

void ZipCompressor::convert(const QByteArray& input)
{
    m_result.clear();
    uLongf length = compressBound(uLong(input.size()));
    m_result.resize(int(length));
    const int rc = compress2(reinterpret_cast<Bytef*>(m_result.data()),
                             &length,
                             reinterpret_cast<const Bytef*>(input.constData()),
                             uLong(input.size()),
                             9);
    if (rc != Z_OK) {
        m_result.clear();
        return;
    }
    m_result.resize(int(length));
}
