/*
 * Runs the shared switch sequence with the value for on, logging its start and any time-out.
 */
#include "framework/StartState.h"

#include "framework/GaugeFacts.h"
#include "framework/IStateHost.h"
#include "model/DiagLog.h"

StartState::StartState(IStateHost& stateHost, IGaugeLink& gaugeLink)
    : SwitchState(stateHost, gaugeLink, true)
{
}

void StartState::start()
{
    DiagLog::plain(Q_FUNC_INFO);
    // The base call sends the command and makes the state active.
    SwitchState::start();
}

void StartState::timeout()
{
    DiagLog::plain(Q_FUNC_INFO) << host.facts().id << " " << host.facts().port;
}
