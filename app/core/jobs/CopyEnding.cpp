/*
 * Takes the outcome from the cancel flag alone and appends a device error, if any, after a colon.
 */
#include "jobs/CopyEnding.h"

CopyEnding CopyEnding::of(bool cancelled, const QString& deviceError)
{
    CopyEnding ending;
    ending.outcome = cancelled ? GaugeResult::Cancelled : GaugeResult::NoAnswer;
    ending.text = GaugeResult::describe(ending.outcome);
    if (!deviceError.isEmpty())
        ending.text += QStringLiteral(": ") + deviceError;
    return ending;
}
