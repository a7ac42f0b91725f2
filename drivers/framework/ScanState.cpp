#include "framework/ScanState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

void ScanState::start()
{
    DiagLog::timed(Q_FUNC_INFO);
    active = true;
    found = false;
    send(table().cmdDescriptor, table().timeoutMs);
}

bool ScanState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdDescriptor) {
        if (!device->isNeeded(payload)) {
            active = false;
            found = false;
            DiagLog::timed(Q_FUNC_INFO) << "descriptor is not valid";
        } else {
            send(t.cmdStatus, t.timeoutMs);
        }
    } else if (code == t.cmdStatus) {
        parseStatus(payload);
        send(t.cmdDataLength, t.timeoutMs);
    } else if (code == t.cmdDataLength) {
        dataLengthParse(payload);
        send(t.cmdCalibrationRead, t.timeoutMs);
    } else if (code == t.cmdCalibrationRead) {
        device->parsingCalibration(payload);
        send(t.cmdCycloRead, t.timeoutMs);
    } else if (code == t.cmdCycloRead) {
        cycloParse(payload);
        active = false;
        found = true;
    } else {
        return false;
    }
    return true;
}

void ScanState::finished()
{
    DiagLog::timed(Q_FUNC_INFO);
    device->closePort();
    if (found)
        device->emitToolFound();
    else
        device->emitAnotheToolFound();
}

void ScanState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
