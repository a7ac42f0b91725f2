/*
 * Keeps one request in flight and moves on only when a reply arrives: an erase reply leads to a
 * Busy poll, and a Busy reply either polls again or steps down to the next sector.
 */
#include "framework/EraseState.h"

#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"

void EraseState::start()
{
    active = true;
    sector = table().sectors - 1;
    // Not a percentage: the first one, 0, is always sent.
    lastProgress = -1;
    DiagLog::timed(Q_FUNC_INFO) << " address = " << sector;
    sendWord(GaugeCommand::EraseSector, quint32(sector), table().timeoutMs);
}

bool EraseState::rxProcess(const QByteArray& reply)
{
    const GaugeCommand command = commandOf(reply);
    const QByteArray payload = reply.mid(1);
    const ProtocolTable& t = table();
    if (command == GaugeCommand::EraseSector) {
        send(GaugeCommand::Busy, t.timeoutMs);
    } else if (command == GaugeCommand::Busy) {
        // Bit 0 of the first byte is the busy flag; an empty payload counts as idle.
        const bool busy = !payload.isEmpty() && (quint8(payload.at(0)) & 0x1);
        if (busy) {
            send(GaugeCommand::Busy, t.timeoutMs);
            return true;
        }
        --sector;
        if (sector < 0) {
            host.facts().dataLength = 0;
            link.close();
            active = false;
            host.progressClosed();
            return true;
        }
        // With 4 sectors and a base of 3, finishing sector 3 leaves sector at 2 and sends (3 - 2)
        // * 100 / 4 = 25.
        emitProgress((t.eraseProgressBase - sector) * 100 / t.sectors);
        DiagLog::timed(Q_FUNC_INFO) << " address = " << sector;
        sendWord(GaugeCommand::EraseSector, quint32(sector), t.timeoutMs);
    } else {
        return false;
    }
    return true;
}

void EraseState::finished()
{
    DiagLog::timed(Q_FUNC_INFO);
    link.close();
    host.updated();
}

void EraseState::timeout()
{
    DiagLog::timed(Q_FUNC_INFO);
}
