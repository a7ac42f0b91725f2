#include "framework/SerialLink.h"

#include "framework/DeviceLog.h"
#include "framework/ProtocolTable.h"

#include <algorithm>

SerialLink::SerialLink(const ProtocolTable& table, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_txBuffer(table.txBufferSize, '\0')
{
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
    m_discardRx = false;
    m_rxBuffer.clear();
    return true;
}

void SerialLink::close()
{
    if (m_port.isOpen())
        m_port.close();
}

void SerialLink::stop()
{
    m_timer.stop();
    m_expectedLength = 0;
}

void SerialLink::send(quint8 code, int timeoutMs)
{
    m_rxBuffer.clear();
    m_discardRx = false;
    m_txBuffer[0] = char(code);
    m_expectedLength = m_table.replyLength(code);
    m_retriesLeft = MaxTransmissions;
    m_txLength = qMin(m_table.requestLength(code), m_txBuffer.size());
    m_timeoutMs = timeoutMs;
    ++m_requests;
    transmit();
    startTimer();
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
    m_port.write(m_txBuffer.constData(), m_txLength);
    // Out now rather than on the next turn of the event loop: a memory read
    // is tens of thousands of request/reply rounds.
    m_port.flush();
}

void SerialLink::resetCounts()
{
    m_requests = 0;
    m_resends = 0;
}

void SerialLink::startTimer()
{
    m_timer.start(qMax(1, int(m_timeoutMs * m_timeoutScale)));
}

void SerialLink::onReadyRead()
{
    const QByteArray bytes = m_port.readAll();
    if (m_expectedLength == 0)
        return;
    if (m_discardRx) {
        m_discardRx = false;
        m_rxBuffer.clear();
    }
    m_rxBuffer += bytes;
    if (m_rxBuffer.size() < m_expectedLength) {
        // A slow link is still answering: the time-out counts from the last
        // byte, so that a reply arriving byte by byte is not re-sent for.
        if (!bytes.isEmpty() && m_timer.isActive())
            startTimer();
        return;
    }
    m_timer.stop();
    const QByteArray reply = m_rxBuffer;
    emit replyReceived(reply);
}

void SerialLink::ignoreReply(const QByteArray& reply)
{
    DeviceLog::line(m_table, "onReadyRead", QStringLiteral(" unexpected reply code %1").arg(quint8(reply.at(0))));
    m_rxBuffer.clear();
    startTimer();
}

void SerialLink::onTimer()
{
    m_timer.stop();
    if (m_txLength == 0)
        return;
    if (--m_retriesLeft > 0) {
        DeviceLog::line(m_table, "onTimer", QStringLiteral(" resend"));
        ++m_resends;
        transmit();
        m_discardRx = true;
        startTimer();
        return;
    }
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
