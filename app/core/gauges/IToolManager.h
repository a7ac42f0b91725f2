#pragma once

#include "gauges/PortAccess.h"
#include "model/CycloColumn.h"
#include "model/CycloStep.h"
#include "model/DeviceIds.h"
#include "model/IDataLog.h"
#include "model/OpenProgress.h"
#include "model/ParamRule.h"
#include "model/ProgramLimits.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <cstdint>

class IDevice;

// The program's only door to the gauges: views and jobs reach it through
// appContext and address gauges by their program-wide id.
class IToolManager : public QObject
{
    Q_OBJECT
public:
    explicit IToolManager(QObject* parent = nullptr);

    virtual IDevice* get(IDeviceId id) = 0;
    virtual IDevice* get(IDeviceId id) const = 0;
    virtual bool contains(IDeviceId id) const = 0;
    virtual QList<IDeviceId> devices() const = 0;
    virtual int count() const = 0;
    virtual QStringList suffixes() const = 0;
    virtual QSharedPointer<IDataLog> logOpen(const QString& fileName) = 0;
    // Whether a driver takes the file: its suffix and its content are that
    // driver's. A manager without drivers takes nothing.
    virtual bool recognises(const QString& fileName) const
    {
        Q_UNUSED(fileName)
        return false;
    }
    // The log of a gauge's data or dump file, opened by the first driver
    // that takes it: those whose suffix the name has first, then the others
    // by content alone (a data file renamed). Each driver looks at the
    // header once. Null with taken false when no driver takes the file;
    // null with taken true when progress cancelled the open. Progress is
    // told through progress alone, on the calling thread.
    virtual QSharedPointer<IDataLog> logOpenTaken(const QString& fileName, bool* taken, const OpenProgress& progress)
    {
        Q_UNUSED(fileName)
        Q_UNUSED(progress)
        *taken = false;
        return {};
    }
    virtual void setLanguage(const QString& lang) = 0;
    virtual QString driverName(IDeviceId id) const = 0;
    virtual QList<CycloColumn> CycloHeader(IDeviceId id) const = 0;
    virtual QMap<int, ParamRule> invariantCycloStep(IDeviceId id, const CycloStep& step) const = 0;
    // What a program must keep to so as to run on a gauge of every loaded
    // driver that states its model's limits; no limit where none does.
    virtual ProgramLimits programLimits() const { return ProgramLimits(); }
    // Gauge ports this user cannot open, by port, with why and what to do.
    virtual QMap<QString, PortAccess::Problem> blockedPorts() const { return {}; }

public slots:
    // Called on every device-change notice (DeviceChangeNotifier).
    virtual void refresh() = 0;

signals:
    void deviceFound(IDeviceId id);
    void deviceRemove(IDeviceId id);
    void deviceUpdate(IDeviceId id);
    void valueProgress(uint32_t value);
    void titleProgress(QString str);
    void closeProgress();
    void blockedPortsChanged();
};
