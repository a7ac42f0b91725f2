/*
 * Declares what the program can ask of a driver: search an interface, hand out devices by id, open
 * log files, supply translations and describe the columns and cell rules of the cyclogram table. A
 * search reports through signals, found() with the ids of driver and device and findFinished()
 * with the interface name.
 */
#pragma once

#include "model/CycloColumn.h"
#include "model/CycloStep.h"
#include "model/DeviceIds.h"
#include "model/IDataLog.h"
#include "model/IDevice.h"
#include "model/ParamRule.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QtPlugin>

class QTranslator;

// The root object of a driver plug-in: one per gauge model.
class IDriver : public QObject
{
    Q_OBJECT
public:
    explicit IDriver(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    virtual void interfaceRemoved(const QString& interfaceName) = 0;
    virtual void find(const QString& interfaceName) = 0;
    virtual int type() const = 0;
    virtual QString driverName() const = 0;
    virtual void setDriverId(int id) = 0;
    virtual int driverId() const = 0;
    virtual void setDeviceId(int oldId, int newId) = 0;
    virtual IDevice* get(int id) = 0;
    // A const driver still hands out a device that can be changed.
    virtual IDevice* get(int id) const = 0;
    virtual QStringList suffixes() const = 0;
    virtual QSharedPointer<IDataLog> logOpen(const QString& fileName) = 0;
    virtual bool canOpen(const QString& fileName) const = 0;
    virtual bool hasLanguage(const QString& lang) const = 0;
    virtual QTranslator* translator(const QString& lang) = 0;
    virtual QList<CycloColumn> CycloHeader() const = 0;
    virtual QMap<int, ParamRule> invariantCycloStep(const CycloStep& step) const = 0;

signals:
    void found(DriverId drv_id, IDeviceId id);
    void findFinished(DriverId drv_id, QString interface_name);
    void deviceRemoved(DriverId drv_id, IDeviceId id);
    void valueProgress(uint32_t value);
    void titleProgress(QString str);
    void closeProgress();
};

// qobject_cast compares this text, the dot before the slash included, and gives null when plug-in
// and program differ in it.
#define IDriver_iid "com.Corvane.Share.IDriver./1.0"
Q_DECLARE_INTERFACE(IDriver, IDriver_iid)
