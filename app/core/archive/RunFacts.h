#pragma once

#include "archive/ArchiveRun.h"

#include <QString>

class ToolManager;

// What the archive keeps of a data or dump file: its size and SHA-256, the
// facts of the read record beside it, and the model, pages and calibration
// date its driver finds in it.
class RunFacts
{
public:
    // False with error when the file cannot be hashed or no driver reads it.
    static bool of(const QString& path, const ToolManager& tools, ArchiveRun* run, QString* error);
};
