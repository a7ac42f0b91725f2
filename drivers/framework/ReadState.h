#pragma once

#include "framework/IToolState.h"

#include <QString>

// Reads the recorded memory, the cyclogram and the calibration block into a
// data file in the chosen folder.
class ReadState : public IToolState
{
public:
    using IToolState::IToolState;

    void prepare(const QString& targetFolder);

    void start() override;
    void finished() override;
    bool rxProcess(const QByteArray& reply) override;
    void timeout() override;

private:
    QString folder;
    quint32 address = 0;
    quint64 endAddress = 0;
    int counter = 0;
};
