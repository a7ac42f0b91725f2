/*
 * Loads the gauge drivers from their folders, offers serial ports to them and turns each driver's
 * own device ids into ids unique across drivers. A new port waits for the poll timer, goes to the
 * driver with the lowest id in onTimeOut() and is passed from driver to driver by onFindFinished()
 * until one reports a gauge or none is left. Calls that name a device go through owner() to its
 * driver, and calls that name a file go to a driver picked by suffix and content. The port lists
 * decide what counts as new, so a port must leave both m_searchedPorts and m_emptyPorts before it
 * is offered again.
 */
#include "gauges/ToolManager.h"

#include "gauges/DeviceChangeNotifier.h"
#include "model/DiagLog.h"
#include "model/IDevice.h"
#include "model/IDriver.h"
#include "model/IDriverExtension.h"
#include "model/SerialPortCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPluginLoader>
#include <QSet>
#include <QTranslator>

ToolManager::Options ToolManager::Options::standard()
{
    Options options;
    options.componentsDir = QCoreApplication::applicationDirPath() + QStringLiteral("/components");
    options.listPorts = &SerialPortCatalog::availablePorts;
    return options;
}

// listPorts stays unset here; the constructor puts the catalogue in its place.
ToolManager::Options ToolManager::Options::filesOnly(const QString& componentsDir)
{
    Options options;
    options.componentsDir = componentsDir;
    options.watchDevices = false;
    options.searchPorts = false;
    return options;
}

ToolManager::ToolManager(QObject* parent)
    : ToolManager(Options::standard(), parent)
{
}

// The fallback for listPorts matters even with the port search off: refresh() is public and
// reaches m_listPorts through enum_serial_port(), and calling an empty std::function throws.
ToolManager::ToolManager(const Options& options, QObject* parent)
    : IToolManager(parent)
    , m_listPorts(options.listPorts ? options.listPorts : &SerialPortCatalog::availablePorts)
{
    // The ids are plain ints under their own names in every signal; queued
    // connections and signal spies need to know them by those names.
    qRegisterMetaType<DriverId>("DriverId");
    qRegisterMetaType<IDeviceId>("IDeviceId");
    qRegisterMetaType<uint32_t>("uint32_t");

    loadDrivers(options.componentsDir);

    if (options.watchDevices) {
        m_notifier = new DeviceChangeNotifier({QStringLiteral("/dev"), SerialPortCatalog::simulatedPortsDir()}, this);
        connect(m_notifier, &DeviceChangeNotifier::changed, this, &ToolManager::refresh);
    }

    m_pollTimer.setInterval(PollIntervalMs);
    m_pollTimer.setSingleShot(true);
    // With the timeout left unconnected, a later refresh() still starts the timer, but no port is
    // ever offered.
    if (!options.searchPorts)
        return;
    connect(&m_pollTimer, &QTimer::timeout, this, &ToolManager::onTimeOut);
    m_pollTimer.start();
    // No port has been searched yet, so nothing can have vanished; this call logs a missing set of
    // drivers, and the first offer follows when the timer fires.
    enum_serial_port();
}

ToolManager::~ToolManager() = default;

void ToolManager::loadDrivers(const QString& componentsDir)
{
    // Sorted so that driver ids do not depend on the file system's order.
    const QDir components(componentsDir);
    const QStringList deviceFolders =
        components.entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folderName : deviceFolders) {
        const QDir folder(components.filePath(folderName));
        QStringList libraries;
        const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& file : files) {
            if (QLibrary::isLibrary(file.fileName()))
                libraries << file.absoluteFilePath();
        }
        // A folder without a library is passed over without an entry in m_failed.
        if (libraries.isEmpty())
            continue;
        DiagLog::plain(Q_FUNC_INFO) << "Device: " << folderName;
        for (const QString& path : qAsConst(libraries))
            loadDriver(path);
    }
}

// Gives the driver its id and connects its signals before it enters m_drivers. An id is used up
// only by a library that proves to be a driver: of three libraries whose second fails, the first
// gets 0 and the third gets 1.
void ToolManager::loadDriver(const QString& path)
{
    QPluginLoader loader(path);
    if (!loader.load()) {
        DiagLog::plain(Q_FUNC_INFO) << "\t" << path << " is not load " << loader.errorString() << "\n";
        m_failed.append({path, loader.errorString()});
        return;
    }
    QObject* instance = loader.instance();
    // The cast also yields null for a null instance, so a library without a usable root object
    // ends in m_failed like one of another kind.
    auto* driver = qobject_cast<IDriver*>(instance);
    if (driver) {
        const DriverId id = m_nextDriverId++;
        driver->setDriverId(id);
        connect(driver, &IDriver::found, this, &ToolManager::onFound);
        connect(driver, &IDriver::findFinished, this, &ToolManager::onFindFinished);
        connect(driver, &IDriver::deviceRemoved, this, &ToolManager::onDeviceRemoved);
        connect(driver, &IDriver::valueProgress, this, &ToolManager::onValueProgress);
        connect(driver, &IDriver::titleProgress, this, &ToolManager::onTitleProgress);
        connect(driver, &IDriver::closeProgress, this, &ToolManager::onCloseProgress);
        // The library stays loaded for the life of the process; the driver
        // (and with it every device) goes when the tool manager goes.
        m_drivers.insert(id, QSharedPointer<IDriver>(driver));
        // Qt keeps the plug-in's own JSON under the "MetaData" key, beside the class name and
        // interface id; a plug-in without any gives an empty object.
        m_loaded.append({id, path, loader.metaData().value(QStringLiteral("MetaData")).toObject()});
        DiagLog::plain(Q_FUNC_INFO) << "\tLoaded: " << path;
    } else {
        m_failed.append({path, QStringLiteral("the library is no gauge driver plug-in")});
    }
    DiagLog::plain(Q_FUNC_INFO) << "";
}

// Null for an id that was never given out or whose device is gone; callers turn that into an empty
// result.
IDriver* ToolManager::owner(IDeviceId id) const
{
    const auto it = m_devices.constFind(id);
    if (it == m_devices.constEnd())
        return nullptr;
    return m_drivers.value(it.value()).data();
}

IDevice* ToolManager::get(IDeviceId id)
{
    IDriver* driver = owner(id);
    return driver ? driver->get(id) : nullptr;
}

IDevice* ToolManager::get(IDeviceId id) const
{
    const IDriver* driver = owner(id);
    return driver ? driver->get(id) : nullptr;
}

bool ToolManager::contains(IDeviceId id) const
{
    return m_devices.contains(id);
}

// In ascending id order, which is the order in which the gauges were found.
QList<IDeviceId> ToolManager::devices() const
{
    return m_devices.keys();
}

int ToolManager::count() const
{
    return m_devices.size();
}

// Joined in driver id order; a suffix that two drivers list appears twice.
QStringList ToolManager::suffixes() const
{
    QStringList all;
    for (const auto& driver : m_drivers)
        all += driver->suffixes();
    return all;
}

// The text after the last dot of the bare file name, with its case kept: "run.v2.abc" gives "abc".
// A name without a dot gives an empty string, and dots in folder names do not count.
QString ToolManager::suffixOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

IDriver* ToolManager::driverFor(const QString& fileName) const
{
    const QString suffix = suffixOf(fileName);
    // The suffix is compared first, so canOpen() is asked only of drivers that list it. When
    // several would take the file, the lowest driver id wins.
    for (const auto& driver : m_drivers) {
        if (driver->suffixes().contains(suffix, Qt::CaseSensitive) && driver->canOpen(fileName))
            return driver.data();
    }
    return nullptr;
}

bool ToolManager::recognises(const QString& fileName) const
{
    return driverFor(fileName) != nullptr;
}

QSharedPointer<IDataLog> ToolManager::logOpen(const QString& fileName)
{
    IDriver* driver = driverFor(fileName);
    return driver ? driver->logOpen(fileName) : QSharedPointer<IDataLog>();
}

// Asks every driver if need be, whatever the file is called, but those that list its suffix come
// first. If only driver 2 of 0, 1 and 2 lists it, the order is 2, 0, 1. The pointer taken must not
// be null.
QSharedPointer<IDataLog> ToolManager::logOpenTaken(const QString& fileName, bool* taken, const OpenProgress& progress)
{
    *taken = false;
    const QString suffix = suffixOf(fileName);
    QList<IDriver*> byName;
    QList<IDriver*> byContent;
    for (const auto& driver : qAsConst(m_drivers))
        (driver->suffixes().contains(suffix, Qt::CaseSensitive) ? byName : byContent) << driver.data();
    for (IDriver* driver : byName + byContent) {
        QSharedPointer<IDataLog> log;
        // A plug-in without the extension is asked twice, whether and then
        // the log, and tells its progress only through its signals.
        if (auto* extension = qobject_cast<IDriverExtension*>(driver))
            log = extension->logOpenIfOwn(fileName, taken, progress);
        else if ((*taken = driver->canOpen(fileName)))
            log = driver->logOpen(fileName);
        // The claim ends the search, not the log: a null log with taken set tells the caller that
        // the file has an owner which could not read it.
        if (*taken)
            return log;
    }
    return {};
}

QVariantMap ToolManager::fileInfo(const QString& fileName) const
{
    const QString suffix = suffixOf(fileName);
    for (const auto& driver : m_drivers) {
        // A plug-in without the extension tells nothing beyond its log; a
        // file of another model is told of by none but its own.
        const auto* extension = qobject_cast<IDriverExtension*>(driver.data());
        if (!extension || !driver->suffixes().contains(suffix, Qt::CaseSensitive))
            continue;
        // An empty map does not end the search; the next driver with this suffix is asked.
        const QVariantMap info = extension->fileInfo(fileName);
        if (!info.isEmpty())
            return info;
    }
    return {};
}

void ToolManager::setLanguage(const QString& lang)
{
    for (const auto& driver : qAsConst(m_drivers)) {
        // A driver without this language keeps the translator it has installed.
        if (!driver->hasLanguage(lang))
            continue;
        // Removal comes before installation because Qt searches installed translators from the
        // newest back; one left in place would still answer for texts that the new one lacks.
        if (QTranslator* old = driver->translator(QString()))
            QCoreApplication::removeTranslator(old);
        if (QTranslator* current = driver->translator(lang))
            QCoreApplication::installTranslator(current);
    }
}

QString ToolManager::driverName(IDeviceId id) const
{
    const IDriver* driver = owner(id);
    return driver ? driver->driverName() : QString();
}

QList<CycloColumn> ToolManager::CycloHeader(IDeviceId id) const
{
    const IDriver* driver = owner(id);
    return driver ? driver->CycloHeader() : QList<CycloColumn>();
}

QMap<int, ParamRule> ToolManager::invariantCycloStep(IDeviceId id, const CycloStep& step) const
{
    const IDriver* driver = owner(id);
    return driver ? driver->invariantCycloStep(step) : QMap<int, ParamRule>();
}

// A running timer counts as busy, since ports that have just appeared are not in m_pendingPorts
// until it fires.
bool ToolManager::searchIdle() const
{
    return !m_pollTimer.isActive() && m_pendingPorts.isEmpty();
}

void ToolManager::refresh()
{
    // A port that could not be opened is offered again: the change may be
    // the fix (a new udev rule, a closed program holding it).
    if (!m_blockedPorts.isEmpty()) {
        // A blocked port stands in both lists, from onTimeOut() and onFindFinished(). Left in
        // either, it would not count as new when the timer fires.
        for (auto it = m_blockedPorts.cbegin(); it != m_blockedPorts.cend(); ++it) {
            m_emptyPorts.removeOne(it.key());
            m_searchedPorts.removeOne(it.key());
        }
        m_blockedPorts.clear();
        emit blockedPortsChanged();
    }
    // Starting a running timer begins its interval anew, so a burst of device changes leads to one
    // round of offers, PollIntervalMs after the last of them. Vanished ports do not wait for that;
    // the next call drops them at once.
    m_pollTimer.start();
    enum_serial_port();
}

// Offers the ports that are present but in neither list. With A, B and C present and A already
// searched, B and C go to the first driver.
void ToolManager::onTimeOut()
{
    const QStringList present = m_listPorts();
    QSet<QString> fresh = QSet<QString>(present.cbegin(), present.cend());
    for (const QString& port : qAsConst(m_searchedPorts))
        fresh.remove(port);
    for (const QString& port : qAsConst(m_emptyPorts))
        fresh.remove(port);
    // Offered in the order the system lists them, so a search is repeatable.
    QStringList newPorts;
    for (const QString& port : present) {
        // remove() succeeds once per name, so a port that is listed twice is offered once.
        if (fresh.remove(port))
            newPorts << port;
    }
    DiagLog::timed(Q_FUNC_INFO) << " exist: " << present << " device: " << m_searchedPorts << " new: " << newPorts
                                << " empty: " << m_emptyPorts;
    for (const QString& port : qAsConst(newPorts)) {
        // Noted even when there is no driver, but then never as pending, so searchIdle() does not
        // wait for an answer that cannot come.
        m_searchedPorts.append(port);
        if (m_drivers.isEmpty())
            continue;
        // Must come before find(): a driver that answered from within that call would otherwise
        // have its port added after the removal, and the port would stay pending.
        m_pendingPorts.append(port);
        m_drivers.first()->find(port);
    }
}

// Reached when a driver is done with a port without a gauge. The next higher driver id gets the
// port: with drivers 0, 1 and 2, an answer from 1 leads to 2, and an answer from 2 ends the
// search. An unknown driver id ends it too.
void ToolManager::onFindFinished(DriverId drv_id, QString interface_name)
{
    DiagLog::timed(Q_FUNC_INFO) << "onFindFinished " << interface_name;
    auto it = m_drivers.constFind(drv_id);
    if (it != m_drivers.constEnd() && ++it != m_drivers.constEnd()) {
        it.value()->find(interface_name);
        return;
    }
    DiagLog::timed(Q_FUNC_INFO) << " search finished";
    m_pendingPorts.removeOne(interface_name);
    // The port also stays in m_searchedPorts, so that enum_serial_port() still tells the drivers
    // when it vanishes.
    m_emptyPorts.append(interface_name);
    explainEmptyPort(interface_name);
}

// Sorts a port that no driver took into blocked or silent. Ports of other vendors are left out, as
// an unrelated adapter without a gauge needs no explanation.
void ToolManager::explainEmptyPort(const QString& port)
{
    if (!gaugeVendorIds().contains(SerialPortCatalog::usbVendorId(port)))
        return;
    const PortAccess::Problem problem = PortAccess::check(port);
    if (problem.isNull()) {
        DiagLog::timed(Q_FUNC_INFO) << "gauge port" << port << "opens, but no gauge answered on it";
        m_silentPorts.append(port);
        return;
    }
    DiagLog::timed(Q_FUNC_INFO) << "gauge port" << port << "cannot be opened:" << problem.reason << "--" << problem.fix;
    // Unlike a silent port, which must vanish first, a blocked one is offered again after the next
    // refresh().
    m_blockedPorts.insert(port, problem);
    emit blockedPortsChanged();
}

// Starts from default limits and passes them through narrowed() once per driver, so the result
// takes account of all loaded drivers that have the extension, not just the one in use.
ProgramLimits ToolManager::programLimits() const
{
    ProgramLimits limits;
    for (const auto& driver : m_drivers) {
        if (const auto* extension = qobject_cast<IDriverExtension*>(driver.data()))
            limits = limits.narrowed(extension->programLimits());
    }
    return limits;
}

QSet<quint16> ToolManager::gaugeVendorIds() const
{
    QSet<quint16> ids;
    for (const auto& driver : m_drivers) {
        if (const auto* extension = qobject_cast<IDriverExtension*>(driver.data())) {
            const QList<quint16> vendors = extension->usbVendorIds();
            for (quint16 vendor : vendors)
                ids.insert(vendor);
        }
    }
    return ids;
}

// The id that comes in is the driver's own and may equal one in use elsewhere. If driver 1 reports
// its device 0 while 0 already belongs to driver 0, the new gauge becomes 1. Numbers are not
// reused after a removal.
void ToolManager::onFound(DriverId drv_id, IDeviceId id)
{
    DiagLog::timed(Q_FUNC_INFO);
    IDriver* driver = m_drivers.value(drv_id).data();
    if (!driver)
        return;
    const IDeviceId newId = m_nextDeviceId++;
    // The driver must know the new id before get(newId) below can find the device.
    driver->setDeviceId(id, newId);
    m_devices.insert(newId, drv_id);
    if (IDevice* device = driver->get(newId)) {
        // Only the pending mark goes. The port stays in m_searchedPorts, which keeps a port with a
        // gauge from being offered again.
        m_pendingPorts.removeOne(device->interfaceName());
        connect(device, &IDevice::deviceUpdate, this, &ToolManager::onDeviceUpdate);
    }
    // Sent after the registry entry is made, so a listener can look the gauge up at once.
    emit deviceFound(newId);
}

// Forgets ports that are no longer present; it offers none. Once forgotten, a port that comes back
// counts as new.
void ToolManager::enum_serial_port()
{
    if (m_drivers.isEmpty()) {
        DiagLog::timed(Q_FUNC_INFO) << " Tool Manager has not drivers";
        return;
    }
    const QStringList present = m_listPorts();
    const QSet<QString> presentSet(present.cbegin(), present.cend());
    // Names are collected first because the loops below remove entries from the very lists that
    // are walked here.
    QStringList vanished;
    for (const QString& port : qAsConst(m_searchedPorts)) {
        if (!presentSet.contains(port))
            vanished << port;
    }
    QStringList vanishedEmpty;
    for (const QString& port : qAsConst(m_emptyPorts)) {
        if (!presentSet.contains(port))
            vanishedEmpty << port;
    }
    for (const QString& port : qAsConst(vanished)) {
        // Every driver is told, since the port lists do not record which driver holds a port.
        for (const auto& driver : qAsConst(m_drivers))
            driver->interfaceRemoved(port);
        m_searchedPorts.removeOne(port);
        m_pendingPorts.removeOne(port);
    }
    for (const QString& port : qAsConst(vanishedEmpty)) {
        m_emptyPorts.removeOne(port);
        m_silentPorts.removeOne(port);
    }
}

// The id is the one given in onFound(), so it serves as the key of m_devices directly.
void ToolManager::onDeviceRemoved(DriverId drv_id, IDeviceId id)
{
    DiagLog::timed(Q_FUNC_INFO);
    if (IDriver* driver = m_drivers.value(drv_id).data()) {
        if (IDevice* device = driver->get(id))
            disconnect(device, &IDevice::deviceUpdate, this, &ToolManager::onDeviceUpdate);
    }
    // The entry goes before the signal, so a listener that asks contains() gets false.
    m_devices.remove(id);
    emit deviceRemove(id);
}

void ToolManager::onDeviceUpdate(IDeviceId id)
{
    emit deviceUpdate(id);
}

// Progress is passed on without a driver id; a listener cannot tell which driver sent it.
void ToolManager::onValueProgress(uint32_t value)
{
    emit valueProgress(value);
}

void ToolManager::onTitleProgress(QString str)
{
    emit titleProgress(str);
}

void ToolManager::onCloseProgress()
{
    emit closeProgress();
}
