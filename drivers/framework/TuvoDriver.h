#pragma once

#include "model/IDriver.h"

#include <QMap>
#include <QSharedPointer>
#include <QTranslator>
#include <QVariantMap>

#include <memory>

struct ProtocolTable;
class TuvoDevice;
class TuvoVersion;

// The driver object of a gauge model: decides which ports may carry its
// gauge, keeps the devices it found, and opens the model's data files. The
// two plug-ins differ only in what the small per-model subclass supplies.
class TuvoDriver : public IDriver
{
    Q_OBJECT
public:
    static constexpr quint16 GaugeVendorId = 0x0483;

    explicit TuvoDriver(QObject* parent = nullptr);
    ~TuvoDriver() override;

    void interfaceRemoved(const QString& interfaceName) override;
    void find(const QString& interfaceName) override;
    int type() const override { return 1; }
    void setDriverId(int id) override { m_driverId = id; }
    int driverId() const override { return m_driverId; }
    void setDeviceId(int oldId, int newId) override;
    IDevice* get(int id) override;
    IDevice* get(int id) const override;
    QStringList suffixes() const override { return {QStringLiteral("kdt")}; }
    QSharedPointer<IDataLog> logOpen(const QString& fileName) override;
    bool canOpen(const QString& fileName) const override;
    bool hasLanguage(const QString& lang) const override;
    QTranslator* translator(const QString& lang) override;
    QList<CycloColumn> CycloHeader() const override { return m_header; }
    QMap<int, ParamRule> invariantCycloStep(const CycloStep& step) const override;

    // What the command line shows of a data file: model, file type, pages in
    // the memory image and calibration date; empty for a file of another model.
    // Reached through the meta-object, so the plug-in interface stays as it is.
    Q_INVOKABLE QVariantMap fileInfo(const QString& fileName) const;

public slots:
    void onToolFound(IDeviceId id);
    void onAnotheToolFound(QString interfaceName);
    void onTimeOut(QString interfaceName);

protected:
    // Called from the subclass constructor, once its virtuals can answer.
    void initialise();

    virtual QSharedPointer<TuvoDevice> createDevice() const = 0;
    virtual std::unique_ptr<TuvoVersion> createVersion() const = 0;
    virtual const ProtocolTable& protocol() const = 0;
    // The device name the model's logs carry.
    virtual QString logDeviceName() const = 0;
    // The second model converts even without a complete calibration.
    virtual bool convertsWithoutCalibration() const = 0;
    virtual QString translationPattern() const = 0;
    // The cyclogram header's texts, translated in the driver's own context.
    virtual QString trHeader(const char* text) const = 0;

private:
    using DeviceMap = QMap<int, QSharedPointer<TuvoDevice>>;

    QSharedPointer<TuvoDevice> supplyDevice();
    static int deviceFind(const QString& port, const DeviceMap& map);
    void deviceRemove(int id, DeviceMap& map);
    void logLine(const char* function, const QString& text = QString()) const;

    int m_driverId = -1;
    DeviceMap m_devices;
    DeviceMap m_searching;
    DeviceMap m_spare;
    int m_nextSearchId = 0;
    QTranslator m_translator;
    QStringList m_languageFiles;
    QList<CycloColumn> m_header;
};
