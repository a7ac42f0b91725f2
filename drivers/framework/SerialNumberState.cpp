#include "framework/SerialNumberState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"
#include "model/WorkState.h"

void SerialNumberState::setSerial(const QByteArray& bytes, quint32 number)
{
    serialBytes = bytes;
    serialNumber = number;
}

void SerialNumberState::start()
{
    active = true;
    send(table().cmdStatus, table().timeoutMs);
}

bool SerialNumberState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdStatus) {
        parseStatus(payload);
        if (WorkState::isRecording(device->workState())) {
            active = false;
        } else if (t.serialAsText) {
            device->setTxPayload(serialBytes);
            send(t.cmdSerialWrite, t.timeoutMs);
        } else {
            sendWord(t.cmdSerialWrite, serialNumber, t.timeoutMs);
        }
    } else if (code == t.cmdSerialWrite) {
        send(t.cmdDescriptor, t.timeoutMs);
    } else if (code == t.cmdDescriptor) {
        device->isNeeded(payload);
        active = false;
    } else {
        return false;
    }
    return true;
}

void SerialNumberState::finished()
{
    device->closePort();
    device->emitDeviceUpdate();
}

void SerialNumberState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
