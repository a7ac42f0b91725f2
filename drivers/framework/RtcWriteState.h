#pragma once

#include "framework/IToolState.h"

// Sets the gauge clock from the computer's and reads it back.
class RtcWriteState : public IToolState
{
public:
    using IToolState::IToolState;

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    void request();
};
