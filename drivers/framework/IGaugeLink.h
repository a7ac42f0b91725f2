#pragma once

#include <QByteArray>

// What a command sequence needs of the line to its gauge: send one framed
// request and wait for its reply, and let the port go when done. The
// replies reach the sequence through its device.
class IGaugeLink
{
public:
    virtual ~IGaugeLink() = default;

    // Sends the request with this code, the bytes set since the last one
    // after it, and waits up to timeoutMs for the reply, re-sending the
    // request while none comes.
    virtual void send(quint8 code, int timeoutMs) = 0;
    // The request bytes after the code: a 32-bit word (already in the
    // model's byte order), or a block cut to what the request carries.
    virtual void setTxWord(quint32 value) = 0;
    virtual void setTxPayload(const QByteArray& bytes) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};
