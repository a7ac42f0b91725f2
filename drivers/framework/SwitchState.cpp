/*
 * Sends one start/stop command, then asks for the status, so that the host reports what the gauge
 * says and not what was requested.
 */
#include "framework/SwitchState.h"

#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"

SwitchState::SwitchState(IStateHost& stateHost, IGaugeLink& gaugeLink, bool switchOn)
    : IToolState(stateHost, gaugeLink)
    , on(switchOn)
{
}

void SwitchState::start()
{
    active = true;
    // The word sent is 1 for on and 0 for off, each with its own time-out from the table.
    sendWord(GaugeCommand::StartStop, on ? 1 : 0, on ? table().startTimeoutMs : table().stopTimeoutMs);
}

bool SwitchState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    if (command == GaugeCommand::StartStop) {
        send(GaugeCommand::Status, table().timeoutMs);
    } else if (command == GaugeCommand::Status) {
        parseStatus(reply.mid(1));
        link.close();
        active = false;
    } else {
        return false;
    }
    return true;
}

void SwitchState::finished()
{
    // Closing twice is harmless: SerialLink::close() touches the port only if it is open.
    link.close();
    host.updated();
}
