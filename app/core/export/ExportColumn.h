#pragma once

#include "export/ChannelNames.h"
#include "model/LogColumn.h"
#include "text/DecimalText.h"

#include <vector>

class IDataLog;

// One visible channel of a log as a table export writes it: its values,
// whether it is the pressure the export converts, and that pressure's scale.
struct ExportColumn
{
    int key = 0;
    LogColumn values;
    bool pressure = false;
    ChannelNames::PressureScale scale = ChannelNames::PressureScale::MegaPascal;
    // The number format; the formats that choose it per column set it.
    DecimalText::Formatter format = nullptr;

    // The visible channels in key order.
    static std::vector<ExportColumn> visibleColumns(const IDataLog& log);
};
