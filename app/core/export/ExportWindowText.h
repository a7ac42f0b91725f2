#pragma once

#include "export/ExportWindow.h"

#include <QString>

class TimeZoneChoice;

// An export window as an operator types it: ISO 8601 start and end times
// (without a zone or offset they are read in the export's zone) and a
// thinning step in seconds. An empty text leaves that part out.
class ExportWindowText
{
public:
    // Empty when the texts make a window, else the reason they do not (an
    // end before the start, a step of 0 or less, a time that is none).
    static QString parse(const QString& from, const QString& to, const QString& every, const TimeZoneChoice& zone,
                         ExportWindow* window);
};
