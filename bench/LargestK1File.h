#pragma once

#include <QString>

// Writes the largest data file a Tuvo-K1 can produce: every page of its
// memory full, calibrated, with values that vary like a well test does (so
// the payload compresses like a real one).
class LargestK1File
{
public:
    static constexpr int Pages = 262140;
    static constexpr int SamplesPerPage = 30;

    static bool write(const QString& path, QString* error);
};
