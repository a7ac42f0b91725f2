#pragma once

#include "framework/IGaugeLink.h"
#include "framework/ReplyWait.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

struct ProtocolTable;

// The serial line to one gauge: opens the port, frames fixed-length
// requests, collects a reply across the chunks it arrives in, re-sends on
// time-out and notices when the other end is gone. What a reply means is
// up to the device that owns the link.
//
// A request that had to be sent again may be answered more than once: the
// reply that was late as well as the one to the re-send. Its replies carry
// no request number, so the next request waits until the line has been
// quiet for a while, and what arrives meanwhile is thrown away; otherwise a
// late duplicate of page N would be taken for page N+1.
class SerialLink : public QObject, public IGaugeLink
{
    Q_OBJECT
public:
    static constexpr int MaxTransmissions = ReplyWait::MaxTransmissions;

    explicit SerialLink(const ProtocolTable& table, QObject* parent = nullptr);

    // Opens the port afresh, with nothing sent or received yet.
    bool open(const QString& portName);
    QString errorString() const { return m_port.errorString(); }
    // Waits for nothing more: no reply is taken and nothing is re-sent.
    void stop();
    // Counts this reply, just received, as no answer: it is dropped and the
    // time-out runs again, so that the request is sent once more.
    void ignoreReply(const QByteArray& reply);
    // Requests sent, each counted once, and the times one was sent again
    // for want of an answer since the counts were last reset: how reliable
    // the line is.
    int requests() const { return m_requests; }
    int resends() const { return m_resends; }
    void resetCounts();
    // Tests shorten the reply time-outs with this; the gauges need the full ones.
    void setTimeoutScale(double scale) { m_timeoutScale = scale; }

    void send(quint8 code, int timeoutMs) override;
    void setTxWord(quint32 value) override;
    void setTxPayload(const QByteArray& bytes) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }

signals:
    // A reply of at least the length the request expects.
    void replyReceived(const QByteArray& reply);
    // The request went out at least MaxTransmissions times, and waited at
    // least its full time-out for each, without a complete reply.
    void noAnswer();
    // The other end of the port is gone.
    void lost();

private slots:
    void onReadyRead();
    void onTimer();
    void onPortError(QSerialPort::SerialPortError error);

private:
    // The reply is waited for from now: the time-out runs again in full.
    void waitFromNow();
    int scaledTimeout() const;
    void armTimer(qint64 intervalMs);
    void transmit();
    // Sends the request prepared by send(), now that the line is quiet.
    void transmitFirst();
    // Runs out the wait for quiet after a re-sent request's reply.
    void settle();

    const ProtocolTable& m_table;
    QSerialPort m_port;
    // Fires at the latest when the reply's time is up; whether it is up is
    // decided by the time of the last activity, so that requests and bytes
    // do not restart the timer.
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_timerDueMs = 0;
    qint64 m_lastActivityMs = 0;
    bool m_waiting = false;
    QByteArray m_txBuffer;
    int m_txLength = 0;
    // Received bytes, kept in place between requests. What is left from an
    // earlier request is dropped when the next bytes arrive, not when the
    // request goes out: the state that sends it may still be reading the
    // reply it answers.
    QByteArray m_rxBuffer;
    bool m_discardRx = false;
    int m_expectedLength = 0;
    int m_timeoutMs = 0;
    ReplyWait m_wait;
    quint8 m_code = 0;
    // After the reply to a re-sent request, until the line is quiet.
    bool m_settling = false;
    int m_quietMs = 0;
    bool m_requestHeld = false;
    double m_timeoutScale = 1.0;
    int m_requests = 0;
    int m_resends = 0;
};
