/*
 * Opens a data file of unknown make by trying readers in a fixed order and returns its log, or
 * null with a reason. The gauge drivers come first, by content; then LAS files and timed tables;
 * then the CSV importer, for names that contain ".csv"; and last the manager's choice by name.
 * Once a reader recognises the file, its failure is final and later readers are not tried. Logs
 * from the drivers and the CSV importer also pass through checkedValues(), whose result stays in
 * m_valueCheck until the next open.
 */
#include "import/DataFileOpener.h"

#include "analysis/LasImport.h"
#include "analysis/TimedTableImport.h"
#include "gauges/IToolManager.h"
#include "import/TuvoKX_ImportCSV.h"
#include "model/RegularFile.h"

#include <QFile>
#include <QFileInfo>

DataFileOpener::DataFileOpener(IToolManager& tools, QObject* parent)
    : QObject(parent)
    , m_tools(tools)
{
}

// Matches ".csv" anywhere in the name and only in lower case: "run.csv.bak" counts, "RUN.CSV" does
// not.
bool DataFileOpener::isCsv(const QString& fileName)
{
    return QFileInfo(fileName).fileName().contains(QLatin1String(".csv"));
}

DataLogPtr DataFileOpener::open(const QString& fileName, QString* error, QStringList* warnings)
{
    // Reset first, so that an open that fails does not leave the findings of the previous file
    // behind.
    m_valueCheck = ValueCheck();
    const auto fail = [error, &fileName](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, reason);
        return DataLogPtr();
    };
    // A FIFO or a device would block the reader or never end; a file larger
    // than its kind can be is refused before any reader allocates for it.
    QFile probe(fileName);
    QString refusal;
    if (!RegularFile::open(
            probe, isText(fileName) ? TuvoKX_ImportCSV::MaxFileBytes : RegularFile::DataFileBytes, &refusal))
        return fail(refusal);
    // The probe only tests the file; each reader opens it again by name.
    probe.close();
    // The content decides before the name: a gauge's data file renamed, with
    // ".csv" in its name or another suffix, is still that gauge's.
    OpenProgress progress;
    progress.title = [this](const QString& title) { emit titleProgress(title); };
    progress.percent = [this](quint32 percent) { emit valueProgress(percent); };
    progress.cancelled = m_cancelCheck;
    bool taken = false;
    const DataLogPtr gaugeLog = m_tools.logOpenTaken(fileName, &taken, progress);
    // Sent before the cancel test below, so the progress display is closed for a cancelled open as
    // well.
    if (taken)
        emit closeProgress();
    // Comes before the look at taken: a cancelled read is reported as such even if a driver
    // claimed the file and returned a log.
    if (progress.isCancelled())
        return fail(tr("the open was cancelled"));
    if (taken)
        return checkedValues(checked(gaugeLog, fileName, error, warnings), fileName, warnings);
    // Another make of gauge: what our gauges can record says nothing of its
    // values, so they are not held against it.
    m_valueCheck = ValueCheck();
    DataLogPtr foreign;
    // True means the file was recognised, not that it was read; foreign may be null here, with
    // error already filled in.
    if (openForeign(fileName, &foreign, error, warnings))
        return foreign;
    if (isCsv(fileName)) {
        TuvoKX_ImportCSV importer;
        connect(&importer, &TuvoKX_ImportCSV::valueProgress, this, [this](int32_t value) {
            emit valueProgress(uint32_t(qMax(0, int(value))));
        });
        connect(&importer, &TuvoKX_ImportCSV::titleProgress, this, &DataFileOpener::titleProgress);
        connect(&importer, &TuvoKX_ImportCSV::closeProgress, this, &DataFileOpener::closeProgress);
        if (!importer.readFile(fileName) || !importer.log()) {
            // A log that exists but is empty means that no reader found any rows, so the message
            // also names the other table forms that were tried.
            if (importer.log() && importer.log()->size() == 0)
                return fail(tr("%1; nor is it a table with a header naming a time column and a Pressure [unit] "
                               "column, nor a LAS file")
                                .arg(importer.errorString()));
            return fail(importer.errorString());
        }
        if (warnings) {
            for (const QString& warning : importer.warnings())
                *warnings << QStringLiteral("%1: %2").arg(fileName, warning);
        }
        return checkedValues(importer.log(), fileName, warnings);
    }
    // Last, by name: the manager says which driver would have it, or none.
    return checkedValues(checked(m_tools.logOpen(fileName), fileName, error, warnings), fileName, warnings);
}

// A null log passes straight through and leaves m_valueCheck as open() reset it. Findings never
// reject a log; they only add warnings.
DataLogPtr DataFileOpener::checkedValues(const DataLogPtr& log, const QString& fileName, QStringList* warnings)
{
    if (!log)
        return log;
    m_valueCheck = ValueCheck::of(*log);
    if (warnings) {
        for (const QString& text : m_valueCheck.texts())
            *warnings << QStringLiteral("%1: %2").arg(fileName, text);
    }
    return log;
}

// Decides by name alone which size limit applies. The suffix is compared in lower case, so "A.LAS"
// is text.
bool DataFileOpener::isText(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return isCsv(fileName) || suffix == QLatin1String("las") || suffix == QLatin1String("tsv")
        || suffix == QLatin1String("txt");
}

// Returns false when the file is of neither kind, which lets open() go on to the next reader, and
// true when the matter is settled, with a log or with an error. The caller must pass in a null
// log, since that is how failure is told apart at the end.
bool DataFileOpener::openForeign(const QString& fileName, DataLogPtr* log, QString* error, QStringList* warnings)
{
    QFile file(fileName);
    QString reason;
    if (!RegularFile::open(file, TuvoKX_ImportCSV::MaxFileBytes, &reason))
        return false;
    const QByteArray head = file.read(HeadBytes);
    file.close();
    QStringList found;
    if (LasImport::probe(head)) {
        *log = LasImport::read(fileName, m_zone, &reason, &found);
    } else {
        QByteArray firstLine = head.left(head.indexOf('\n'));
        // A UTF-8 byte order mark would otherwise become part of the first column's name.
        if (firstLine.startsWith("\xEF\xBB\xBF"))
            firstLine.remove(0, 3);
        const TimedTableImport::Kind kind = TimedTableImport::probe(firstLine, &reason);
        if (kind == TimedTableImport::Kind::Other)
            return false;
        // A kind that is neither Other nor Table is recognised but not read: the log stays null,
        // and the reason given by probe() becomes the error.
        if (kind == TimedTableImport::Kind::Table)
            *log = TimedTableImport::read(fileName, m_zone, &reason, &found);
    }
    if (!*log && error)
        *error = QStringLiteral("%1: %2").arg(fileName, reason);
    // Warnings are handed over even when reading failed.
    if (warnings) {
        for (const QString& warning : qAsConst(found))
            *warnings << QStringLiteral("%1: %2").arg(fileName, warning);
    }
    return true;
}

// Refuses a null log, and an empty one that reports damage. An empty log without damage is
// accepted, and damage beside surviving records becomes warnings.
DataLogPtr DataFileOpener::checked(const DataLogPtr& log, const QString& fileName, QString* error,
                                   QStringList* warnings)
{
    QString reason;
    if (!log)
        reason = tr("no driver reads this file");
    else if (log->size() == 0 && !log->damage().isEmpty())
        // Damage that left nothing to show is the reason the file does not
        // open, not a remark beside an empty log.
        reason = log->damage().join(QStringLiteral("; "));
    if (!reason.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, reason);
        return DataLogPtr();
    }
    addDamage(*log, fileName, warnings);
    return log;
}

void DataFileOpener::addDamage(const IDataLog& log, const QString& fileName, QStringList* warnings)
{
    if (!warnings)
        return;
    for (const QString& sentence : log.damage())
        *warnings << QStringLiteral("%1: %2").arg(fileName, sentence);
}
