#pragma once

#include "jobs/GaugeResult.h"

#include <QString>

// How a read or dump that ended in a time-out is told to the operator. The
// device's last error is the only witness: it says whether the copy stopped
// at the operator's cancel or because the gauge fell silent, and what went
// wrong after (pages that could not be kept).
struct CopyEnding
{
    GaugeResult::Outcome outcome = GaugeResult::NoAnswer;
    // The outcome's text, followed by what the device adds.
    QString text;

    // port: the gauge's interface name; deviceError: its lastError(),
    // empty for a device without the extension.
    static CopyEnding of(const QString& port, const QString& deviceError);
};
