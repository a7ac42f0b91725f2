#pragma once

#include "model/Cyclogramma.h"
#include "model/DeviceIds.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class IDevice;
class IToolManager;

// Whether a program can run on a gauge. The start job asks before it erases
// anything, and the main window before it asks the operator whether to
// erase: a program that cannot run must not cost a gauge its memory.
class ProgramCheck
{
public:
    using Cyclograms = QMap<IDeviceId, QSharedPointer<Cyclogramma>>;

    // Why the program cannot run on that gauge (empty, a step without
    // duration, more steps than the gauge takes, memory of 100 % or more);
    // empty when it can.
    static QString fault(const IDevice& gauge, const QSharedPointer<Cyclogramma>& program);
    // "name serial: why" for each gauge whose program cannot run, in id
    // order; a gauge the tool manager no longer knows is named as gone.
    static QStringList refusals(const IToolManager& tools, const Cyclograms& programs);
};
