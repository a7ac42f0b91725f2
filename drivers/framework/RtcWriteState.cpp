#include "framework/RtcWriteState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

#include <QDateTime>

void RtcWriteState::start()
{
    active = true;
    request();
}

void RtcWriteState::request()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!device->portIsOpen()) {
        DiagLog::timed(Q_FUNC_INFO) << " port is close";
        active = false;
        return;
    }
    DiagLog::timed(Q_FUNC_INFO) << now;
    sendWord(table().cmdClockWrite, quint32(now - table().clockBase), table().clockWriteTimeoutMs);
}

bool RtcWriteState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdClockWrite) {
        const quint32 result = word(payload);
        DiagLog::timed(Q_FUNC_INFO) << "status: " << result;
        if (t.clockWriteReportsRefusal && result == 0) {
            device->setRtcTime(0);
            device->closePort();
            active = false;
        } else {
            send(t.cmdClockRead, t.timeoutMs);
        }
    } else if (code == t.cmdClockRead) {
        const quint32 clock = word(payload);
        device->setRtcTime(qint64(clock) + t.clockBase);
        DiagLog::timed(Q_FUNC_INFO) << "rtc_time: " << clock;
        device->closePort();
        active = false;
    } else {
        DiagLog::timed(Q_FUNC_INFO);
        return false;
    }
    return true;
}

void RtcWriteState::finished()
{
    DiagLog::timed(Q_FUNC_INFO);
    device->closePort();
    device->emitDeviceUpdate();
}

void RtcWriteState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
