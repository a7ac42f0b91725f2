/*
 * Identifies a gauge by a fixed chain of requests in which each accepted reply triggers the next:
 * descriptor, status, data length, calibration, cyclogram. A descriptor the host refuses ends the
 * chain at once. The state goes inactive at either end, and finished() then reports the outcome
 * kept in found.
 */
#include "framework/ScanState.h"

#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"

void ScanState::start()
{
    DiagLog::timed(Q_FUNC_INFO);
    active = true;
    // The same object serves later searches, so an earlier success must not carry over.
    found = false;
    send(GaugeCommand::Descriptor, table().timeoutMs);
}

bool ScanState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (command == GaugeCommand::Descriptor) {
        if (!host.isNeeded(payload)) {
            active = false;
            found = false;
            DiagLog::timed(Q_FUNC_INFO) << "descriptor is not valid";
        } else {
            send(GaugeCommand::Status, t.timeoutMs);
        }
    } else if (command == GaugeCommand::Status) {
        parseStatus(payload);
        send(GaugeCommand::DataLength, t.timeoutMs);
    } else if (command == GaugeCommand::DataLength) {
        dataLengthParse(payload);
        send(GaugeCommand::CalibrationRead, t.timeoutMs);
    } else if (command == GaugeCommand::CalibrationRead) {
        host.parsingCalibration(payload);
        send(GaugeCommand::CycloRead, t.timeoutMs);
    } else if (command == GaugeCommand::CycloRead) {
        cycloParse(payload);
        active = false;
        // Set only after the last reply, so a chain broken off midway does not count as found.
        found = true;
    } else {
        return false;
    }
    return true;
}

void ScanState::finished()
{
    DiagLog::timed(Q_FUNC_INFO);
    // The port is released before the result is told, because begin() refuses a new operation
    // while the link is open.
    link.close();
    host.searched(found);
}

void ScanState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
