/*
 * Sets the gauge clock from the computer's and reads it back. start() sends the write through
 * request(); its reply leads to a clock read, whose reply goes to clockParse(). A refused write
 * ends the exchange early.
 */
#include "framework/RtcWriteState.h"

#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"

#include <QDateTime>

void RtcWriteState::start()
{
    active = true;
    request();
}

void RtcWriteState::request()
{
    // The gauge counts from its own base, so the word sent is the difference: 1000 seconds after
    // clockBase() it is 1000.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!link.isOpen()) {
        DiagLog::timed(Q_FUNC_INFO) << " port is close";
        active = false;
        return;
    }
    DiagLog::timed(Q_FUNC_INFO) << now;
    sendWord(GaugeCommand::ClockWrite, quint32(now - table().clockBase()), table().clockWriteTimeoutMs);
}

bool RtcWriteState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (command == GaugeCommand::ClockWrite) {
        const quint32 result = word(payload);
        DiagLog::timed(Q_FUNC_INFO) << "status: " << result;
        // Only models that report refusals stop on 0, with rtcTime cleared and no read-back; for
        // the others a 0 is just logged.
        if (t.clockWriteReportsRefusal && result == 0) {
            host.facts().rtcTime = 0;
            link.close();
            active = false;
        } else {
            send(GaugeCommand::ClockRead, t.timeoutMs);
        }
    } else if (command == GaugeCommand::ClockRead) {
        clockParse(payload, Q_FUNC_INFO);
    } else {
        DiagLog::timed(Q_FUNC_INFO);
        return false;
    }
    return true;
}

void RtcWriteState::finished()
{
    DiagLog::timed(Q_FUNC_INFO);
    link.close();
    host.updated();
}

void RtcWriteState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
