#pragma once

#include "framework/GaugeCommand.h"

#include <QByteArray>

class IGaugeLink;
class IStateHost;
struct ProtocolTable;

// One command sequence of a gauge. The device makes one state current at a
// time, hands it every complete reply and ends the sequence when the state
// is no longer active. The state sends its requests over the link and
// tells its host what the replies say.
class IToolState
{
public:
    IToolState(IStateHost& stateHost, IGaugeLink& gaugeLink);
    virtual ~IToolState();

    virtual void start() = 0;
    virtual void finished() = 0;
    // Returns false for a reply code this state does not expect: the device
    // then treats the request as unanswered.
    virtual bool rxProcess(const QByteArray& reply) = 0;
    virtual void timeout() = 0;

    bool isActive() const { return active; }
    void setLastProgress(int value) { lastProgress = value; }

protected:
    const ProtocolTable& table() const;
    // The command a reply answers, from its code byte.
    GaugeCommand commandOf(const QByteArray& reply) const;
    // A 32-bit word in the model's byte order, from the start of the payload.
    quint32 word(const QByteArray& payload) const;
    void sendWord(GaugeCommand command, quint32 value, int timeoutMs);
    void send(GaugeCommand command, int timeoutMs);

    void parseStatus(const QByteArray& payload);
    void dataLengthParse(const QByteArray& payload);
    void cycloParse(const QByteArray& payload);
    // The gauge clock a clock reply carries, in seconds since 1970.
    qint64 clockOf(const QByteArray& payload) const;
    // Takes a clock reply as the gauge's clock and ends the sequence; logs
    // under the calling state's signature.
    void clockParse(const QByteArray& payload, const char* function);
    // Sends the percentage when it differs from the last one sent.
    void emitProgress(int percent);

    bool active = false;
    IStateHost& host;
    IGaugeLink& link;
    int lastProgress = 0;
};
