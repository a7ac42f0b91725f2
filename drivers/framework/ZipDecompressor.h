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
    // How many bytes the last convert inflated, also when it failed.
    qint64 restored() const { return m_restored; }
    // Whether the last input was used up before its stream ended: a stream
    // cut short, as in a truncated file.
    bool inputEnded() const { return m_inputEnded; }

private:
    QByteArray m_result;
    qint64 m_restored = 0;
    bool m_inputEnded = false;
};
