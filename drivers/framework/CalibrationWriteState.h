#pragma once

#include "framework/IToolState.h"

// Writes a calibration block and reads it back into the identity.
class CalibrationWriteState : public IToolState
{
public:
    using IToolState::IToolState;
    void setBlock(const QByteArray& calibration) { block = calibration; }

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    QByteArray block;
};
