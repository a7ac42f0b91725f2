/*
 * Holds what the command sequences share: it turns commands into the model's codes and reply bytes
 * into numbers, and writes what the replies tell into the host's facts. Byte order is settled in
 * word() for replies and in sendWord() for requests, so a state can work with plain values.
 */
#include "framework/IToolState.h"

#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "model/DiagLog.h"
#include "model/WorkState.h"

#include <QtEndian>

IToolState::IToolState(IStateHost& stateHost, IGaugeLink& gaugeLink)
    : host(stateHost)
    , link(gaugeLink)
{
}

IToolState::~IToolState() = default;

const ProtocolTable& IToolState::table() const
{
    return host.table();
}

// The reply must hold at least its code byte.
GaugeCommand IToolState::commandOf(const QByteArray& reply) const
{
    return table().command(quint8(reply.at(0)));
}

quint32 IToolState::word(const QByteArray& payload) const
{
    // Bytes the payload lacks stay zero: a payload of 01 02 gives 0x00000201 in a little-endian
    // model and 0x01020000 in a big-endian one.
    uchar bytes[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < payload.size(); ++i)
        bytes[i] = uchar(payload.at(i));
    return table().bigEndian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
}

void IToolState::sendWord(GaugeCommand command, quint32 value, int timeoutMs)
{
    // Set before send(), because the link puts the bytes set since the last request after the
    // code.
    link.setTxWord(table().bigEndian ? qbswap(value) : value);
    send(command, timeoutMs);
}

void IToolState::send(GaugeCommand command, int timeoutMs)
{
    link.send(table().code(command), timeoutMs);
}

void IToolState::parseStatus(const QByteArray& payload)
{
    // The recording flag is bit 1 of the word in the model's byte order: the
    // first byte of the first model's reply, the last of the second's.
    host.facts().workState = (word(payload) & 0x2u) ? WorkState::Recording : WorkState::Ready;
}

void IToolState::dataLengthParse(const QByteArray& payload)
{
    const quint32 length = word(payload);
    host.facts().dataLength = length;
    DiagLog::plain(Q_FUNC_INFO) << " Datalength: " << length;
}

void IToolState::cycloParse(const QByteArray& payload)
{
    Cyclogramma parsed;
    table().cycloParsing(parsed, payload.left(table().cycloPayloadSize));
    host.facts().cyclogramma = parsed;
}

qint64 IToolState::clockOf(const QByteArray& payload) const
{
    // Widened before the base is added, so the sum does not wrap at 32 bits.
    return qint64(word(payload)) + table().clockBase();
}

void IToolState::clockParse(const QByteArray& payload, const char* function)
{
    host.facts().rtcTime = clockOf(payload);
    DiagLog::timed(function) << "rtc_time: " << word(payload);
    link.close();
    active = false;
}

void IToolState::emitProgress(int percent)
{
    if (percent == lastProgress)
        return;
    lastProgress = percent;
    host.progress(percent);
}
