#pragma once

#include "gauges/IToolManager.h"

#include <QJsonObject>
#include <QSet>
#include <QSharedPointer>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class DeviceChangeNotifier;
class IDriver;

// Loads the driver plug-ins, offers every new serial port to the drivers one
// after another and keeps the registry of found gauges.
class ToolManager : public IToolManager
{
    Q_OBJECT
public:
    struct Options
    {
        // Where the plug-ins are looked for: one subfolder per gauge model.
        QString componentsDir;
        // The ports present now; the system's and the simulated ones by default.
        std::function<QStringList()> listPorts;
        // Watch udev, /dev and the simulated-ports folder for changes.
        bool watchDevices = true;
        // Offer ports to the drivers at all; tools that only open files do not.
        bool searchPorts = true;

        static Options standard();
        // For tools that only open files: the plug-ins in componentsDir, no
        // port offered to them and nothing watched.
        static Options filesOnly(const QString& componentsDir);
    };

    struct LoadedDriver
    {
        DriverId id = -1;
        QString fileName;
        QJsonObject metaData;
    };

    explicit ToolManager(QObject* parent = nullptr);
    explicit ToolManager(const Options& options, QObject* parent = nullptr);
    ~ToolManager() override;

    IDevice* get(IDeviceId id) override;
    IDevice* get(IDeviceId id) const override;
    bool contains(IDeviceId id) const override;
    QList<IDeviceId> devices() const override;
    int count() const override;
    QStringList suffixes() const override;
    QSharedPointer<IDataLog> logOpen(const QString& fileName) override;
    bool recognises(const QString& fileName) const override;
    QSharedPointer<IDataLog> logOpenTaken(const QString& fileName, bool* taken, const OpenProgress& progress) override;
    void setLanguage(const QString& lang) override;
    QString driverName(IDeviceId id) const override;
    QList<CycloColumn> CycloHeader(IDeviceId id) const override;
    QMap<int, ParamRule> invariantCycloStep(IDeviceId id, const CycloStep& step) const override;

    // What the driver that opens this file tells about it beyond its log
    // (model, file type, pages, calibration date); empty when none takes it.
    QVariantMap fileInfo(const QString& fileName) const;

    struct FailedDriver
    {
        QString fileName;
        QString error;
    };

    QList<LoadedDriver> loadedDrivers() const { return m_loaded; }
    // Libraries in the plug-in folders that did not load as drivers, and why.
    QList<FailedDriver> failedDrivers() const { return m_failed; }
    QSharedPointer<IDriver> driver(DriverId id) const { return m_drivers.value(id); }
    // Ports that are being searched or hold a gauge, and ports no driver took.
    QStringList searchedPorts() const { return m_searchedPorts; }
    QStringList emptyPorts() const { return m_emptyPorts; }
    // True once every port present has been offered to every driver it needed.
    bool searchIdle() const;
    // The USB vendor ids the loaded drivers serve.
    QSet<quint16> gaugeVendorIds() const;
    // Ports of a gauge vendor that no driver could take because this user
    // cannot open them, with the reason and the fix; tried again at the next
    // device change.
    QMap<QString, PortAccess::Problem> blockedPorts() const override { return m_blockedPorts; }
    ProgramLimits programLimits() const override;
    // Ports of a gauge vendor that opened but where no driver's gauge
    // answered the identification; searched again once they are plugged in
    // again.
    QStringList silentPorts() const { return m_silentPorts; }

    static constexpr int PollIntervalMs = 1000;

public slots:
    void refresh() override;

private slots:
    void onFound(DriverId drv_id, IDeviceId id);
    void onFindFinished(DriverId drv_id, QString interface_name);
    void onDeviceRemoved(DriverId drv_id, IDeviceId id);
    void onDeviceUpdate(IDeviceId id);
    void onValueProgress(uint32_t value);
    void onTitleProgress(QString str);
    void onCloseProgress();
    void onTimeOut();

private:
    void loadDrivers(const QString& componentsDir);
    void loadDriver(const QString& path);
    void enum_serial_port();
    void explainEmptyPort(const QString& port);
    IDriver* owner(IDeviceId id) const;
    // The first driver that lists the file's suffix and reads its content;
    // with anySuffix, the first that reads its content.
    IDriver* driverFor(const QString& fileName) const;
    static QString suffixOf(const QString& fileName);

    QMap<DriverId, QSharedPointer<IDriver>> m_drivers;
    QMap<IDeviceId, DriverId> m_devices;
    QStringList m_emptyPorts;
    QStringList m_searchedPorts;
    // Ports handed to a driver whose answer has not come yet.
    QStringList m_pendingPorts;
    IDeviceId m_nextDeviceId = 0;
    DriverId m_nextDriverId = 0;
    QTimer m_pollTimer;
    std::function<QStringList()> m_listPorts;
    QList<LoadedDriver> m_loaded;
    QList<FailedDriver> m_failed;
    QMap<QString, PortAccess::Problem> m_blockedPorts;
    QStringList m_silentPorts;
    DeviceChangeNotifier* m_notifier = nullptr;
};
