#pragma once

#include "framework/IConvertor.h"

// One zlib stream at level 9, no framing: the caller keeps the length.
class ZipCompressor : public IConvertor
{
public:
    ZipCompressor() = default;
    void convert(const QByteArray& input) override;
    QByteArray& result() override { return m_result; }

private:
    QByteArray m_result;
};
