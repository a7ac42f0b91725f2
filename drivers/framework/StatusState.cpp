#include "framework/StatusState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

void StatusState::start()
{
    active = true;
    send(table().cmdStatus, table().timeoutMs);
}

bool StatusState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdStatus) {
        parseStatus(payload);
        if (t.statusReadsClock)
            send(t.cmdClockRead, t.timeoutMs);
        else
            active = false;
    } else if (code == t.cmdClockRead && t.statusReadsClock) {
        const quint32 clock = word(payload);
        device->setRtcTime(qint64(clock) + t.clockBase);
        DiagLog::timed(Q_FUNC_INFO) << "rtc_time: " << clock;
        device->closePort();
        active = false;
    } else {
        return false;
    }
    return true;
}

void StatusState::finished()
{
    device->closePort();
    device->emitDeviceUpdate();
}

void StatusState::timeout()
{
}
