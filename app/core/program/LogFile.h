#pragma once

#include <QString>

// The program's diagnostic log: every message goes to standard error and,
// when the day's file could be opened, to "vandrel-YYYY-MM-DD.log" in the
// log folder, flushed line by line so a crash loses nothing.
class LogFile
{
public:
    // Removes day files older than 30 days, opens today's and installs the
    // message handler. Returns false (and still logs to standard error) when
    // the file cannot be opened.
    static bool install(const QString& folder);
    static void uninstall();
    static QString fileName();

    static constexpr int KeepDays = 30;
};
