#pragma once

#include "framework/IToolState.h"

// Identifies the gauge on a new port and loads what the program shows of it.
class ScanState : public IToolState
{
public:
    using IToolState::IToolState;

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    bool found = false;
};
