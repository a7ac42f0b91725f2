#pragma once

#include <QByteArray>

class TuvoDevice;
struct ProtocolTable;

// One command sequence of a gauge. The device makes one state current at a
// time, hands it every complete reply and ends the sequence when the state
// is no longer active.
class IToolState
{
public:
    explicit IToolState(TuvoDevice* device);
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
    // A 32-bit word in the model's byte order, from the start of the payload.
    quint32 word(const QByteArray& payload) const;
    void sendWord(quint8 code, quint32 value, int timeoutMs);
    void send(quint8 code, int timeoutMs);

    void parseStatus(const QByteArray& payload);
    void dataLengthParse(const QByteArray& payload);
    void cycloParse(const QByteArray& payload);
    // Sends the percentage when it differs from the last one sent.
    void emitProgress(int percent);

    bool active = false;
    TuvoDevice* device = nullptr;
    int lastProgress = 0;
};
