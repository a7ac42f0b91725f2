#include "framework/WriteCyclogrammState.h"

#include "model/DiagLog.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"

void WriteCyclogrammState::start()
{
    DiagLog::timed(Q_FUNC_INFO);
    active = true;
    device->setTxPayload(block);
    send(table().cmdCycloWrite, table().cycloWriteTimeoutMs);
}

bool WriteCyclogrammState::rxProcess(const QByteArray& reply)
{
    const quint8 code = quint8(reply.at(0));
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (code == t.cmdCycloWrite) {
        DiagLog::timed(Q_FUNC_INFO) << " UCYCLO_WRITE";
        send(t.cycloWriteWaitsBusy ? t.cmdBusy : t.cmdCycloRead, t.timeoutMs);
    } else if (code == t.cmdBusy && t.cycloWriteWaitsBusy) {
        const bool busy = !payload.isEmpty() && (quint8(payload.at(0)) & 0x1);
        send(busy ? t.cmdBusy : t.cmdCycloRead, t.timeoutMs);
    } else if (code == t.cmdCycloRead) {
        DiagLog::timed(Q_FUNC_INFO) << " UCYCLO_READ";
        cycloParse(payload);
        device->closePort();
        active = false;
    } else {
        return false;
    }
    return true;
}

void WriteCyclogrammState::finished()
{
    DiagLog::timed(Q_FUNC_INFO);
    device->closePort();
    device->emitDeviceUpdate();
}

void WriteCyclogrammState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
