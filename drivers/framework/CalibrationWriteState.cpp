/*
 * Runs one exchange as a chain of replies: the status reply triggers the write of the block, the
 * write reply triggers a read, and the read reply goes to the host. setBlock() has to come before
 * the status reply, since only then is the block handed to the link.
 */
#include "framework/CalibrationWriteState.h"

#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"

void CalibrationWriteState::start()
{
    active = true;
    send(GaugeCommand::Status, table().timeoutMs);
}

bool CalibrationWriteState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (command == GaugeCommand::Status) {
        parseStatus(payload);
        link.setTxPayload(block);
        send(GaugeCommand::CalibrationWrite, t.timeoutMs);
    } else if (command == GaugeCommand::CalibrationWrite) {
        send(GaugeCommand::CalibrationRead, t.timeoutMs);
    } else if (command == GaugeCommand::CalibrationRead) {
        // No command follows, so the chain ends with the calibration as the gauge returned it, not
        // as it was sent.
        host.parsingCalibration(payload);
        active = false;
    } else {
        return false;
    }
    return true;
}

void CalibrationWriteState::finished()
{
    link.close();
    host.updated();
}

void CalibrationWriteState::timeout() { }
