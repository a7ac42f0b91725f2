/*
 * Merges several sources of device news into the one signal changed(), which carries no details:
 * receivers have to look at the ports themselves. The constructor tries udev and the folders, and
 * starts the timer only when neither can be watched.
 */
#include "gauges/DeviceChangeNotifier.h"

#include "model/DiagLog.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <libudev.h>
#endif

DeviceChangeNotifier::DeviceChangeNotifier(const QStringList& watchedFolders, QObject* parent)
    : QObject(parent)
{
    startUdev();

    m_watcher = new QFileSystemWatcher(this);
    for (const QString& folder : watchedFolders) {
        // A missing folder is created so that it can be watched before anything appears in it.
        if (!QDir().mkpath(folder) && !QDir(folder).exists())
            continue;
        if (!m_watcher->addPath(folder))
            DiagLog::plain(Q_FUNC_INFO) << "cannot watch" << folder;
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DeviceChangeNotifier::changed);

    if (!watchesUdev() && !watchesFolders()) {
        DiagLog::plain(Q_FUNC_INFO) << "no device notices available, polling every" << PollIntervalMs << "ms";
        m_poll = new QTimer(this);
        m_poll->setInterval(PollIntervalMs);
        connect(m_poll, &QTimer::timeout, this, &DeviceChangeNotifier::changed);
        m_poll->start();
    }
}

DeviceChangeNotifier::~DeviceChangeNotifier()
{
    // The notifier goes first, while the descriptor it listens on is still open; releasing the
    // monitor closes that descriptor.
    delete m_udevNotifier;
#ifdef Q_OS_LINUX
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
#endif
}

bool DeviceChangeNotifier::watchesFolders() const
{
    return m_watcher && !m_watcher->directories().isEmpty();
}

void DeviceChangeNotifier::startUdev()
{
#ifdef Q_OS_LINUX
    m_udev = udev_new();
    if (!m_udev)
        return;
    // "udev" delivers events after the udev rules have run, so the device's permissions are
    // already set; "kernel" would be earlier.
    udev_monitor* monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!monitor)
        return;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        return;
    }
    // Stored only once receiving works, because watchesUdev() takes a set monitor as proof and the
    // polling fallback depends on it.
    m_monitor = monitor;
    m_udevNotifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_udevNotifier, &QSocketNotifier::activated, this, &DeviceChangeNotifier::onUdevReadable);
#endif
}

void DeviceChangeNotifier::onUdevReadable()
{
#ifdef Q_OS_LINUX
    // The event has to be taken off the socket, or the notifier would fire again at once. Its
    // content is not needed.
    if (udev_device* device = udev_monitor_receive_device(m_monitor))
        udev_device_unref(device);
#endif
    emit changed();
}
