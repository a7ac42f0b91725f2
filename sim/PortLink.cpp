/*
 * Publishes a pseudo-terminal under a fixed name by creating a symbolic link and an ids file, and
 * removes both again on unplug() or destruction. Only a plug() that succeeded is undone.
 */
#include "sim/PortLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

PortLink::PortLink(const QString& folder, const QString& name)
    : m_folder(folder)
    , m_linkPath(QDir(folder).filePath(name))
    , m_usbPath(m_linkPath + QStringLiteral(".usb"))
{
}

PortLink::~PortLink()
{
    unplug();
}

bool PortLink::plug(const QString& target, const QString& usbIds, QString* error)
{
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("cannot create the ports folder %1").arg(m_folder);
        return false;
    }
    const QFileInfo existing(m_linkPath);
    // exists() follows the link and is false for a dangling one, so isSymLink() is needed to
    // notice it.
    if (existing.isSymLink() || existing.exists()) {
        // A link whose pseudo-terminal is gone was left by a simulator that
        // did not end cleanly; anything else belongs to someone else.
        if (!existing.isSymLink() || existing.exists()) {
            *error = QStringLiteral("%1 is taken").arg(m_linkPath);
            return false;
        }
        if (!QFile::remove(m_linkPath)) {
            *error = QStringLiteral("cannot remove the stale link %1").arg(m_linkPath);
            return false;
        }
    }

    QSaveFile ids(m_usbPath);
    // QSaveFile puts the file in place only on commit(), so a reader never sees half-written ids,
    // and a leftover file is replaced.
    if (!ids.open(QIODevice::WriteOnly) || ids.write(usbIds.toLatin1() + '\n') < 0 || !ids.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_usbPath, ids.errorString());
        return false;
    }
    if (!QFile::link(target, m_linkPath)) {
        *error = QStringLiteral("cannot create the link %1").arg(m_linkPath);
        QFile::remove(m_usbPath);
        return false;
    }
    m_plugged = true;
    return true;
}

void PortLink::unplug()
{
    // After a failed plug() the name may belong to another simulator, so nothing is removed then.
    if (!m_plugged)
        return;
    m_plugged = false;
    if (!QFile::remove(m_linkPath))
        qWarning("cannot remove %s", qPrintable(m_linkPath));
    if (!QFile::remove(m_usbPath))
        qWarning("cannot remove %s", qPrintable(m_usbPath));
}
