#pragma once

#include "framework/IToolState.h"

#include <QString>

// Copies the whole memory, the cyclogram and the calibration block into a
// dump file in the chosen folder.
class DumpState : public IToolState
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
    quint32 endAddress = 0;
    quint32 pagesRead = 0;
};
