#pragma once

#include <QtGlobal>

// A duration split for display.
struct DurationParts
{
    quint32 seconds = 0;
    quint32 minutes = 0;
    quint32 hours = 0;
    quint32 days = 0;
};

DurationParts splitDuration(quint32 seconds);
