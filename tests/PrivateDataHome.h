#pragma once

// A data folder of the test process's own, so that what a read or dump
// archives (the archive file, the list of files to archive later) lands in
// a temporary folder and never in the data folder of whoever runs the
// tests. Set before anything runs: the programs the suite starts inherit it,
// and a shared archive named in the environment is set aside as well.

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

class PrivateDataHome
{
public:
    PrivateDataHome()
    {
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        qunsetenv("VANDREL_ARCHIVE");
    }

    bool isValid() const
    {
        return m_dir.isValid() && QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) == m_dir.path();
    }
    // The archive every read and dump of the suite adds to.
    QString archive() const { return QDir(m_dir.path()).filePath(QStringLiteral("Vandrel/archive.sqlite")); }

private:
    QTemporaryDir m_dir;
};
