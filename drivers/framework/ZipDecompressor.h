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
    // Whether the last input's stream went on beyond the result's length.
    bool overflowed() const { return m_overflowed; }
    // Whether the last input was no valid stream: a wrong header, bad data
    // or a check value that does not match what came out.
    bool corrupt() const { return m_corrupt; }
    // Bytes of the last input after the end of its whole stream.
    qint64 trailing() const { return m_trailing; }

private:
    QByteArray m_result;
    qint64 m_restored = 0;
    bool m_inputEnded = false;
    bool m_overflowed = false;
    bool m_corrupt = false;
    qint64 m_trailing = 0;
};
