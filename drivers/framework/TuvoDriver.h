#pragma once

#include "model/IDriver.h"
#include "model/IDriverExtension.h"

#include <QMap>
#include <QSharedPointer>
#include <QTranslator>
#include <QVariantMap>

#include <memory>

struct ProtocolTable;
class LogChannel;
class TuvoDevice;
class TuvoVersion;

// The driver object of a gauge model: decides which ports may carry its
// gauge, keeps the devices it found, and opens the model's data files. The
// plug-ins differ in the model's table and in the classes the small
// per-model subclass creates.
class TuvoDriver : public IDriver, public IDriverExtension
{
    Q_OBJECT
    Q_INTERFACES(IDriverExtension)
public:
    explicit TuvoDriver(const ProtocolTable& table, QObject* parent = nullptr);
    ~TuvoDriver() override;

    void interfaceRemoved(const QString& interfaceName) override;
    void find(const QString& interfaceName) override;
    int type() const override { return 1; }
    void setDriverId(int id) override { m_driverId = id; }
    int driverId() const override { return m_driverId; }
    QString driverName() const override;
    void setDeviceId(int oldId, int newId) override;
    IDevice* get(int id) override;
    IDevice* get(int id) const override;
    QStringList suffixes() const override;
    QSharedPointer<IDataLog> logOpen(const QString& fileName) override;
    bool canOpen(const QString& fileName) const override;
    bool hasLanguage(const QString& lang) const override;
    QTranslator* translator(const QString& lang) override;
    QList<CycloColumn> CycloHeader() const override { return m_header; }
    QMap<int, ParamRule> invariantCycloStep(const CycloStep& step) const override;

    QVariantMap fileInfo(const QString& fileName) const override;
    void setTimeoutScale(double scale) override { m_timeoutScale = scale; }
    QList<quint16> usbVendorIds() const override;
    ProgramLimits programLimits() const override;
    QSharedPointer<IDataLog> logOpenIfOwn(const QString& fileName, bool* own, const OpenProgress& progress) override;

public slots:
    void onToolFound(IDeviceId id);
    void onAnotheToolFound(QString interfaceName);
    void onTimeOut(QString interfaceName);

private:
    // Without progress, the progress goes out as the driver's signals.
    QSharedPointer<IDataLog> openLog(const QString& fileName, bool* own, const OpenProgress* progress);

protected:
    // Called from the subclass constructor, once its virtuals can answer.
    void initialise();

    virtual QSharedPointer<TuvoDevice> createDevice() const = 0;
    virtual std::unique_ptr<TuvoVersion> createVersion() const = 0;
    // The cyclogram header's texts, translated in the driver's own context.
    virtual QString trHeader(const char* text) const = 0;

private:
    using DeviceMap = QMap<int, QSharedPointer<TuvoDevice>>;

    QSharedPointer<TuvoDevice> supplyDevice();
    static int deviceFind(const QString& port, const DeviceMap& map);
    void deviceRemove(int id, DeviceMap& map);
    void logLine(const char* function, const QString& text = QString()) const;

    const ProtocolTable& m_table;
    double m_timeoutScale = 1.0;
    int m_driverId = -1;
    DeviceMap m_devices;
    DeviceMap m_searching;
    DeviceMap m_spare;
    int m_nextSearchId = 0;
    QTranslator m_translator;
    QStringList m_languageFiles;
    QList<CycloColumn> m_header;
};
