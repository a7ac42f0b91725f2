#pragma once

#include "framework/IToolState.h"

// Refreshes the recording flag and, where the gauge reports it with the status, its clock.
class StatusState : public IToolState
{
public:
    using IToolState::IToolState;

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;
};
