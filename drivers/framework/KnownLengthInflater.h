#pragma once

#include <QtGlobal>

// Inflates a whole zlib stream in one call into a buffer of the length the
// file header gives, with libdeflate: about three times as fast as zlib on
// a gauge's memory image. It only says whether the stream filled the buffer
// exactly and was used up; where a damaged stream ends is zlib's to tell
// (ZipDecompressor), which a caller asks only after this one refused.
class KnownLengthInflater
{
public:
    static bool inflate(const uchar* stream, qint64 streamSize, char* out, qint64 length);
};
