/*
 * Matches serial ports to one gauge model by USB vendor, keeps the device objects through search,
 * use and reuse, and opens the model's data files. A device moves between three maps: find() puts
 * it in m_searching, setDeviceId() moves it to m_devices, and deviceRemove() parks it in m_spare,
 * from which the next find() takes it. The devices' signals arrive over direct connections and
 * leave again with the driver's id added. File opening is separate from this: each open builds its
 * own version object and log builder. initialise() has to run before the header, the languages or
 * the translator are asked for.
 */
#include "framework/TuvoDriver.h"

#include "framework/DataFileReader.h"
#include "framework/FileSummary.h"
#include "framework/LogBuilder.h"
#include "framework/ProtocolTable.h"
#include "framework/TuvoDevice.h"
#include "framework/TuvoVersion.h"
#include "model/DataLog.h"
#include "model/DiagLog.h"
#include "model/DiagSignature.h"
#include "model/SerialPortCatalog.h"

#include <QCoreApplication>
#include <QDir>

// The table is kept by reference, so it must outlive the driver.
TuvoDriver::TuvoDriver(const ProtocolTable& table, QObject* parent)
    : IDriver(parent)
    , m_table(table)
{
}

TuvoDriver::~TuvoDriver() = default;

void TuvoDriver::initialise()
{
    m_languageFiles = QDir(QStringLiteral(":/language/")).entryList({m_table.translationPattern});

    // These ids are the keys under which invariantCycloStep() reads a step's values and returns
    // its rules.
    CycloColumn onOff;
    onOff.kind = CycloColumn::OnOff;
    onOff.label = trHeader("On/Off");
    onOff.id = ParamOnOff;
    onOff.defaultValue = 1;
    CycloColumn interval;
    interval.kind = CycloColumn::Numeric;
    interval.caption = trHeader("Interval");
    interval.label = trHeader("s");
    interval.id = ParamInterval;
    interval.defaultValue = 10;
    CycloColumn continuous;
    continuous.kind = CycloColumn::OnOff;
    continuous.caption = trHeader("Continuous");
    continuous.label = trHeader("On/Off");
    continuous.id = ParamContinuous;
    continuous.defaultValue = 1;
    m_header = {onOff, interval, continuous};
}

void TuvoDriver::logLine(const char* function, const QString& text) const
{
    // metaObject() is virtual, so the logged class is the most derived one that declares Q_OBJECT,
    // not necessarily TuvoDriver.
    const QByteArray signature = DiagSignature::member("virtual void ", metaObject()->className(), function);
    if (text.isNull())
        DiagLog::timed(signature.constData());
    else
        DiagLog::timed(signature.constData()) << text;
}

QString TuvoDriver::driverName() const
{
    return m_table.driverName;
}

QStringList TuvoDriver::suffixes() const
{
    return {m_table.fileSuffix};
}

void TuvoDriver::find(const QString& interfaceName)
{
    const quint16 vendor = SerialPortCatalog::usbVendorId(interfaceName);
    // A port of another vendor is never opened; the search ends inside this call, so a caller must
    // be ready for findFinished before find() returns.
    if (vendor != m_table.usbVendorId) {
        logLine("find(const QString&)", QStringLiteral(" %1").arg(vendor));
        emit findFinished(m_driverId, interfaceName);
        return;
    }
    logLine("find(const QString&)", interfaceName);
    const QSharedPointer<TuvoDevice> device = supplyDevice();
    const int id = m_nextSearchId++;
    device->setId(id);
    // Registered before the search starts, so that a slot called directly from within
    // device->find() can already look it up.
    m_searching.insert(id, device);
    device->find(interfaceName);
}

QSharedPointer<TuvoDevice> TuvoDriver::supplyDevice()
{
    QSharedPointer<TuvoDevice> device;
    if (!m_spare.isEmpty()) {
        // A spare device still has its signals connected; connecting it again would deliver each
        // of them twice.
        device = m_spare.take(m_spare.firstKey());
    } else {
        device = createDevice();
        connect(device.data(), &IDevice::toolFound, this, &TuvoDriver::onToolFound, Qt::DirectConnection);
        connect(device.data(), &IDevice::anotheToolFound, this, &TuvoDriver::onAnotheToolFound, Qt::DirectConnection);
        connect(device.data(), &IDevice::timeOut, this, &TuvoDriver::onTimeOut, Qt::DirectConnection);
    }
    // Set on reused devices too, since the scale may have changed while they were parked.
    device->setTimeoutScale(m_timeoutScale);
    return device;
}

void TuvoDriver::setDeviceId(int oldId, int newId)
{
    // Swaps the provisional search id for the caller's: with oldId 0 and newId 5, entry 0 leaves
    // m_searching and the same device appears as 5 in m_devices. An unknown oldId changes nothing.
    const QSharedPointer<TuvoDevice> device = m_searching.take(oldId);
    if (!device)
        return;
    device->setId(newId);
    m_devices.insert(newId, device);
}

IDevice* TuvoDriver::get(int id)
{
    // For an unknown id operator[] inserts a null entry, which is why deviceFind() tests the
    // pointer and deviceRemove() sweeps such entries out.
    return m_devices[id].data();
}

IDevice* TuvoDriver::get(int id) const
{
    return m_devices.value(id).data();
}

int TuvoDriver::deviceFind(const QString& port, const DeviceMap& map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value() && it.value()->interfaceName() == port)
            return it.key();
    }
    return -1;
}

void TuvoDriver::deviceRemove(int id, DeviceMap& map)
{
    const QSharedPointer<TuvoDevice> device = map.take(id);
    if (device) {
        device->interfaceRemoved();
        // Parking keeps the object alive, which matters when onAnotheToolFound() runs inside a
        // signal of this very device.
        m_spare.insert(id, device);
    }
    for (auto it = map.begin(); it != map.end();) {
        if (!it.value())
            it = map.erase(it);
        else
            ++it;
    }
}

void TuvoDriver::interfaceRemoved(const QString& interfaceName)
{
    const int id = deviceFind(interfaceName, m_devices);
    if (id < 0)
        return;
    logLine("interfaceRemoved(const QString&)");
    if (const QSharedPointer<TuvoDevice> device = m_devices.value(id))
        device->keepInterruptedCopy();
    // Sent while the device is still in m_devices, so a listener can still reach it through
    // get(id); it is parked afterwards.
    emit deviceRemoved(m_driverId, id);
    deviceRemove(id, m_devices);
}

void TuvoDriver::onToolFound(IDeviceId id)
{
    emit found(m_driverId, id);
}

void TuvoDriver::onAnotheToolFound(QString interfaceName)
{
    logLine("onAnotheToolFound(QString)", interfaceName);
    const int id = deviceFind(interfaceName, m_searching);
    // Parked before findFinished goes out, so a listener that starts the next search at once can
    // reuse it.
    if (id >= 0)
        deviceRemove(id, m_searching);
    emit findFinished(m_driverId, interfaceName);
}

void TuvoDriver::onTimeOut(QString interfaceName)
{
    logLine("onTimeOut(QString)", interfaceName);
}

bool TuvoDriver::canOpen(const QString& fileName) const
{
    DataFileReader reader;
    const bool opened = reader.open(fileName);
    // A failed open is not yet a refusal: takes() also accepts a dump that was cut short, so true
    // here does not promise that the file will open.
    return TuvoVersion::takes(reader, opened, m_table.image);
}

QList<quint16> TuvoDriver::usbVendorIds() const
{
    return {m_table.usbVendorId};
}

ProgramLimits TuvoDriver::programLimits() const
{
    return m_table.program;
}

QVariantMap TuvoDriver::fileInfo(const QString& fileName) const
{
    return FileSummary::read(fileName, m_table);
}

QSharedPointer<IDataLog> TuvoDriver::logOpen(const QString& fileName)
{
    return openLog(fileName, nullptr, nullptr);
}

QSharedPointer<IDataLog> TuvoDriver::logOpenIfOwn(const QString& fileName, bool* own, const OpenProgress& progress)
{
    return openLog(fileName, own, &progress);
}

QSharedPointer<IDataLog> TuvoDriver::openLog(const QString& fileName, bool* own, const OpenProgress* progress)
{
    // Declared before the builder, which works on it, and so destroyed after it.
    std::unique_ptr<TuvoVersion> version = createVersion();
    LogBuilder builder(*version, m_table.convertsWithoutCalibration, m_table.logDeviceName);
    if (progress) {
        builder.onTitle = progress->title;
        builder.onProgress = progress->percent;
        builder.cancelled = progress->cancelled;
    } else {
        builder.onTitle = [this](const QString& title) { emit titleProgress(title); };
        // The event loop runs at each percent so that a progress window
        // repaints during a long open. Never the ports' notifications: a
        // file may be opened while a job copies a gauge, and a port read
        // inside another port's reply would leave that one a notice of
        // data already taken, which the port reports as a read error.
        builder.onProgress = [this](quint32 percent) {
            emit valueProgress(percent);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        };
    }
    const QSharedPointer<DataLog> log = own ? builder.openIfTaken(fileName) : builder.open(fileName);
    // Ownership is reported apart from the log: a dump cut short counts as this model's although
    // its content cannot be opened.
    if (own)
        *own = version->fileTaken();
    if (!progress)
        emit closeProgress();
    return log;
}

bool TuvoDriver::hasLanguage(const QString& lang) const
{
    for (const QString& file : m_languageFiles) {
        if (file.contains(lang))
            return true;
    }
    return false;
}

QTranslator* TuvoDriver::translator(const QString& lang)
{
    // No language asked for: the translator is returned as it stands, with whatever was last
    // loaded.
    if (lang.isEmpty())
        return &m_translator;
    for (const QString& file : qAsConst(m_languageFiles)) {
        // One translator serves all languages, so loading replaces the texts behind a pointer
        // handed out earlier. If a matching file fails to load, the next match is tried.
        if (file.contains(lang) && m_translator.load(QStringLiteral(":/language/") + file))
            return &m_translator;
    }
    return nullptr;
}

// Derives which fields of a step may be edited, and within what limits, from its present values.
// The header's defaults (on, 10 s, continuous) lock On/Off because the interval is not 1, give the
// interval the continuous limits and leave Continuous free.
QMap<int, ParamRule> TuvoDriver::invariantCycloStep(const CycloStep& step) const
{
    const int onOff = step.params.value(ParamOnOff).value();
    const int interval = step.params.value(ParamInterval).value();
    const int continuous = step.params.value(ParamContinuous).value();

    QMap<int, ParamRule> rules;
    ParamRule onOffRule;
    onOffRule.enabled = interval == 1;
    rules.insert(ParamOnOff, onOffRule);

    const ProgramLimits& limits = m_table.program;
    ParamRule intervalRule;
    ParamRule continuousRule;
    if (continuous != 0) {
        intervalRule = {true, limits.maxContinuousInterval, limits.minContinuousInterval, 1};
        continuousRule.enabled = onOff != 0;
    } else {
        intervalRule = {onOff != 0, limits.maxInterval, limits.minInterval, 1};
        // Continuous can be switched on just when the present interval already lies within the
        // continuous limits, both ends included, so switching it cannot leave an interval out of
        // range.
        continuousRule = {interval >= limits.minContinuousInterval && interval <= limits.maxContinuousInterval,
                          limits.maxInterval,
                          limits.minInterval,
                          1};
    }
    rules.insert(ParamInterval, intervalRule);
    rules.insert(ParamContinuous, continuousRule);
    return rules;
}
