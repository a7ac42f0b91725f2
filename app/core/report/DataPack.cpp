/*
 * Makes the client's zip in one pass through make(), which returns false with a reason at the
 * first step that fails. addGauge() opens each data file, fills a PackGauge for the report and
 * writes the LAS and CSV exports into a temporary work folder; for two files compared() then sets
 * one log against the other. The report and the job header join the exports, every member is
 * digested, and the zip is filled, ending with the checksum list. The cancel flag is shared by all
 * steps: stopped() polls it between them and the zip writer through a callback.
 */
#include "report/DataPack.h"

#include "analysis/LogSeries.h"
#include "analysis/PeriodDiagnostics.h"
#include "analysis/PeriodFinder.h"
#include "analysis/PeriodTime.h"
#include "analysis/RateHistory.h"
#include "analysis/TandemComparison.h"
#include "archive/ArchiveRun.h"
#include "archive/FileDigest.h"
#include "archive/RunFacts.h"
#include "export/CsvWriter.h"
#include "export/LasWriter.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "import/ReadRecord.h"
#include "import/ReadRecordCheck.h"
#include "jobs/FolderCheck.h"
#include "model/DiagLog.h"
#include "model/RegularFile.h"
#include "report/PackGauge.h"
#include "report/PackName.h"
#include "report/PackReport.h"
#include "report/ReportPlot.h"
#include "report/Sha256Sums.h"
#include "report/TandemFigures.h"
#include "report/ZipWriter.h"
#include "text/IsoTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Points of the diagnostics kept per log cycle for the report's plot.
constexpr int DiagnosticsPerCycle = 40;
// Shares of the progress: the logs, the report, then the zip.
constexpr int LogsPercent = 75;
// These are marks on the 0 to 100 scale, not widths: the logs run from 0 to 75, the report from 75
// to 80 and the zip from 80 to 100.
constexpr int ReportPercent = 80;

// One file of the zip: its name in the pack, the path it is read from and its digest, which stays
// empty until make() has gathered the whole list.
struct Member
{
    QString name;
    QString path;
    QString sha256;
};

// A name not yet used in the pack: FAT and other file systems a client may
// unpack onto do not tell letter cases apart.
QString uniqueBase(const QString& wanted, QSet<QString>* used)
{
    // The set holds lower-case forms while the returned name keeps its case: once "Run" is taken,
    // "run" is refused at n = 1 and the next candidate is tried. The loop relies on
    // PackName::candidate giving a new name for each n.
    for (int n = 1;; ++n) {
        const QString candidate = PackName::candidate(wanted, QString(), n);
        if (!used->contains(candidate.toLower())) {
            used->insert(candidate.toLower());
            return candidate;
        }
    }
}

// A file that can be packed: a regular file, through any links, of a size
// a data file may have (a refused record may be larger than a record).
bool isRegularFile(const QString& path)
{
    QFile file(path);
    QString reason;
    // The file is opened only to be checked and is closed again on return. A refusal goes to the
    // diagnostic log and not to the caller's error, so the pack is still made without this file.
    if (RegularFile::open(file, RegularFile::DataFileBytes, &reason))
        return true;
    DiagLog::plain(Q_FUNC_INFO) << "not packed:" << path << reason;
    return false;
}

} // namespace

DataPack::DataPack(QObject* parent)
    : QObject(parent)
{
}

// Writes the error only when cancelled, so a caller can return false at once. Nothing here sets
// the flag back: after cancel() each further make() on the same object fails too.
bool DataPack::stopped(QString* error) const
{
    if (!m_cancelled)
        return false;
    *error = tr("the data pack was cancelled");
    return true;
}

// The result is cleared first, and its path is set only once the zip is committed. After a failure
// the path is therefore empty, though warnings may hold those of the files read so far.
bool DataPack::make(ToolManager& tools, const Request& request, Result* result, QString* error)
{
    *result = Result();
    if (request.files.isEmpty()) {
        *error = tr("no data file to pack");
        return false;
    }
    const QString refusal = FolderCheck::notAFolder(request.folder);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    // The destructor of QTemporaryDir removes the folder, so every return below cleans up after
    // itself. Whatever lies in it must be in the zip before make() returns.
    QTemporaryDir work(QDir(request.folder).filePath(QStringLiteral(".vandrel-pack-work-XXXXXX")));
    if (!work.isValid()) {
        *error = tr("%1: no temporary folder can be made there: %2")
                     .arg(QDir::toNativeSeparators(request.folder), work.errorString());
        return false;
    }
    // addGauge() writes into logs/ without making it, so the folder has to exist before the first
    // file is handled.
    if (!QDir(work.path()).mkpath(QStringLiteral("logs"))) {
        *error = tr("%1: the temporary folder cannot be filled").arg(QDir::toNativeSeparators(work.path()));
        return false;
    }

    QVector<PackGauge> gauges;
    // Two gauges packed together are a tandem pair: both logs are kept open
    // until they are compared.
    const bool tandem = request.files.size() == 2;
    // Filled only for a tandem pair, in the same order as gauges, since compared() matches the two
    // lists by index.
    QVector<DataLogPtr> logs;
    // The data files and read records by their names in the pack.
    QVector<QPair<QString, QString>> originals;
    QSet<QString> used;
    QDate firstDate;
    for (int i = 0; i < request.files.size(); ++i) {
        if (stopped(error))
            return false;
        const QString& file = request.files.at(i);
        // Multiplying before dividing keeps the whole-number result useful: four files start at 0,
        // 18, 37 and 56 percent, where i / size would be 0 each time.
        emit progress(i * LogsPercent / request.files.size(), tr("Opening %1").arg(QFileInfo(file).fileName()));
        // One base names a gauge's exports, data file and read record. Two files called run.bin
        // from different folders would otherwise write to the same logs/run.las.
        const QString base =
            uniqueBase(PackName::safe(QFileInfo(file).completeBaseName(), QStringLiteral("log")), &used);
        PackGauge gauge;
        DataLogPtr log;
        if (!addGauge(tools, request, file, base, work.path(), &gauge, &log, &originals, &result->warnings, error))
            return false;
        if (tandem)
            logs << log;
        // The date for the zip's name comes from the first file in the request's order that gave
        // pressure points, which need not be the earliest. A gauge whose curve could not be made
        // is passed over.
        if (!firstDate.isValid() && !gauge.pressure.isEmpty())
            firstDate = QDateTime::fromSecsSinceEpoch(qint64(gauge.pressure.first().x()), Qt::UTC).date();
        gauges << gauge;
    }
    // Catches a cancel that came during the last file's exports, after addGauge() made its own
    // check.
    if (stopped(error))
        return false;

    emit progress(LogsPercent, tr("Writing the report"));
    // The report prints this list before the zip exists, so it has to be kept in step with the
    // members gathered below: a new kind of member needs its line here too.
    QStringList contents{tr("%1: this report").arg(reportName()),
                         tr("logs/: each log as LAS 2.0 (with the job's well section) and as CSV"),
                         tr("data/: the data files as they were read, with their read records where there are "
                            "any")};
    if (!request.job.isEmpty())
        contents << tr("%1: the job header").arg(jobName());
    contents << tr("%1: the SHA-256 of every other file; check them with: sha256sum -c %1").arg(Sha256Sums::fileName());
    PackReport report(request.job, request.unit);
    for (const PackGauge& gauge : qAsConst(gauges))
        report.addGauge(gauge);
    if (tandem) {
        // The comparison needs both logs, so it comes before they are let go, and they are let go
        // before the report is written.
        report.setQa(compared(request, gauges, logs));
        logs.clear();
    }
    report.setContents(contents);
    const QString reportPath = QDir(work.path()).filePath(reportName());
    if (!report.write(reportPath, error))
        return false;
    // The same test decides the line in the contents, this file and its member in the zip. If they
    // differed, the digest step could meet a job.json that was never made.
    if (!request.job.isEmpty()) {
        QString reason;
        if (!request.job.write(QDir(work.path()).filePath(jobName()), &reason)) {
            *error = reason;
            return false;
        }
    }
    if (stopped(error))
        return false;

    emit progress(ReportPercent, tr("Writing the zip"));
    // Every member by its name in the pack and the file it is read from.
    QVector<Member> members;
    const QDir made(work.path());
    members << Member{reportName(), made.filePath(reportName()), QString()};
    if (!request.job.isEmpty())
        members << Member{jobName(), made.filePath(jobName()), QString()};
    // The exports are found by listing the folder, not from a list kept by addGauge(), so any file
    // put in logs/ is packed. Sorting by name keeps their order steady.
    for (const QString& name : QDir(made.filePath(QStringLiteral("logs"))).entryList(QDir::Files, QDir::Name))
        members << Member{QStringLiteral("logs/") + name, made.filePath(QStringLiteral("logs/") + name), QString()};
    for (const auto& original : qAsConst(originals))
        members << Member{original.first, original.second, QString()};
    // All digests are taken before the zip is opened, so a member that cannot be read ends the run
    // before any zip is begun. The same digest then goes to the checksum list and to addFile().
    for (Member& member : members) {
        const FileDigest digest = FileDigest::of(member.path);
        if (!digest.isValid()) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(member.path), digest.error());
            return false;
        }
        member.sha256 = digest.sha256();
    }
    Sha256Sums sums;
    ZipWriter zip(request.folder);
    // The writer's share of work done is mapped onto the last 20 percent: 0.5 gives 80 + int(0.5 *
    // 20) = 90.
    zip.setProgress([this](double done) {
        emit progress(ReportPercent + int(done * (100 - ReportPercent)), tr("Writing the zip"));
    });
    zip.setCancelled([this] { return bool(m_cancelled); });
    if (!zip.open(error))
        return false;
    for (const Member& member : qAsConst(members)) {
        if (!sums.add(member.name, member.sha256)) {
            *error = tr("%1: the name cannot go into %2").arg(member.name, Sha256Sums::fileName());
            return false;
        }
        if (!zip.addFile(member.name, member.path, member.sha256, error))
            return false;
    }
    // The list's text is complete only after the loop, and it does not name itself.
    if (!zip.addBytes(Sha256Sums::fileName(), sums.text(), error))
        return false;
    const QString name = PackName::forJob(request.job, firstDate);
    QString path;
    // The writer asks for names by number until it settles on one, which comes back in path. If
    // the commit fails after a cancel, its own reason is replaced so that the user reads of the
    // cancel.
    if (!zip.commit([&name](int n) { return PackName::candidate(name, QStringLiteral("zip"), n); }, &path, error)) {
        if (m_cancelled)
            *error = tr("the data pack was cancelled");
        return false;
    }
    result->path = path;
    // Number 1 is the name wanted at first; a different final name means that one was not used,
    // and the caller is told which.
    const QString first = PackName::candidate(name, QStringLiteral("zip"), 1);
    if (QFileInfo(path).fileName() != first)
        result->takenName = first;
    emit progress(100, tr("Done"));
    return true;
}

// Needs exactly two gauges and their two logs in the same order. A comparison that is refused does
// not fail the pack: its reason becomes the figures the report shows.
QaFigures DataPack::compared(const Request& request, const QVector<PackGauge>& gauges, const QVector<DataLogPtr>& logs)
{
    QString names[2];
    double shifts[2];
    for (int g = 0; g < 2; ++g) {
        const PackGauge& gauge = gauges.at(g);
        // A gauge without a serial goes by its file name in the pack, which is unlike the other's
        // because the bases differ.
        names[g] = gauge.serial.isEmpty() ? gauge.fileName : QStringLiteral("%1 %2").arg(gauge.model, gauge.serial);
        shifts[g] = gauge.clockCorrection;
    }
    TandemComparison comparison;
    QString reason;
    if (!comparison.compare(*logs.at(0), shifts[0], *logs.at(1), shifts[1], TandemComparison::Options(), &reason))
        return TandemFigures::refused(names[0], names[1], reason);
    return TandemFigures::of(comparison, names[0], shifts[0], names[1], shifts[1], request.unit);
}

// Two kinds of trouble are kept apart here. What makes the file unusable sets error and ends the
// whole pack; what is merely doubtful goes into the gauge's failed or unchecked list, and the pack
// is made with the report saying so.
bool DataPack::addGauge(ToolManager& tools, const Request& request, const QString& file, const QString& base,
                        const QString& work, PackGauge* gauge, DataLogPtr* opened,
                        QVector<QPair<QString, QString>>* originals, QStringList* warnings, QString* error)
{
    DataFileOpener opener(tools);
    opener.setTimeZone(request.zone);
    QStringList read;
    const DataLogPtr log = opener.open(file, error, &read);
    if (!log)
        return false;
    *opened = log;
    *warnings << read;
    // Later steps read sample 0 and sample size() - 1, so a log without samples must not get past
    // this point.
    if (log->size() == 0) {
        *error = tr("%1: the file holds no samples").arg(file);
        return false;
    }
    // The suffix is what follows the last dot, and the base came from all before it: a.b.bin is
    // split into a.b and bin. A name without a suffix gets no trailing dot.
    const QString suffix = QFileInfo(file).suffix();
    const QString dataName =
        base + (suffix.isEmpty() ? QString() : QLatin1Char('.') + PackName::safe(suffix, QString()));
    gauge->fileName = dataName;
    gauge->model = log->deviceName();
    gauge->damage = log->damage();

    // What the file and the read record beside it tell.
    const bool ours = tools.recognises(file);
    if (ours) {
        ArchiveRun run;
        if (!RunFacts::of(file, tools, &run, error))
            return false;
        gauge->model = run.model;
        gauge->serial = run.serial;
        gauge->pages = run.pages;
        gauge->calibrationDate = run.calibrationDate;
    }
    // A record is valid, refused with a reason, or neither. In the last case a file lying at the
    // record's path counts against the gauge only when the data file is one of ours; otherwise it
    // is treated as no record at all.
    const ReadRecord record = ReadRecord::beside(file);
    const QString recordPath = ReadRecord::pathFor(file);
    if (record.isValid()) {
        gauge->hasClockOffset = true;
        gauge->clockOffsetSeconds = record.clockOffsetSeconds();
        // A serial found by RunFacts goes before the record's, which only fills a gap.
        if (gauge->serial.isEmpty())
            gauge->serial = record.serial();
        const ReadRecordCheck check = ReadRecordCheck::of(record, file);
        // Set whether or not the check agrees, because compared() takes it as this gauge's shift
        // in seconds.
        gauge->clockCorrection = ReadRecordCheck::correction(record, check).seconds;
        // A record without a digest can still agree with itself, so the missing digest is noted as
        // unchecked and not as passed.
        if (check.agrees()) {
            if (!record.dataFileSha256().isEmpty())
                gauge->passed << tr("the data file's SHA-256 is the one its read record notes");
            else
                gauge->unchecked << tr("the read record notes no SHA-256 of the data file");
            gauge->passed << tr(
                "the read record agrees with itself: its clock offset is its gauge clock minus "
                "its read time, and of a size a gauge clock can be off");
        } else {
            for (const QString& text : check.texts())
                gauge->failed << tr("read record: %1").arg(text);
        }
    } else if (!record.refusal().isEmpty()) {
        gauge->failed
            << tr("the read record %1 cannot be read: %2").arg(QFileInfo(recordPath).fileName(), record.refusal());
    } else if (QFileInfo::exists(recordPath) && ours) {
        gauge->failed << tr("the read record %1 is not one").arg(QFileInfo(recordPath).fileName());
    } else {
        gauge->unchecked << tr(
            "no read record beside the file: its SHA-256 and clock offset are compared with "
            "nothing");
    }
    // Page checksums are spoken of only for our own files. For another gauge's file neither line
    // is written, though its damage is still carried in the gauge.
    if (ours) {
        if (gauge->damage.isEmpty())
            gauge->passed << tr("every page passed its checksum");
        else
            gauge->failed << gauge->damage;
    }
    if (opener.valueCheck().isClean())
        gauge->passed << tr("every value is one a gauge can record: temperatures within %1 to %2 °C, pressures "
                            "within %3 to %4 MPa, sample times in 2000 to 2099 and increasing")
                             .arg(ValueCheck::MinCelsius)
                             .arg(ValueCheck::MaxCelsius)
                             .arg(ValueCheck::MinMegaPascal)
                             .arg(ValueCheck::MaxMegaPascal);
    else
        gauge->failed << opener.valueCheck().texts();

    // The curves and the periods; the columns are let go before the
    // exports, which hold a large log's text.
    {
        LogSeries series;
        QString seriesError;
        // A log that gives no series is reported as failed and its curves and periods stay unset,
        // but the exports below are still written.
        if (LogSeries::from(*log, 0.0, &series, &seriesError)) {
            gauge->pressure = ReportPlot::envelope(series.times(), series.pascals());
            if (series.hasTemperature())
                gauge->temperature = ReportPlot::envelope(series.times(), series.celsius());
            for (const Period& period : PeriodFinder::find(*log))
                gauge->periods << PackGauge::PeriodRow{
                    period, series.pressureAt(period.start), series.pressureAt(period.end)};
        } else {
            gauge->failed << seriesError;
        }
    }
    if (request.job.hasAnalysis()) {
        // Hours in the job count from this log's own first sample, so one text can mean different
        // times for two gauges. With a first sample at 1000 s, 12.5h is 1000 + 45000 = 46000 s.
        const double firstSample = log->value(log->timeChannel(), 0);
        Period period;
        period.end = log->value(log->timeChannel(), log->size() - 1);
        const JobHeader::Analysis& asked = request.job.analysis;
        PeriodDiagnostics diagnostics;
        RateHistory rates;
        // The end was set to the last sample above and is replaced only when the job gives one.
        // Each failed step leaves its reason in analysisError and the pack goes on without the
        // analysis.
        if (!PeriodTime::parse(asked.shutIn, request.zone, firstSample, &period.start)) {
            gauge->analysisError = tr("the shut-in %1 is no time").arg(asked.shutIn);
        } else if (!asked.to.isEmpty() && !PeriodTime::parse(asked.to, request.zone, firstSample, &period.end)) {
            gauge->analysisError = tr("the end %1 is no time").arg(asked.to);
        } else if (period.end <= period.start) {
            gauge->analysisError = tr("the period ends at %1, not after its start at %2")
                                       .arg(QString::fromLatin1(IsoTime::format(period.end)),
                                            QString::fromLatin1(IsoTime::format(period.start)));
        } else {
            rates = RateHistory::singleFlow(period.start, asked.productionHours, 1.0);
            // The kind follows from the rate history: no flow at the period's start makes it a
            // build-up, any other rate a drawdown.
            period.kind = rates.rateAt(period.start) == 0.0 ? Period::Kind::BuildUp : Period::Kind::DrawDown;
            gauge->analysed =
                diagnostics.compute(*log, period, rates, PeriodDiagnostics::DefaultSmoothing, &gauge->analysisError);
        }
        if (gauge->analysed) {
            // The period is taken back from the diagnostics, so the report shows the one they
            // hold. thinned() gives indexes into points(), not points.
            gauge->analysedPeriod = diagnostics.period();
            for (const int i : diagnostics.thinned(DiagnosticsPerCycle))
                gauge->diagnostics << diagnostics.points().at(i);
        }
    }
    // The only cancel check within a file, placed after the analysis and before the exports.
    if (stopped(error))
        return false;

    // The exports; the original and its record go into the zip from where
    // they are, so a large file is not written twice.
    LasWriter las(*log);
    las.setWellRows(request.job.toLasRows());
    las.setZone(request.zone);
    QString reason;
    const QString lasPath = QDir(work).filePath(QStringLiteral("logs/%1.las").arg(base));
    if (!las.write(lasPath, &reason)) {
        *error = tr("%1: not written as LAS: %2").arg(file, reason);
        return false;
    }
    if (!CsvWriter::write(*log, QDir(work).filePath(QStringLiteral("logs/%1.csv").arg(base)), &reason)) {
        *error = tr("%1: not written as CSV: %2").arg(file, reason);
        return false;
    }
    *originals << qMakePair(QStringLiteral("data/") + dataName, file);
    // A record the report finds fault with goes too: the client gets what
    // the report names and can see for himself why it was not sound.
    if ((record.isValid() || !record.refusal().isEmpty()) && isRegularFile(recordPath))
        *originals << qMakePair(QStringLiteral("data/%1.json").arg(base), recordPath);
    // make() reads the paths in originals again for the digests and the zip, so the data file and
    // its record must stay in place until then.
    return true;
}
