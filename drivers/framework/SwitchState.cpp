#include "framework/SwitchState.h"

#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

SwitchState::SwitchState(TuvoDevice* device, bool switchOn)
    : IToolState(device)
    , on(switchOn)
{
}

void SwitchState::start()
{
    active = true;
    sendWord(table().cmdStartStop, on ? 1 : 0, on ? table().startTimeoutMs : table().stopTimeoutMs);
}

bool SwitchState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    if (code == table().cmdStartStop) {
        send(table().cmdStatus, table().timeoutMs);
    } else if (code == table().cmdStatus) {
        parseStatus(reply.mid(1));
        device->closePort();
        active = false;
    } else {
        return false;
    }
    return true;
}

void SwitchState::finished()
{
    device->closePort();
    device->emitDeviceUpdate();
}
