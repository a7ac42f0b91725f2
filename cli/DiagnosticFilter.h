#pragma once

// Keeps the core's diagnostic lines (information and debug level) off
// standard error unless asked for, so that standard error carries what went
// wrong; warnings and worse always pass.
class DiagnosticFilter
{
public:
    static void install(bool verbose);
};
