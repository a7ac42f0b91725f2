#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ArchiveLocation;

// The data files a read or dump wrote that could not be archived then (the
// database out of reach, say): kept in a small file so that the next start
// of the program adds them. Each file is noted with the archive it was meant
// for, so that a start with another archive leaves it be.
class PendingArchive
{
public:
    // The list in the user's data folder, beside the standard archive.
    PendingArchive();
    explicit PendingArchive(const QString& file);

    QString file() const { return m_file; }
    // The files meant for location; empty with error when the list cannot be read.
    QStringList paths(const ArchiveLocation& location, QString* error) const;
    // Both false with error when the list cannot be read or written.
    bool add(const ArchiveLocation& location, const QStringList& paths, QString* error) const;
    bool remove(const ArchiveLocation& location, const QStringList& paths, QString* error) const;

private:
    struct Entry
    {
        QString path;
        // The location as shown(): it leaves any password out.
        QString archive;
        bool operator==(const Entry& other) const { return path == other.path && archive == other.archive; }
    };

    bool read(QList<Entry>* entries, QString* error) const;
    // Reads, edits and writes the list under a lock file beside it.
    bool change(const std::function<void(QList<Entry>&)>& edit, QString* error) const;

    QString m_file;
};
