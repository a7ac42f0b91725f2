#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;
struct udev;
struct udev_monitor;

// Tells that the set of serial ports may have changed: udev events for
// "tty" devices, changes of /dev and of the simulated-ports folder. Where
// none of these can be watched it falls back to a notice every 2 s.
class DeviceChangeNotifier : public QObject
{
    Q_OBJECT
public:
    explicit DeviceChangeNotifier(const QStringList& watchedFolders, QObject* parent = nullptr);
    ~DeviceChangeNotifier() override;

    bool watchesUdev() const { return m_monitor != nullptr; }
    bool watchesFolders() const;
    bool polls() const { return m_poll != nullptr; }

    static constexpr int PollIntervalMs = 2000;

signals:
    void changed();

private:
    void startUdev();
    void onUdevReadable();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_udevNotifier = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_poll = nullptr;
};
