#pragma once

#include "framework/Crc16.h"
#include "framework/VersionConstants.h"

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>

// How every gauge model lays out its memory image. A data file's payload
// is the model's cyclogram block (its size is the model's own,
// VersionConstants::cycloSectionSize), the calibration block, then the
// memory pages; every page has the same little-endian layout. The decoder,
// the read and dump states, the data-file writer and the partial reader all
// take their sizes and offsets from here.
class ImageGeometry
{
public:
    static constexpr int PageSize = 256;
    static constexpr int CalibrationSectionSize = 256;

    // Within a page: the time of its first sample, the battery, the samples
    // (temperature then pressure count, 4 bytes each), the time of its last
    // sample, the program step, how many samples it holds, and the checksum
    // of everything before it.
    static constexpr int FirstTimeOffset = 0;
    static constexpr int BatteryOffset = 5;
    static constexpr int SamplesOffset = 7;
    static constexpr int SampleSize = 8;
    static constexpr int MaxSamplesPerPage = 30;
    static constexpr int LastTimeOffset = 248;
    static constexpr int StepOffset = 252;
    static constexpr int CountOffset = 253;
    static constexpr int CrcOffset = 254;
    static_assert(SamplesOffset + MaxSamplesPerPage * SampleSize <= LastTimeOffset, "samples run into the last time");
    static_assert(CrcOffset + 2 == PageSize, "the checksum ends the page");

    // Flash after an erase: every byte of an erased page.
    static constexpr char ErasedByte = char(0xFF);

    // page must hold PageSize bytes.
    static bool erased(const char* page)
    {
        return std::all_of(page, page + PageSize, [](char byte) { return byte == ErasedByte; });
    }
    static bool checksumMatches(const char* page)
    {
        return Crc16::checksum(page, CrcOffset) == qFromLittleEndian<quint16>(page + CrcOffset);
    }
    static quint8 sampleCount(const char* page) { return quint8(page[CountOffset]); }

    // Where the calibration block and the first page start in the model's
    // payload, and the size of a payload of that many pages.
    static int calibrationOffset(const VersionConstants& image) { return image.cycloSectionSize; }
    static int pagesOffset(const VersionConstants& image) { return image.cycloSectionSize + CalibrationSectionSize; }
    static qint64 payloadSize(const VersionConstants& image, qint64 pages)
    {
        return pagesOffset(image) + pages * PageSize;
    }
};
