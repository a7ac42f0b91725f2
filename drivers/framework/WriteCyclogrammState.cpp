/*
 * Sends the packed block as the payload of the write command, then lets each accepted reply choose
 * the next command until the read-back is parsed and the link closed. setBlock has to come before
 * start. Where the table sets cycloWriteWaitsBusy, Busy polls sit between the write and the read.
 */
#include "framework/WriteCyclogrammState.h"

#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"

void WriteCyclogrammState::start()
{
    DiagLog::timed(Q_FUNC_INFO);
    active = true;
    link.setTxPayload(block);
    send(GaugeCommand::CycloWrite, table().cycloWriteTimeoutMs);
}

bool WriteCyclogrammState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (command == GaugeCommand::CycloWrite) {
        DiagLog::timed(Q_FUNC_INFO) << " UCYCLO_WRITE";
        send(t.cycloWriteWaitsBusy ? GaugeCommand::Busy : GaugeCommand::CycloRead, t.timeoutMs);
    } else if (command == GaugeCommand::Busy && t.cycloWriteWaitsBusy) {
        // Bit 0 of the first byte means still busy: 0x03 polls again, while 0x02 or an empty
        // payload moves on to the read.
        const bool busy = !payload.isEmpty() && (quint8(payload.at(0)) & 0x1);
        send(busy ? GaugeCommand::Busy : GaugeCommand::CycloRead, t.timeoutMs);
    } else if (command == GaugeCommand::CycloRead) {
        DiagLog::timed(Q_FUNC_INFO) << " UCYCLO_READ";
        cycloParse(payload);
        link.close();
        active = false;
    } else {
        return false;
    }
    return true;
}

void WriteCyclogrammState::finished()
{
    DiagLog::timed(Q_FUNC_INFO);
    link.close();
    host.updated();
}

void WriteCyclogrammState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
