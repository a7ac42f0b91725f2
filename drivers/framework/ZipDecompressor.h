#pragma once

#include "framework/IConvertor.h"

// Inflates one zlib stream into the result, which the caller sizes to the
// expected length first. The stream must fill it exactly: a shorter or
// longer stream means a damaged file. Bytes after the stream's end are
// left out and counted.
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
    // Whether the last input held a whole stream of more than the result's
    // length.
    bool overflowed() const { return m_overflowed; }
    // Bytes of the last input after the end of its whole stream.
    qint64 trailing() const { return m_trailing; }

private:
    QByteArray m_result;
    qint64 m_restored = 0;
    bool m_inputEnded = false;
    bool m_overflowed = false;
    qint64 m_trailing = 0;
};
