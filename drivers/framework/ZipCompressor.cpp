/*
 * Compresses a buffer into one zlib stream in m_result, sized for the worst case first and cut to
 * the real length afterwards.
 */
#include "framework/ZipCompressor.h"

#include <libdeflate.h>
#include <limits>
#include <memory>

namespace {

constexpr int Level = 6;

struct FreeCompressor
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

} // namespace

void ZipCompressor::convert(const QByteArray& input)
{
    // Cleared first so that every early return leaves it empty; a success never does, as even
    // empty input yields a zlib header and checksum.
    m_result.clear();
    const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(libdeflate_alloc_compressor(Level));
    if (!compressor)
        return;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size_t(input.size()));
    // A bound beyond int would not survive the cast in the resize.
    if (bound > size_t(std::numeric_limits<int>::max()))
        return;
    m_result.resize(int(bound));
    const size_t length = libdeflate_zlib_compress(
        compressor.get(), input.constData(), size_t(input.size()), m_result.data(), size_t(m_result.size()));
    // Zero: it did not fit, which the bound rules out, or it failed.
    if (length == 0) {
        m_result.clear();
        return;
    }
    m_result.resize(int(length));
}
