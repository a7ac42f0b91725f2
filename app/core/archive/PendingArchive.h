#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The data files a read or dump wrote that could not be archived then (the
// database out of reach, say): kept in a small file so that the next start
// of the program adds them.
class PendingArchive
{
public:
    // The list in the user's data folder, beside the standard archive.
    PendingArchive();
    explicit PendingArchive(const QString& file);

    QString file() const { return m_file; }
    QStringList paths() const;
    // Both false with error when the list cannot be written.
    bool add(const QStringList& paths, QString* error) const;
    bool remove(const QStringList& paths, QString* error) const;

private:
    // Reads, edits and writes the list under a lock file beside it.
    bool change(const std::function<void(QStringList&)>& edit, QString* error) const;

    QString m_file;
};
