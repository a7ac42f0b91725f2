#include "framework/IToolState.h"

#include "framework/IGaugeLink.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"
#include "model/DiagLog.h"
#include "model/WorkState.h"

#include <QtEndian>

IToolState::IToolState(TuvoDevice* owner, IGaugeLink& gaugeLink)
    : device(owner)
    , link(gaugeLink)
{
}

IToolState::~IToolState() = default;

const ProtocolTable& IToolState::table() const
{
    return device->table();
}

GaugeCommand IToolState::commandOf(const QByteArray& reply) const
{
    return table().command(quint8(reply.at(0)));
}

quint32 IToolState::word(const QByteArray& payload) const
{
    uchar bytes[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < payload.size(); ++i)
        bytes[i] = uchar(payload.at(i));
    return table().bigEndian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
}

void IToolState::sendWord(GaugeCommand command, quint32 value, int timeoutMs)
{
    link.setTxWord(table().bigEndian ? qbswap(value) : value);
    send(command, timeoutMs);
}

void IToolState::send(GaugeCommand command, int timeoutMs)
{
    link.send(table().code(command), timeoutMs);
}

void IToolState::parseStatus(const QByteArray& payload)
{
    if (!device)
        return;
    // The recording flag is bit 1 of the word in the model's byte order: the
    // first byte of the first model's reply, the last of the second's.
    device->setWorkState((word(payload) & 0x2u) ? WorkState::Recording : WorkState::Ready);
}

void IToolState::dataLengthParse(const QByteArray& payload)
{
    if (!device)
        return;
    const quint32 length = word(payload);
    device->setDataLength(length);
    DiagLog::plain(Q_FUNC_INFO) << " Datalength: " << length;
}

void IToolState::cycloParse(const QByteArray& payload)
{
    if (device)
        device->parseCyclogramma(payload.left(table().cycloPayloadSize));
}

void IToolState::emitProgress(int percent)
{
    if (percent == lastProgress)
        return;
    lastProgress = percent;
    device->emitValueProgress(percent);
}
