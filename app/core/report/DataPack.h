#pragma once

#include "analysis/PressureUnit.h"
#include "model/IDataLog.h"
#include "report/JobHeader.h"
#include "report/QaFigures.h"
#include "text/TimeZoneChoice.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class ToolManager;
struct PackGauge;

// The pack a client gets before the data leave location, as one zip named
// after the job and never replacing a file:
//   report.pdf          the report (PackReport)
//   logs/NAME.las       each log as LAS 2.0, the job's well rows in it
//   logs/NAME.csv       and as CSV
//   data/FILE           the data files as they were read
//   data/NAME.json      the read record beside each, where there is one
//   job.json            the job header, when one was given
//   SHA256SUMS          what `sha256sum -c SHA256SUMS` checks, written last
// Two data files are taken for gauges run in tandem: the report compares
// them (TandemComparison, each on its read's clock) in its QA/QC section.
// Each data file is opened (ours through the drivers, other gauges' tables
// and LAS files too) and written out before the next, so only one log is in
// memory at a time; the files are made in a hidden temporary folder inside
// the output folder (where there is room for the zip anyway, which /tmp,
// often in memory, may not have) and removed at the end. Runs in the
// thread that calls make(); progress goes out as a signal, and cancel() may
// come from any thread.
class DataPack : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QStringList files;
        QString folder;
        JobHeader job;
        PressureUnit::Unit unit = PressureUnit::Psi;
        // The zone of times other gauges' files and the job's period give
        // without one, and of the LAS files' dates.
        TimeZoneChoice zone;
    };

    struct Result
    {
        QString path;
        // The name first wanted, when it was taken and another was used.
        QString takenName;
        // What was read but left out or found implausible, each naming its file.
        QStringList warnings;
    };

    explicit DataPack(QObject* parent = nullptr);

    // tools opens the data files; it must belong to the thread that calls.
    // False with the reason when a file cannot be opened, holds no samples,
    // or the pack cannot be written; nothing is then left in the folder.
    bool make(ToolManager& tools, const Request& request, Result* result, QString* error);
    // From any thread: make() stops at its next step and fails.
    void cancel() { m_cancelled = true; }

    // The members' names inside the pack.
    static QString reportName() { return QStringLiteral("report.pdf"); }
    static QString jobName() { return QStringLiteral("job.json"); }

signals:
    // 0..100, and what is being done.
    void progress(int percent, const QString& step);

private:
    // Opens file, writes its LAS and CSV under work/logs as base, notes
    // what the report shows of it in gauge, and the file and its read
    // record by their names in the pack in originals; the log in opened.
    bool addGauge(ToolManager& tools, const Request& request, const QString& file, const QString& base,
                  const QString& work, PackGauge* gauge, DataLogPtr* opened,
                  QVector<QPair<QString, QString>>* originals, QStringList* warnings, QString* error);
    // The QA/QC figures of two gauges packed together, or why there are none.
    static QaFigures compared(const Request& request, const QVector<PackGauge>& gauges,
                              const QVector<DataLogPtr>& logs);
    bool stopped(QString* error) const;

    std::atomic_bool m_cancelled{false};
};
