#include "framework/CalibrationWriteState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

void CalibrationWriteState::start()
{
    active = true;
    send(table().cmdStatus, table().timeoutMs);
}

bool CalibrationWriteState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdStatus) {
        parseStatus(payload);
        device->setTxPayload(block);
        send(t.cmdCalibrationWrite, t.timeoutMs);
    } else if (code == t.cmdCalibrationWrite) {
        send(t.cmdCalibrationRead, t.timeoutMs);
    } else if (code == t.cmdCalibrationRead) {
        device->parsingCalibration(payload);
        active = false;
    } else {
        return false;
    }
    return true;
}

void CalibrationWriteState::finished()
{
    device->closePort();
    device->emitDeviceUpdate();
}

void CalibrationWriteState::timeout()
{
}
