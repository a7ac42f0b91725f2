/*
 * Requests the status and, where the protocol table asks for it, the clock straight after, then
 * closes the port and tells the host.
 */
#include "framework/StatusState.h"

#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"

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
        // A gauge without this step is done after one reply; otherwise the state stays active
        // because a second request is now open.
        if (t.statusReadsClock)
            send(GaugeCommand::ClockRead, t.timeoutMs);
        else
            active = false;
    } else if (command == GaugeCommand::ClockRead && t.statusReadsClock) {
        clockParse(payload, Q_FUNC_INFO);
    } else {
        // Tells the device that the reply was not the awaited one.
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
