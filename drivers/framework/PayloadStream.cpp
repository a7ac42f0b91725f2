/*
 * Inflates a payload piece by piece. open() checks the header, moves the file behind it and starts
 * zlib; each read() then carries on where the last one stopped, because the zlib state, the input
 * window and the position stay in the object between calls. A failure is final: later reads give
 * 0.
 */
#include "framework/PayloadStream.h"

#include "framework/DamageText.h"
#include "model/DiagLog.h"
#include "model/RegularFile.h"

namespace {

// The window through which the compressed stream is read.
constexpr int InputChunk = 64 * 1024;

} // namespace

PayloadStream::PayloadStream(const QString& path)
    : m_file(path)
{
}

PayloadStream::~PayloadStream()
{
    // inflateEnd() may only follow a successful inflateInit(), which m_zipReady records.
    if (m_zipReady)
        inflateEnd(&m_zip);
}

bool PayloadStream::open(DataFileHeader& header, QString* damage)
{
    if (!DataFile::readDataFile(m_file.fileName(), header))
        return false;
    if (m_file.size() < DataFile::HeaderSize) {
        if (damage)
            *damage = DamageText::endsEarly(m_file.size(), DataFile::HeaderSize);
        return false;
    }
    QString refusal;
    if (!RegularFile::open(m_file, RegularFile::DataFileBytes, &refusal)) {
        DiagLog::timed(Q_FUNC_INFO) << m_file.fileName() << refusal;
        return false;
    }
    if (!m_file.seek(DataFile::HeaderSize)) {
        DiagLog::timed(Q_FUNC_INFO) << m_file.fileName() << m_file.errorString();
        return false;
    }
    if (inflateInit(&m_zip) != Z_OK)
        return false;
    m_zipReady = true;
    m_length = header.payloadSize;
    m_input.resize(InputChunk);
    return true;
}

qint64 PayloadStream::read(char* out, qint64 size)
{
    if (!m_zipReady || m_failed)
        return 0;
    // With a stored length of 1000 and 900 bytes read, a request for 256 gives 100. At the end
    // wanted is 0, the loop does not run, and 0 comes back without failed() being set.
    const qint64 wanted = qMin(size, m_length - m_position);
    m_zip.next_out = reinterpret_cast<Bytef*>(out);
    m_zip.avail_out = uInt(wanted);
    while (m_zip.avail_out > 0) {
        // Input left over from the previous call is used up first; refilling earlier would
        // overwrite bytes not yet inflated.
        if (m_zip.avail_in == 0) {
            const qint64 got = m_file.read(m_input.data(), m_input.size());
            if (got <= 0) {
                DiagLog::timed(Q_FUNC_INFO) << m_file.fileName() << "stream ends after"
                                            << m_position + (wanted - m_zip.avail_out) << "of" << m_length << "bytes";
                m_failed = true;
                break;
            }
            m_zip.next_in = reinterpret_cast<Bytef*>(m_input.data());
            m_zip.avail_in = uInt(got);
        }
        const int result = inflate(&m_zip, Z_NO_FLUSH);
        // A stream that ends just as the output is full is no failure: the loop then stops by
        // itself.
        if (result == Z_STREAM_END && m_zip.avail_out > 0) {
            DiagLog::timed(Q_FUNC_INFO) << m_file.fileName() << "stream holds less than" << m_length << "bytes";
            m_failed = true;
            break;
        }
        if (result != Z_OK && result != Z_STREAM_END) {
            DiagLog::timed(Q_FUNC_INFO) << m_file.fileName() << "stream is damaged:" << m_zip.msg;
            m_failed = true;
            break;
        }
    }
    // Bytes inflated before a failure still count and are returned, so a caller has to ask
    // failed() as well.
    const qint64 produced = wanted - qint64(m_zip.avail_out);
    m_position += produced;
    return produced;
}
