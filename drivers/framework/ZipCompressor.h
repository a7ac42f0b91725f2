#pragma once

#include "framework/IConvertor.h"

// One zlib stream, no framing: the caller keeps the length. The file is
// written while the operator waits at the end of a read, so the stream is
// made by libdeflate at its level 6: a whole gauge's memory (64 MiB) in
// under a second, where zlib's level 9 took more than five for a stream
// only 0.1 % smaller. Any zlib reader inflates it.
class ZipCompressor : public IConvertor
{
public:
    ZipCompressor() = default;
    void convert(const QByteArray& input) override;
    QByteArray& result() override { return m_result; }

private:
    QByteArray m_result;
};
