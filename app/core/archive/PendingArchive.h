#pragma once

#include <QString>
#include <QStringList>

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
    bool add(const QStringList& paths, QString* error);
    bool remove(const QStringList& paths, QString* error);

private:
    bool write(const QStringList& paths, QString* error);

    QString m_file;
};
