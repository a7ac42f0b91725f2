#pragma once

#include <QString>

// The gauge as the program finds it: a symbolic link NAME in the
// simulated-ports folder pointing to the pseudo-terminal, and NAME.usb
// beside it with the USB ids. The ids are written first, so that whoever
// sees the link can already read them; the link goes first on the way out.
class PortLink
{
public:
    PortLink(const QString& folder, const QString& name);
    ~PortLink();

    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    bool plug(const QString& target, const QString& usbIds, QString* error);
    void unplug();

    QString linkPath() const { return m_linkPath; }

private:
    QString m_folder;
    QString m_linkPath;
    QString m_usbPath;
    bool m_plugged = false;
};
