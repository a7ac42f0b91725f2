/*
 * Searches a gauge model's command rows linearly, from command to code or from code to command and
 * lengths. The first matching row wins, and a miss gives 0 or Unused instead of an error.
 */
#include "framework/ProtocolTable.h"

#include <algorithm>

quint8 ProtocolTable::code(GaugeCommand wanted) const
{
    const auto row =
        std::find_if(commands.cbegin(), commands.cend(), [wanted](const Command& c) { return c.command == wanted; });
    return row == commands.cend() ? 0 : row->code;
}

GaugeCommand ProtocolTable::command(quint8 code) const
{
    const Command* row = find(code);
    return row ? row->command : GaugeCommand::Unused;
}

int ProtocolTable::requestLength(int code) const
{
    const Command* row = find(code);
    return row ? row->requestLength : 0;
}

int ProtocolTable::replyLength(int code) const
{
    const Command* row = find(code);
    return row ? row->replyLength : 0;
}

const ProtocolTable::Command* ProtocolTable::find(int code) const
{
    const auto row =
        std::find_if(commands.cbegin(), commands.cend(), [code](const Command& c) { return c.code == code; });
    // The pointer refers into commands, so it holds only while that vector is unchanged.
    return row == commands.cend() ? nullptr : &*row;
}
