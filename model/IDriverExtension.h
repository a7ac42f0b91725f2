#pragma once

#include "model/IDataLog.h"
#include "model/OpenProgress.h"
#include "model/ProgramLimits.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>
#include <QtPlugin>

// What a driver plug-in offers beyond IDriver, which stays as it is so that
// every plug-in keeps loading. The program asks for it with
// qobject_cast<IDriverExtension*>(driver); a null answer means a plug-in
// without these additions, which works as before without them.
//
// New members go at the end, and the version in the IID goes up with them:
// a plug-in built against an older version then gives a null cast instead
// of being called through a table of functions it does not have.
class IDriverExtension
{
public:
    virtual ~IDriverExtension() = default;

    // What the command line shows of a data or dump file without opening
    // it whole: "model", "fileType", "dump" (a dump container), "pages" (in
    // the memory image; a dump's up to its first erased page),
    // "calibrationDate", "calibration" (why it would not be applied; empty
    // when it would) and "channels" (as "name [unit]"); only "error" for a
    // file of the model that cannot be read; empty for a file of another
    // model.
    virtual QVariantMap fileInfo(const QString& fileName) const = 0;

    // Multiplies the reply time-outs of the devices the driver supplies
    // from now on. Tests shorten them; the gauges need the full ones (1.0).
    virtual void setTimeoutScale(double scale) = 0;

    // The USB vendor ids of the gauges the driver serves, so that the
    // program can tell a gauge port it may not open from any other port.
    virtual QList<quint16> usbVendorIds() const = 0;

    // What a program of the driver's model may hold; a program file is read
    // against it.
    virtual ProgramLimits programLimits() const = 0;

    // Opens a data or dump file when it is one of the driver's model (as
    // IDriver::canOpen would say), looking at its header once: own then
    // tells whether it was, and a file of another model is left unread
    // beyond its header with a null log. The open tells progress, and only
    // progress, how far it is (no signal), and gives a null log when
    // progress cancelled it. Safe on any thread.
    virtual QSharedPointer<IDataLog> logOpenIfOwn(const QString& fileName, bool* own, const OpenProgress& progress) = 0;
};

#define IDriverExtension_iid "com.Corvane.Share.IDriverExtension/1.2"
Q_DECLARE_INTERFACE(IDriverExtension, IDriverExtension_iid)
