#pragma once

#include "framework/IConvertor.h"

// Inflates one zlib stream into the result, which the caller sizes to the
// expected length first. The stream must fill it exactly and be consumed
// whole: a shorter stream or trailing bytes mean a damaged file.
class ZipDecompressor : public IConvertor
{
public:
    ZipDecompressor() = default;
    void convert(const QByteArray& input) override;
    QByteArray& result() override { return m_result; }

private:
    QByteArray m_result;
};
