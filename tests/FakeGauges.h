#pragma once

// Gauges and a tool manager held in memory: the views read a gauge's
// identity, state and program and ask its driver for the editing rules; the
// jobs derive their scripted gauges from FakeGauge and see plugging and
// unplugging as the tool manager reports them.

#include "gauges/IToolManager.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"
#include "program/AppContext.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>

#include <functional>

class FakeGauge : public IDevice
{
    Q_OBJECT
public:
    Descriptor info;
    QString port;
    int state = 0;
    Cyclogramma program;
    int flash = 0;
    int stepLimit = 16;

    // One mA*h per hour of program, so that the header shows edited durations.
    double powerConsumption(const Cyclogramma& cyclogram) const override
    {
        double seconds = 0;
        for (int i = 0; i < cyclogram.size(); ++i)
            seconds += cyclogram.at(i).interval.value();
        return seconds / 3600.0;
    }
    int flashUsage(const Cyclogramma&) const override { return flash; }
    int maxCycloSteps() const override { return stepLimit; }
    void writeCyclogramma(const Cyclogramma& cyclogram) override { program = cyclogram; }
    void readStatus() override { }
    void readData(const QString&) override { }
    void startWork() override { }
    void stopWork() override { }
    void eraseMemory() override { }
    void syncTime() override { }
    void readDump(const QString&) override { }
    void setId(IDeviceId) override { }
    QString interfaceName() const override { return port; }
    void interfaceRemoved() override { }
    int workState() const override { return state; }
    Cyclogramma cyclogramma() const override { return program; }
    Descriptor descriptor() const override { return info; }
    QString fileSuffix() const override { return QStringLiteral("kdt"); }
    void find(const QString&) override { }
};

// The device extension's read controls and memory facts as a test sets
// them; a gauge that offers the extension derives from it beside
// FakeGauge, names IDeviceExtension in Q_INTERFACES and answers the rest.
class FakeReadControls : public IDeviceExtension
{
public:
    void cancel() override { ++cancels; }
    void setResumeReads(bool resume) override { resumeReads = resume; }
    qint64 resumedFromPage() const override { return resumedFrom; }
    qint64 recordedPages() const override { return pages; }
    qint64 recordedSeconds() const override { return seconds; }
    qint64 keptPages() const override { return kept; }

    int cancels = 0;
    bool resumeReads = true;
    qint64 resumedFrom = 0;
    qint64 pages = 0;
    qint64 seconds = 0;
    qint64 kept = 0;
};

class FakeTools : public IToolManager
{
    Q_OBJECT
public:
    using Rules = std::function<QMap<int, ParamRule>(const CycloStep&)>;

    QMap<IDeviceId, QSharedPointer<FakeGauge>> gauges;
    // Caption of the interval column; a test changes it to see titles re-read.
    QString intervalCaption = QStringLiteral("Interval");
    // The driver's editing rules: everything editable, the interval over its
    // whole range; the drivers' own rules are exercised against the real plug-ins.
    Rules rules = [](const CycloStep&) {
        return QMap<int, ParamRule>{
            {ParamOnOff, {true, 0, 0, 0}}, {ParamInterval, {true, 86400, 1, 1}}, {ParamContinuous, {true, 0, 0, 0}}};
    };
    // Rules of one gauge's driver in place of those above, by gauge.
    QMap<IDeviceId, Rules> gaugeRules;
    // Logs logOpen gives by file name, and the names it was asked for.
    QMap<QString, QSharedPointer<IDataLog>> files;
    QStringList opened;

    FakeGauge* add(IDeviceId id, const QString& name, quint32 serialNumber)
    {
        auto gauge = QSharedPointer<FakeGauge>::create();
        gauge->info.name = name;
        gauge->info.serial_number = serialNumber;
        gauge->info.serial = QString::number(serialNumber);
        gauge->port = QStringLiteral("/dev/ttyFAKE%1").arg(id);
        return plug(id, gauge);
    }

    // Registers a gauge the way the tool manager does: its deviceUpdate is
    // relayed as the manager's own.
    template <typename Gauge> Gauge* plug(IDeviceId id, const QSharedPointer<Gauge>& gauge)
    {
        gauges.insert(id, gauge);
        connect(gauge.data(), &IDevice::deviceUpdate, this, &IToolManager::deviceUpdate);
        return gauge.data();
    }

    // A removal as the tool manager reports it: registry first, then the
    // signal. The gauge stays alive for whoever still holds it.
    void unplug(IDeviceId id)
    {
        const QSharedPointer<FakeGauge> gauge = gauges.take(id);
        disconnect(gauge.data(), &IDevice::deviceUpdate, this, &IToolManager::deviceUpdate);
        gauge->interfaceRemoved();
        m_unplugged << gauge;
        emit deviceRemove(id);
    }

    IDevice* get(IDeviceId id) override { return gauges.value(id).data(); }
    IDevice* get(IDeviceId id) const override { return gauges.value(id).data(); }
    bool contains(IDeviceId id) const override { return gauges.contains(id); }
    QList<IDeviceId> devices() const override { return gauges.keys(); }
    int count() const override { return gauges.size(); }
    QStringList suffixes() const override { return {QStringLiteral("kdt")}; }
    QSharedPointer<IDataLog> logOpen(const QString& fileName) override
    {
        opened << fileName;
        return files.value(fileName);
    }
    void setLanguage(const QString&) override { }
    QString driverName(IDeviceId) const override { return QStringLiteral("Fake"); }

    QList<CycloColumn> CycloHeader(IDeviceId) const override
    {
        CycloColumn onOff;
        onOff.kind = CycloColumn::OnOff;
        onOff.label = QStringLiteral("On/Off");
        onOff.id = ParamOnOff;
        onOff.defaultValue = 1;
        CycloColumn interval;
        interval.kind = CycloColumn::Numeric;
        interval.caption = intervalCaption;
        interval.label = QStringLiteral("s");
        interval.id = ParamInterval;
        interval.defaultValue = 5;
        CycloColumn continuous;
        continuous.kind = CycloColumn::OnOff;
        continuous.caption = QStringLiteral("Continuous");
        continuous.label = QStringLiteral("On/Off");
        continuous.id = ParamContinuous;
        return {onOff, interval, continuous};
    }

    QMap<int, ParamRule> invariantCycloStep(IDeviceId id, const CycloStep& step) const override
    {
        return gaugeRules.value(id, rules)(step);
    }

public slots:
    void refresh() override { }

private:
    QList<QSharedPointer<FakeGauge>> m_unplugged;
};

// A FakeTools that is the program's tool manager for as long as it lives.
class InstalledTools : public FakeTools
{
    Q_OBJECT
public:
    InstalledTools() { appContext.setToolManager(this); }
    ~InstalledTools() override { appContext.setToolManager(nullptr); }
};
