#include "framework/StatusState.h"

#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"

void StatusState::start()
{
    active = true;
    send(GaugeCommand::Status, table().timeoutMs);
}

bool StatusState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (command == GaugeCommand::Status) {
        parseStatus(payload);
        if (t.statusReadsClock)
            send(GaugeCommand::ClockRead, t.timeoutMs);
        else
            active = false;
    } else if (command == GaugeCommand::ClockRead && t.statusReadsClock) {
        const quint32 clock = word(payload);
        host.facts().rtcTime = qint64(clock) + t.clockBase();
        DiagLog::timed(Q_FUNC_INFO) << "rtc_time: " << clock;
        link.close();
        active = false;
    } else {
        return false;
    }
    return true;
}

void StatusState::finished()
{
    link.close();
    host.updated();
}

void StatusState::timeout() { }
