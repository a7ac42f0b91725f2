#pragma once

#include "export/ExportProgress.h"
#include "export/ExportWindow.h"
#include "export/TabUnit.h"
#include "text/TimeZoneChoice.h"

#include <QString>

// What an export is asked for beyond the log and its format.
struct ExportOptions
{
    // Pressure unit of a TAB file.
    TabUnit::Code unit = TabUnit::MPa;
    // LAS: pressure relative to its smallest value.
    bool zeroCalibration = false;
    // Empty: next to the source file.
    QString folder;
    // The samples written: all of them unless a window or thinning is asked.
    ExportWindow window;
    // LAS, TAB and BSP local times; CSV writes UTC whatever is chosen.
    TimeZoneChoice zone;
    // Every format reports its percentage here; false stops the export.
    ExportProgress::Callback progress;
    // An existing file of the export's name is replaced (else refused).
    bool replace = false;
};
