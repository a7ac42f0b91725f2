#pragma once

#include "import/ValueCheck.h"
#include "model/IDataLog.h"
#include "text/TimeZoneChoice.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class IToolManager;

// Turns a file the operator names into a measurement log: a file a driver
// reads by its content through that driver, whatever its name; else, by its
// content, a LAS file indexed by time or a table from another gauge with a
// header naming its time and pressure columns; else a CSV file of raw
// signals through the program's own importer. Used by the main window and
// the command line.
class DataFileOpener : public QObject
{
    Q_OBJECT
public:
    explicit DataFileOpener(IToolManager& tools, QObject* parent = nullptr);

    // A file whose name (not its folders) contains ".csv" is imported by the
    // program when no driver reads its content.
    static bool isCsv(const QString& fileName);

    // The zone of the times another gauge's file gives without one; the
    // computer's unless set.
    void setTimeZone(const TimeZoneChoice& zone) { m_zone = zone; }

    // Null when nothing could be read; error then says why. warnings gets
    // what was read but left out or not applied (skipped rows, damaged
    // pages, a calibration not trusted, values no gauge records), each
    // naming the file.
    DataLogPtr open(const QString& fileName, QString* error = nullptr, QStringList* warnings = nullptr);
    // What the last open found implausible in the values it read; clean
    // when nothing opened.
    const ValueCheck& valueCheck() const { return m_valueCheck; }
    // Asked between the steps of a gauge file's open, from the thread that
    // opens: true stops it, and it gives no log.
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }

signals:
    // How far an open is, from the thread that opens, for a progress window.
    void valueProgress(uint32_t value);
    void titleProgress(QString str);
    void closeProgress();

private:
    // Enough of a file's start for its first line or its LAS version section.
    static constexpr qint64 HeadBytes = 4096;

    // A name whose kind of file is text: more than a data file may be read.
    static bool isText(const QString& fileName);
    // A driver's log, or null with the reason when no driver read the file
    // or what it read left nothing to show.
    static DataLogPtr checked(const DataLogPtr& log, const QString& fileName, QString* error, QStringList* warnings);
    static void addDamage(const IDataLog& log, const QString& fileName, QStringList* warnings);

    DataLogPtr checkedValues(const DataLogPtr& log, const QString& fileName, QStringList* warnings);
    // Another gauge's table or LAS file, when the head of the file is one:
    // true with the log or the reason set; false when it is neither.
    bool openForeign(const QString& fileName, DataLogPtr* log, QString* error, QStringList* warnings);

    IToolManager& m_tools;
    TimeZoneChoice m_zone;
    ValueCheck m_valueCheck;
    std::function<bool()> m_cancelCheck;
};
