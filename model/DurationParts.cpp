/*
 * Splits seconds by successive remainders: 90061 gives 1 day, 1 hour, 1 minute and 1 second.
 */
#include "model/DurationParts.h"

DurationParts splitDuration(quint32 seconds)
{
    DurationParts parts;
    parts.days = seconds / 86400;
    parts.hours = (seconds % 86400) / 3600;
    parts.minutes = (seconds % 3600) / 60;
    parts.seconds = seconds % 60;
    return parts;
}
