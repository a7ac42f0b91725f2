#include "framework/KnownLengthInflater.h"

#include <libdeflate.h>
#include <memory>

bool KnownLengthInflater::inflate(const uchar* stream, qint64 streamSize, char* out, qint64 length)
{
    if (streamSize < 0 || length < 0)
        return false;
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        return false;
    size_t consumed = 0;
    size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        decompressor.get(), stream, size_t(streamSize), out, size_t(length), &consumed, &produced);
    // Trailing bytes after the stream, or a stream that ends before the
    // stored length, are damage just as a corrupt stream is.
    return result == LIBDEFLATE_SUCCESS && produced == size_t(length) && consumed == size_t(streamSize);
}
