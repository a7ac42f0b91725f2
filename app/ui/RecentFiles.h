#pragma once

#include <QStringList>

// The data files opened last, newest first, at most Limit of them, kept in
// the settings ("app/recentFiles") so that they outlive the window.
class RecentFiles
{
public:
    static constexpr int Limit = 8;

    static QStringList load();
    // Puts the files in front (each once) and saves the list.
    static void add(const QStringList& files);
    static void remove(const QString& file);
};
