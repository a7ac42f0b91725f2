/*
 * Runs the inherited page copy from the model's first page up to its dump end page: start() sets
 * the range and requests pages, and each reply then goes to copyReply().
 */
#include "framework/DumpState.h"

#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"

void DumpState::start()
{
    active = true;
    address = quint32(table().firstPage);
    endAddress = quint64(table().dumpEndPage);
    requestPages(endAddress - address);
}

bool DumpState::rxProcess(const QByteArray& reply)
{
    return copyReply(commandOf(reply), reply.mid(1), Q_FUNC_INFO);
}

bool DumpState::writesDataFile() const
{
    return table().dumpAsDataFile;
}

void DumpState::finished()
{
    active = false;
    link.close();
    host.progressClosed();
    host.updated();
}

void DumpState::timeout() { }
