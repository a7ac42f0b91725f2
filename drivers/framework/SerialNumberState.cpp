/*
 * Reads the status first, writes the serial number only if the gauge is not recording, then reads
 * the descriptor again so that the host's facts show the new identity. A recording gauge ends the
 * sequence unwritten, yet finished() still closes the port and updates the host.
 */
#include "framework/SerialNumberState.h"

#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"
#include "model/WorkState.h"

// Must be called before start(); the protocol table decides which of the two forms is sent.
void SerialNumberState::setSerial(const QByteArray& bytes, quint32 number)
{
    serialBytes = bytes;
    serialNumber = number;
}

void SerialNumberState::start()
{
    active = true;
    send(GaugeCommand::Status, table().timeoutMs);
}

bool SerialNumberState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (command == GaugeCommand::Status) {
        parseStatus(payload);
        if (WorkState::isRecording(host.facts().workState)) {
            active = false;
        } else if (t.serialAsText) {
            // The payload goes into the transmit buffer before send(), which may put the request
            // on the line immediately.
            link.setTxPayload(serialBytes);
            send(GaugeCommand::SerialWrite, t.timeoutMs);
        } else {
            sendWord(GaugeCommand::SerialWrite, serialNumber, t.timeoutMs);
        }
    } else if (command == GaugeCommand::SerialWrite) {
        send(GaugeCommand::Descriptor, t.timeoutMs);
    } else if (command == GaugeCommand::Descriptor) {
        // Called for its side effect of storing the descriptor; the verdict does not change how
        // the sequence ends.
        host.isNeeded(payload);
        active = false;
    } else {
        return false;
    }
    return true;
}

void SerialNumberState::finished()
{
    link.close();
    host.updated();
}

void SerialNumberState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
