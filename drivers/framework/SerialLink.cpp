#include "framework/SerialLink.h"

#include "framework/DeviceLog.h"
#include "framework/ProtocolTable.h"

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

int longestReply(const ProtocolTable& table)
{
    int longest = 0;
    for (const ProtocolTable::Command& command : table.commands)
        longest = std::max(longest, command.replyLength);
    return longest;
}

} // namespace

SerialLink::SerialLink(const ProtocolTable& table, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_txBuffer(table.txBufferSize, '\0')
{
    // Room for the longest reply and a chunk beyond it, so that receiving
    // never allocates during a memory read.
    m_rxBuffer.reserve(longestReply(table) + 4096);
    m_timer.setSingleShot(true);
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &SerialLink::onTimer);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::onPortError);
}

bool SerialLink::open(const QString& portName)
{
    m_port.setPortName(portName);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    m_txLength = 0;
    m_expectedLength = 0;
    m_waiting = false;
    m_discardRx = true;
    m_settling = false;
    m_requestHeld = false;
    // Another port, or the same one later, is another line: what was
    // learned of the last one's replies does not hold for it.
    m_wait = ReplyWait();
    return true;
}

void SerialLink::close()
{
    m_settling = false;
    m_requestHeld = false;
    if (m_port.isOpen())
        m_port.close();
}

void SerialLink::stop()
{
    m_timer.stop();
    m_waiting = false;
    m_expectedLength = 0;
    m_settling = false;
    m_requestHeld = false;
}

void SerialLink::send(quint8 code, int timeoutMs)
{
    m_discardRx = true;
    m_txBuffer[0] = char(code);
    m_expectedLength = m_table.replyLength(code);
    m_code = code;
    m_txLength = qMin(m_table.requestLength(code), m_txBuffer.size());
    m_timeoutMs = timeoutMs;
    ++m_requests;
    if (m_settling) {
        m_requestHeld = true;
        return;
    }
    transmitFirst();
}

void SerialLink::transmitFirst()
{
    m_requestHeld = false;
    m_wait.begin(m_code, scaledTimeout(), m_clock.elapsed());
    transmit();
    waitFromNow();
}

void SerialLink::setTxWord(quint32 value)
{
    for (int i = 0; i < 4; ++i)
        m_txBuffer[1 + i] = char((value >> (8 * i)) & 0xFF);
}

void SerialLink::setTxPayload(const QByteArray& bytes)
{
    const int length = qMin(bytes.size(), m_txBuffer.size() - 1);
    std::copy_n(bytes.constData(), length, m_txBuffer.data() + 1);
}

void SerialLink::transmit()
{
    const char* data = m_txBuffer.constData();
    qint64 length = m_txLength;
#ifdef Q_OS_UNIX
    // Straight onto the line while the port has nothing queued: through the
    // port the request would wait for a write notifier, two more turns of
    // the event loop for each of the tens of thousands of requests of a
    // memory read. What the line does not take at once, and any error, is
    // left to the port.
    if (m_port.bytesToWrite() == 0) {
        const ssize_t written = ::write(m_port.handle(), data, size_t(length));
        if (written == length)
            return;
        if (written > 0) {
            data += written;
            length -= written;
        }
    }
#endif
    m_port.write(data, length);
    m_port.flush();
}

void SerialLink::resetCounts()
{
    m_requests = 0;
    m_resends = 0;
}

int SerialLink::scaledTimeout() const
{
    return qMax(1, int(m_timeoutMs * m_timeoutScale));
}

void SerialLink::armTimer(qint64 intervalMs)
{
    m_timerDueMs = m_clock.elapsed() + intervalMs;
    m_timer.start(int(intervalMs));
}

void SerialLink::waitFromNow()
{
    m_waiting = true;
    m_lastActivityMs = m_clock.elapsed();
    const qint64 deadline = m_lastActivityMs + m_wait.waitMs();
    // A timer due before the deadline looks again when it fires; only one
    // due after it (a slow command's before) has to be brought forward.
    if (!m_timer.isActive() || m_timerDueMs > deadline)
        armTimer(m_wait.waitMs());
}

void SerialLink::onReadyRead()
{
    if (m_expectedLength == 0 || m_settling) {
        // Nothing was asked for, or it is a late duplicate: the quiet the
        // next request waits for starts again.
        m_port.skip(m_port.bytesAvailable());
        if (m_settling)
            m_lastActivityMs = m_clock.elapsed();
        return;
    }
    if (m_discardRx) {
        m_discardRx = false;
        m_rxBuffer.resize(0);
    }
    const int kept = m_rxBuffer.size();
    const qint64 available = m_port.bytesAvailable();
    m_rxBuffer.resize(kept + int(available));
    const qint64 got = qMax<qint64>(0, m_port.read(m_rxBuffer.data() + kept, available));
    m_rxBuffer.resize(kept + int(got));
    if (m_rxBuffer.size() < m_expectedLength) {
        // A slow link is still answering: the time-out counts from the last
        // byte, so that a reply arriving byte by byte is not re-sent for.
        if (got > 0 && m_waiting)
            m_lastActivityMs = m_clock.elapsed();
        return;
    }
    m_waiting = false;
    m_wait.answered(m_clock.elapsed());
    if (m_wait.transmissions() > 1) {
        m_settling = true;
        m_quietMs = m_wait.settleMs();
        m_lastActivityMs = m_clock.elapsed();
        armTimer(m_quietMs);
    }
    // Shared, not copied: the receiver may send the next request, or open
    // the port for its next sequence, while it still reads this reply.
    const QByteArray reply = m_rxBuffer;
    emit replyReceived(reply);
}

void SerialLink::settle()
{
    const qint64 left = m_lastActivityMs + m_quietMs - m_clock.elapsed();
    if (left > 0) {
        armTimer(left);
        return;
    }
    m_settling = false;
    m_discardRx = true;
    if (m_requestHeld)
        transmitFirst();
}

void SerialLink::ignoreReply(const QByteArray& reply)
{
    DeviceLog::line(m_table, "onReadyRead", QStringLiteral(" unexpected reply code %1").arg(quint8(reply.at(0))));
    m_discardRx = true;
    // The request is still open: its own reply is waited for, not quiet.
    m_settling = false;
    m_requestHeld = false;
    waitFromNow();
}

void SerialLink::onTimer()
{
    if (m_settling) {
        settle();
        return;
    }
    if (!m_waiting || m_txLength == 0)
        return;
    const qint64 left = m_lastActivityMs + m_wait.waitMs() - m_clock.elapsed();
    if (left > 0) {
        armTimer(left);
        return;
    }
    if (m_wait.resend(m_clock.elapsed())) {
        DeviceLog::line(m_table, "onTimer", QStringLiteral(" resend"));
        ++m_resends;
        transmit();
        m_discardRx = true;
        waitFromNow();
        return;
    }
    m_waiting = false;
    emit noAnswer();
}

void SerialLink::onPortError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    // The other end is gone; Qt would report ReadError in a tight loop.
    DeviceLog::line(m_table, "onPortError", QStringLiteral(" %1").arg(m_port.errorString()));
    emit lost();
}
