#pragma once

#include "framework/IToolState.h"

// Writes a new serial number to a gauge that is not recording, then reads its identity back.
class SerialNumberState : public IToolState
{
public:
    using IToolState::IToolState;
    // Text form (first model, already padded to its length) or number form.
    void setSerial(const QByteArray& bytes, quint32 number);

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    QByteArray serialBytes;
    quint32 serialNumber = 0;
};
