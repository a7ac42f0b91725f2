#pragma once

#include "jobs/GaugeResult.h"

#include <QString>

// How a read or dump that ended in a time-out is told to the operator: the
// device says whether the copy stopped at the operator's cancel or because
// the gauge fell silent, and what went wrong after (pages that could not
// be kept).
struct CopyEnding
{
    GaugeResult::Outcome outcome = GaugeResult::NoAnswer;
    // The outcome's text, followed by what the device adds.
    QString text;

    // cancelled: the device ended the copy at the cancel; deviceError: its
    // lastError(). Both false and empty for a device without the extension.
    static CopyEnding of(bool cancelled, const QString& deviceError);
};
