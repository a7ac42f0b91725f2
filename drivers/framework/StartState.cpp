#include "framework/StartState.h"

#include "framework/TuvoDevice.h"
#include "model/DiagLog.h"

StartState::StartState(TuvoDevice* owner, IGaugeLink& gaugeLink)
    : SwitchState(owner, gaugeLink, true)
{
}

void StartState::start()
{
    DiagLog::plain(Q_FUNC_INFO);
    SwitchState::start();
}

void StartState::timeout()
{
    DiagLog::plain(Q_FUNC_INFO) << device->id() << " " << device->interfaceName();
}
