#include "archive/Archive.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveKeeper.h"
#include "archive/ArchiveLocation.h"
#include "archive/ArchiveSchema.h"
#include "archive/CalibrationCheck.h"
#include "archive/PendingArchive.h"
#include "archive/RunFacts.h"
#include "gauges/ToolManager.h"
#include "tests/CliProcess.h"
#include "tests/FakeGauges.h"
#include "tests/GaugeBytes.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

using namespace GaugeBytes;

namespace {

const QString Sqlite = QStringLiteral("sqlite");
const QString Postgres = QStringLiteral("postgresql");

// One gauge's run as a read leaves it: a Tuvo-K1 data file, calibrated at
// calibratedAt, whose samples differ by seed, and its read record.
struct RunFile
{
    QString serial;
    QString readAt;
    int seed = 0;
    qint64 calibratedAt = 1700000000;
};

} // namespace

// The archive against both back-ends from the same cases: an SQLite file in a
// temporary folder, and a database of its own per case in the PostgreSQL
// cluster tests/with-postgres.sh starts (VANDREL_TEST_POSTGRES).
class TestArchive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    std::unique_ptr<ToolManager> m_tools;
    int m_databases = 0;

    void backends()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << Sqlite;
        QTest::newRow("postgresql") << Postgres;
    }

    // A new, empty archive of the backend; invalid (and the case skipped
    // by the caller) when PostgreSQL is not there.
    ArchiveLocation fresh(const QString& backend)
    {
        QString error;
        const QString folder = m_files.filePath(QStringLiteral("case%1").arg(++m_databases));
        QDir().mkpath(folder);
        if (backend == Sqlite)
            return ArchiveLocation::parse(QDir(folder).filePath(QStringLiteral("archive.sqlite")), &error);
        const QString server = qEnvironmentVariable("VANDREL_TEST_POSTGRES");
        if (server.isEmpty())
            return ArchiveLocation();
        const QString name = QStringLiteral("archive_case_%1").arg(m_databases);
        {
            QSqlDatabase admin =
                ArchiveConnection::open(ArchiveLocation::parse(server, &error), QStringLiteral("admin"), &error);
            QSqlQuery query(admin);
            if (!query.exec(QStringLiteral("CREATE DATABASE ") + name))
                qWarning() << query.lastError().text() << error;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        return ArchiveLocation::parse(
            QString(server).replace(QStringLiteral("///postgres"), QStringLiteral("///") + name), &error);
    }

    QString caseFolder() const { return m_files.filePath(QStringLiteral("case%1").arg(m_databases)); }

    QString write(const QString& name, const RunFile& run)
    {
        const QByteArray calibrationBlock = calibration(run.calibratedAt, {{0, 1, {{0.01, {1}}}}});
        QByteArray memory;
        quint32 time = 1700000000;
        for (int p = 0; p < 3; ++p) {
            memory += page(time, time + 29, 0, 3600, samples(30, 1000 + quint32(run.seed), 2000 + quint32(p)));
            time += 30;
        }
        const QString path = QDir(caseFolder()).filePath(name + QStringLiteral(".kdt"));
        writeFile(
            path,
            dataFile(3, 3, k1CycloBlock({record(864000, 1, 1, 1)}) + calibrationSection(calibrationBlock) + memory));
        const QJsonObject record{{QStringLiteral("software"), QStringLiteral("Vandrel")},
                                 {QStringLiteral("softwareVersion"), QStringLiteral("1.0")},
                                 {QStringLiteral("model"), QStringLiteral("Tuvo-K1")},
                                 {QStringLiteral("serial"), run.serial},
                                 {QStringLiteral("readAt"), run.readAt},
                                 {QStringLiteral("gaugeClockAt"), run.readAt},
                                 {QStringLiteral("clockOffsetSeconds"), 2.0},
                                 {QStringLiteral("recordedPages"), 3},
                                 {QStringLiteral("pagesRead"), 3}};
        writeFile(QDir(caseFolder()).filePath(name + QStringLiteral(".json")), QJsonDocument(record).toJson());
        return path;
    }

    bool add(Archive& archive, const QString& path, const ArchiveJob& job, Archive::Added* added, qint64* id)
    {
        ArchiveRun run;
        QString error;
        if (!RunFacts::of(path, *m_tools, &run, &error)) {
            qWarning() << error;
            return false;
        }
        run.job = job;
        if (!archive.add(&run, added)) {
            qWarning() << archive.error();
            return false;
        }
        *id = run.id;
        return true;
    }

    static QList<qint64> ids(const QList<ArchiveRun>& runs)
    {
        QList<qint64> found;
        for (const ArchiveRun& run : runs)
            found << run.id;
        return found;
    }

    // One number the database gives, asked over a connection of the test's own.
    static qint64 count(const ArchiveLocation& location, const QString& sql)
    {
        QString error;
        qint64 value = -1;
        {
            QSqlDatabase db = ArchiveConnection::open(location, QStringLiteral("count"), &error);
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0).toLongLong();
            else
                qWarning() << error << query.lastError().text();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("count"));
        return value;
    }

    static CliResult cli(const QStringList& arguments)
    {
        return runCli(arguments + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)});
    }

    static QString url(const QString& backend, const ArchiveLocation& location)
    {
        if (backend == Sqlite)
            return location.sqlitePath();
        QString text = QStringLiteral("postgresql:///%1?host=%2&user=%3")
                           .arg(location.parameters().value(QStringLiteral("dbname")),
                                location.parameters().value(QStringLiteral("host")),
                                location.parameters().value(QStringLiteral("user")));
        return text;
    }

#define FRESH_ARCHIVE(location)                                                                                        \
    QFETCH(QString, backend);                                                                                          \
    const ArchiveLocation location = fresh(backend);                                                                   \
    if (!location.isValid())                                                                                           \
        QSKIP("no PostgreSQL cluster: run through tests/with-postgres.sh");

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        // The command line's list of files to archive later lives in the
        // user's data folder: a folder of the test's own.
        qputenv("XDG_DATA_HOME", m_files.filePath(QStringLiteral("data")).toUtf8());
        m_tools = std::make_unique<ToolManager>(ToolManager::Options::filesOnly(QStringLiteral(PLUGIN_DIR)));
        QVERIFY(!m_tools->loadedDrivers().isEmpty());
    }

    // Paths and URIs as a user writes them; a password is used but shown nowhere.
    void locations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("path") << "/data/a.sqlite" << int(ArchiveLocation::Kind::Sqlite) << "/data/a.sqlite";
        QTest::newRow("sqlite:") << "sqlite:/data/a.sqlite" << int(ArchiveLocation::Kind::Sqlite) << "/data/a.sqlite";
        QTest::newRow("socket in query") << "postgresql:///runs?host=/run/pg&user=ops"
                                         << int(ArchiveLocation::Kind::Postgres) << "dbname=runs host=/run/pg user=ops";
        QTest::newRow("host, port, password")
            << "postgres://ops:s%40cret@db.example:5433/runs?sslmode=require" << int(ArchiveLocation::Kind::Postgres)
            << "dbname=runs host=db.example password=s@cret port=5433 sslmode=require user=ops";
        QTest::newRow("encoded socket host")
            << "postgresql://%2Fvar%2Frun%2Fpostgresql/runs" << int(ArchiveLocation::Kind::Postgres)
            << "dbname=runs host=/var/run/postgresql";
        QTest::newRow("two hosts") << "postgresql://a:1,b:2/runs" << int(ArchiveLocation::Kind::Postgres)
                                   << "dbname=runs host=a,b port=1,2";
        QTest::newRow("other scheme") << "mysql://ops:secret@db/runs" << int(ArchiveLocation::Kind::None) << "";
        QTest::newRow("parameter without value")
            << "postgresql:///runs?sslmode" << int(ArchiveLocation::Kind::None) << "";
    }
    void locations()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, parameters);
        QString error;
        const ArchiveLocation location = ArchiveLocation::parse(text, &error);
        QCOMPARE(int(location.kind()), kind);
        QVERIFY(!location.shown().contains(QLatin1String("cret")));
        QVERIFY(!error.contains(QLatin1String("cret")));
        if (location.kind() == ArchiveLocation::Kind::None) {
            QVERIFY(!error.isEmpty());
            return;
        }
        if (location.kind() == ArchiveLocation::Kind::Sqlite) {
            QCOMPARE(location.sqlitePath(), parameters);
            return;
        }
        QStringList pairs;
        const QMap<QString, QString> found = location.parameters();
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            pairs << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(pairs.join(QLatin1Char(' ')), parameters);
    }

    // The same content is the same run, even moved; each key narrows the
    // list; the gauge keeps its latest calibration and the span of its reads.
    void addAndList_data()
    {
        backends();
    }
    void addAndList()
    {
        FRESH_ARCHIVE(location);
        Archive archive(location);
        QVERIFY2(archive.open(), qPrintable(archive.error()));
        const ArchiveJob wellX{
            QStringLiteral("X-12"), QStringLiteral("North"), QStringLiteral("Corvane"), QStringLiteral("Ivanov")};
        const ArchiveJob wellY{QStringLiteral("Y-3"), QString(), QString(), QString()};
        const QString march = write(QStringLiteral("march"), {QStringLiteral("3131"), "2024-03-05T10:00:00Z", 1});
        const QString april =
            write(QStringLiteral("april"), {QStringLiteral("3131"), "2024-04-10T08:00:00Z", 2, 1710000000});
        const QString other = write(QStringLiteral("other"), {QStringLiteral("4242"), "2024-03-20T12:00:00Z", 3});
        Archive::Added added = Archive::Added::AlreadyThere;
        qint64 marchId = 0, aprilId = 0, otherId = 0, again = 0;
        QVERIFY(add(archive, march, wellX, &added, &marchId));
        QCOMPARE(added, Archive::Added::New);
        QVERIFY(add(archive, april, wellX, &added, &aprilId));
        QVERIFY(add(archive, other, wellY, &added, &otherId));
        QVERIFY(add(archive, march, ArchiveJob(), &added, &again));
        QCOMPARE(added, Archive::Added::AlreadyThere);
        QCOMPARE(again, marchId);

        const QString moved = QDir(caseFolder()).filePath(QStringLiteral("moved.kdt"));
        QVERIFY(QFile::rename(march, moved));
        QVERIFY(add(archive, moved, ArchiveJob(), &added, &again));
        QCOMPARE(added, Archive::Added::AlreadyThere);
        QCOMPARE(again, marchId);

        QList<ArchiveRun> runs;
        QVERIFY(archive.list(ArchiveFilter(), &runs));
        QCOMPARE(ids(runs), QList<qint64>({marchId, otherId, aprilId}));
        const ArchiveRun& first = runs.first();
        QCOMPARE(first.path, moved);
        QCOMPARE(first.model, QStringLiteral("Tuvo-K1"));
        QCOMPARE(first.serial, QStringLiteral("3131"));
        QCOMPARE(first.readAt, QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
        QCOMPARE(first.clockOffsetSeconds, 2.0);
        QCOMPARE(first.pages, qint64(3));
        QCOMPARE(first.software, QStringLiteral("Vandrel 1.0"));
        QCOMPARE(first.calibrationDate, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(first.job.engineer, QStringLiteral("Ivanov"));
        QCOMPARE(first.sha256.size(), 64);

        const struct
        {
            ArchiveFilter filter;
            QList<qint64> expected;
        } cases[] = {
            {{QStringLiteral("3131"), {}, {}, {}, {}}, {marchId, aprilId}},
            {{{}, QStringLiteral("Tuvo-K1"), {}, {}, {}}, {marchId, otherId, aprilId}},
            {{{}, QStringLiteral("Tuvo-K2"), {}, {}, {}}, {}},
            {{{}, {}, QStringLiteral("Y-3"), {}, {}}, {otherId}},
            {{{}, {}, {}, QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC), {}}, {otherId, aprilId}},
            {{{}, {}, {}, {}, QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC)}, {marchId, otherId}},
            {{QStringLiteral("3131"), {}, QStringLiteral("X-12"), QDateTime(QDate(2024, 4, 1), QTime(), Qt::UTC), {}},
             {aprilId}},
        };
        for (const auto& c : cases) {
            QVERIFY(archive.list(c.filter, &runs));
            QCOMPARE(ids(runs), c.expected);
        }

        QCOMPARE(count(location, QStringLiteral("SELECT COUNT(*) FROM gauges")), qint64(2));
        QCOMPARE(count(location, QStringLiteral("SELECT COUNT(*) FROM jobs")), qint64(2));
        QCOMPARE(count(location,
                       QStringLiteral("SELECT COUNT(*) FROM gauges WHERE serial = '3131' AND calibration_date = "
                                      "'2024-03-09T16:00:00Z' AND first_seen = '2024-03-05T10:00:00Z' AND "
                                      "last_seen = '2024-04-10T08:00:00Z'")),
                 qint64(1));
    }

    // The command line over the same archive: add with the job, list as
    // JSON by serial, verify naming a changed and a missing file, export.
    void commandLine_data()
    {
        backends();
    }
    void commandLine()
    {
        FRESH_ARCHIVE(location);
        const QString archive = url(backend, location);
        const QString kept = write(QStringLiteral("kept"), {QStringLiteral("3131"), "2024-03-05T10:00:00Z", 1});
        const QString changed = write(QStringLiteral("changed"), {QStringLiteral("3131"), "2024-03-06T10:00:00Z", 2});
        const QString missing = write(QStringLiteral("missing"), {QStringLiteral("4242"), "2024-03-07T10:00:00Z", 3});
        CliResult r = cli({QStringLiteral("archive"),
                           QStringLiteral("add"),
                           kept,
                           changed,
                           missing,
                           QStringLiteral("--well"),
                           QStringLiteral("X-12"),
                           QStringLiteral("--archive"),
                           archive});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out.count(QStringLiteral("added\t")), 3);

        r = cli({QStringLiteral("archive"),
                 QStringLiteral("list"),
                 QStringLiteral("--serial"),
                 QStringLiteral("3131"),
                 QStringLiteral("--format"),
                 QStringLiteral("json"),
                 QStringLiteral("--archive"),
                 archive});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonArray runs = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(runs.size(), 2);
        const QJsonObject run = runs.first().toObject();
        QCOMPARE(run.value(QStringLiteral("path")).toString(), kept);
        QCOMPARE(run.value(QStringLiteral("serial")).toString(), QStringLiteral("3131"));
        QCOMPARE(run.value(QStringLiteral("model")).toString(), QStringLiteral("Tuvo-K1"));
        QCOMPARE(run.value(QStringLiteral("readAt")).toString(), QStringLiteral("2024-03-05T10:00:00Z"));
        QCOMPARE(run.value(QStringLiteral("clockOffsetSeconds")).toDouble(), 2.0);
        QCOMPARE(run.value(QStringLiteral("pages")).toInt(), 3);
        QCOMPARE(run.value(QStringLiteral("well")).toString(), QStringLiteral("X-12"));
        QCOMPARE(run.value(QStringLiteral("sha256")).toString().size(), 64);
        const QString id = QString::number(run.value(QStringLiteral("id")).toInt());

        r = cli({QStringLiteral("archive"), QStringLiteral("verify"), QStringLiteral("--archive"), archive});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QFile file(changed);
        QVERIFY(file.open(QIODevice::Append));
        file.write("x");
        file.close();
        QVERIFY(QFile::remove(missing));
        r = cli({QStringLiteral("archive"), QStringLiteral("verify"), QStringLiteral("--archive"), archive});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(changed + QStringLiteral(": changed")), qPrintable(r.err));
        QVERIFY2(r.err.contains(missing + QStringLiteral(": missing")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(kept), qPrintable(r.err));

        r = cli({QStringLiteral("archive"),
                 QStringLiteral("export"),
                 id,
                 QStringLiteral("--format"),
                 QStringLiteral("csv"),
                 QStringLiteral("--out"),
                 caseFolder(),
                 QStringLiteral("--archive"),
                 archive});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo(r.out.trimmed()).isFile());
        r = cli({QStringLiteral("archive"),
                 QStringLiteral("export"),
                 QStringLiteral("999"),
                 QStringLiteral("--format"),
                 QStringLiteral("csv"),
                 QStringLiteral("--archive"),
                 archive});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QLatin1String("no run 999")));
    }

    // A tab or line break in a file name cannot split the line of a run.
    void listEscapesThePath()
    {
        const ArchiveLocation location = fresh(Sqlite);
        const QString file =
            write(QStringLiteral("tab\there\nnext"), {QStringLiteral("3131"), "2024-03-05T10:00:00Z", 1});
        CliResult r = cli({QStringLiteral("archive"),
                           QStringLiteral("add"),
                           file,
                           QStringLiteral("--archive"),
                           location.sqlitePath()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = cli(
            {QStringLiteral("archive"), QStringLiteral("list"), QStringLiteral("--archive"), location.sqlitePath()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines.first().split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 9);
        QCOMPARE(fields.last(),
                 QString(file)
                     .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
                     .replace(QLatin1Char('\n'), QStringLiteral("\\n")));
    }

    // A gauge's calibration date in the archive is that of its model and
    // serial: a run of another model with the same serial says nothing.
    void calibrationOfTheSameGaugeOnly_data()
    {
        QTest::addColumn<QString>("archivedModel");
        QTest::addColumn<QDateTime>("own");
        QTest::addColumn<QString>("line");
        const QDateTime old(QDate(2023, 1, 10), QTime(12, 0));
        QTest::newRow("same gauge archived") << "Tuvo-K1" << QDateTime() << "";
        QTest::newRow("same gauge newer than its own date") << "Tuvo-K1" << old << "";
        QTest::newRow("other model, no own date")
            << "Tuvo-K2" << QDateTime() << "Tuvo-K1 3131: calibration date not known";
        QTest::newRow("other model, own date old")
            << "Tuvo-K2" << old << "Tuvo-K1 3131: calibrated 2023-01-10, more than 12 month(s) ago";
    }
    void calibrationOfTheSameGaugeOnly()
    {
        QFETCH(QString, archivedModel);
        QFETCH(QDateTime, own);
        QFETCH(QString, line);
        const ArchiveLocation location = fresh(Sqlite);
        ArchiveRun run;
        run.path = QDir(caseFolder()).filePath(QStringLiteral("run.kdt"));
        run.sha256 = QString(64, QLatin1Char('a'));
        run.model = archivedModel;
        run.serial = QStringLiteral("3131");
        run.readAt = QDateTime(QDate(2025, 2, 1), QTime(12, 0), Qt::UTC);
        run.calibrationDate = QDateTime(QDate(2025, 1, 10), QTime(12, 0), Qt::UTC);
        Archive archive(location);
        Archive::Added added = Archive::Added::New;
        QVERIFY2(archive.open() && archive.add(&run, &added), qPrintable(archive.error()));

        FakeTools tools;
        FakeGauge* gauge = tools.add(1, QStringLiteral("Tuvo-K1"), 3131);
        gauge->info.calibration_valid = own.isValid();
        gauge->info.calibration_date = own;
        const QStringList lines = CalibrationCheck(location, 12, QDateTime(QDate(2025, 6, 1), QTime(12, 0)))
                                      .lines(CalibrationCheck::gauges(tools, {1}));
        QCOMPARE(lines.size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty())
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
    }

    // Two workstations adding the same files at the same moment: the
    // database's constraints leave each file one run.
    void twoProcessesAddTheSameFiles_data()
    {
        backends();
    }
    void twoProcessesAddTheSameFiles()
    {
        FRESH_ARCHIVE(location);
        QStringList arguments{QStringLiteral("archive"), QStringLiteral("add")};
        for (int i = 0; i < 12; ++i)
            arguments << write(QStringLiteral("run%1").arg(i),
                               {QStringLiteral("77%1").arg(i % 3), "2024-05-01T00:00:00Z", 100 + i});
        arguments << QStringLiteral("--well") << QStringLiteral("Z-1") << QStringLiteral("--archive")
                  << url(backend, location) << QStringLiteral("--components") << QStringLiteral(PLUGIN_DIR);
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(CLI_PATH), arguments);
        second.start(QStringLiteral(CLI_PATH), arguments);
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        const QString out = QString::fromUtf8(first.readAllStandardOutput() + second.readAllStandardOutput());
        QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QCOMPARE(out.count(QStringLiteral("added\t")), 12);
        QCOMPARE(out.count(QStringLiteral("already there\t")), 12);
        QCOMPARE(count(location, QStringLiteral("SELECT COUNT(*) FROM runs")), qint64(12));
        QCOMPARE(count(location, QStringLiteral("SELECT COUNT(*) FROM gauges")), qint64(3));
        QCOMPARE(count(location, QStringLiteral("SELECT COUNT(*) FROM jobs")), qint64(1));
    }

    // A connection killed while the add waits to write its run: the gauge
    // and job it had already written go with it, and the next add keeps all.
    void connectionKilledMidAdd()
    {
        const QString backend = Postgres;
        const ArchiveLocation location = fresh(backend);
        if (!location.isValid())
            QSKIP("no PostgreSQL cluster: run through tests/with-postgres.sh");
        {
            Archive archive(location);
            QVERIFY2(archive.open(), qPrintable(archive.error()));
        }
        const QString file = write(QStringLiteral("killed"), {QStringLiteral("5150"), "2024-06-01T00:00:00Z", 9});
        const QStringList arguments{QStringLiteral("archive"),
                                    QStringLiteral("add"),
                                    file,
                                    QStringLiteral("--well"),
                                    QStringLiteral("K-9"),
                                    QStringLiteral("--archive"),
                                    url(backend, location),
                                    QStringLiteral("--components"),
                                    QStringLiteral(PLUGIN_DIR)};
        QString error;
        {
            QSqlDatabase holder = ArchiveConnection::open(location, QStringLiteral("holder"), &error);
            QVERIFY2(holder.isOpen(), qPrintable(error));
            QSqlQuery hold(holder);
            QVERIFY(hold.exec(QStringLiteral("BEGIN")));
            QVERIFY(hold.exec(QStringLiteral("LOCK TABLE runs IN ACCESS EXCLUSIVE MODE")));

            QProcess adding;
            adding.start(QStringLiteral(CLI_PATH), arguments);
            QVERIFY(adding.waitForStarted());
            // The add has written its gauge and job and waits for the lock.
            // Asked over another connection: within a transaction the
            // server's activity is a snapshot taken once.
            QSqlDatabase watcher = ArchiveConnection::open(location, QStringLiteral("watcher"), &error);
            QSqlQuery waiting(watcher);
            qint64 pid = 0;
            QElapsedTimer patience;
            patience.start();
            while (pid == 0 && patience.elapsed() < 30000) {
                QVERIFY(
                    waiting.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                                "AND datname = current_database() AND pid <> pg_backend_pid()")));
                if (waiting.next())
                    pid = waiting.value(0).toLongLong();
                else
                    QTest::qWait(20);
            }
            QVERIFY(pid > 0);
            QVERIFY(waiting.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
            QVERIFY(hold.exec(QStringLiteral("COMMIT")));
            QVERIFY(adding.waitForFinished(30000));
            QCOMPARE(adding.exitCode(), 1);
            QVERIFY(!adding.readAllStandardError().isEmpty());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QSqlDatabase::removeDatabase(QStringLiteral("watcher"));
        for (const QString& table : {QStringLiteral("runs"), QStringLiteral("gauges"), QStringLiteral("jobs")})
            QCOMPARE(count(location, QStringLiteral("SELECT COUNT(*) FROM ") + table), qint64(0));

        const CliResult r = runCli(arguments);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        for (const QString& table : {QStringLiteral("runs"), QStringLiteral("gauges"), QStringLiteral("jobs")})
            QCOMPARE(count(location, QStringLiteral("SELECT COUNT(*) FROM ") + table), qint64(1));
    }

    // An archive of the first schema is brought forward on opening: its runs
    // stay and their gauges are found; a newer schema than ours is refused.
    void migratesFromVersion1_data()
    {
        backends();
    }
    void migratesFromVersion1()
    {
        FRESH_ARCHIVE(location);
        QString error;
        {
            QSqlDatabase db = ArchiveConnection::open(location, QStringLiteral("old"), &error);
            QVERIFY2(ArchiveSchema::migrate(db, location.kind(), &error, 1), qPrintable(error));
            QCOMPARE(ArchiveSchema::version(db, location.kind(), &error), 1);
            QSqlQuery query(db);
            QVERIFY2(query.exec(QStringLiteral(
                         "INSERT INTO runs (sha256, bytes, path, model, serial, read_at, clock_offset_s, pages, "
                         "added_at) VALUES ('ab12', 10, '/old/run.kdt', 'Tuvo-K2', '2042', '2023-01-02T03:04:05Z', "
                         "-1.5, 7, '2023-01-02T04:00:00Z')")),
                     qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        {
            Archive archive(location);
            QVERIFY2(archive.open(), qPrintable(archive.error()));
            QList<ArchiveRun> runs;
            QVERIFY(archive.list({QStringLiteral("2042"), {}, {}, {}, {}}, &runs));
            QCOMPARE(runs.size(), 1);
            QCOMPARE(runs.first().path, QStringLiteral("/old/run.kdt"));
            QCOMPARE(runs.first().clockOffsetSeconds, -1.5);
            QCOMPARE(runs.first().pages, qint64(7));
        }
        QCOMPARE(count(location, QStringLiteral("SELECT version FROM schema_version")),
                 qint64(ArchiveSchema::CurrentVersion));
        QCOMPARE(count(location,
                       QStringLiteral("SELECT COUNT(*) FROM runs r JOIN gauges g ON g.id = r.gauge_id WHERE "
                                      "g.serial = '2042' AND g.first_seen = '2023-01-02T03:04:05Z'")),
                 qint64(1));

        {
            QSqlDatabase db = ArchiveConnection::open(location, QStringLiteral("newer"), &error);
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("UPDATE schema_version SET version = 99")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        Archive archive(location);
        QVERIFY(!archive.open());
        QVERIFY2(archive.error().contains(QLatin1String("version 99")), qPrintable(archive.error()));
    }

    // Threads adding to and removing from the list at once: no entry added
    // is lost and none removed comes back.
    void pendingListChangesOneAtATime()
    {
        const PendingArchive pending(m_files.filePath(QStringLiteral("overlap/pending")));
        QString error;
        const ArchiveLocation location =
            ArchiveLocation::parse(m_files.filePath(QStringLiteral("overlap.sqlite")), &error);
        QStringList done;
        for (int i = 0; i < 24; ++i)
            done << QStringLiteral("/done/%1.kdt").arg(i);
        QVERIFY2(pending.add(location, done, &error), qPrintable(error));
        QStringList expected;
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t) {
            QStringList mine;
            for (int i = 0; i < 8; ++i)
                mine << QStringLiteral("/new/%1-%2.kdt").arg(t).arg(i);
            expected += mine;
            threads.emplace_back([pending, location, mine] {
                QString ignored;
                for (const QString& path : mine)
                    pending.add(location, {path}, &ignored);
            });
            const QStringList theirs = done.mid(t * 8, 8);
            threads.emplace_back([pending, location, theirs] {
                QString ignored;
                for (const QString& path : theirs)
                    pending.remove(location, {path}, &ignored);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QStringList left = pending.paths(location, &error);
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // A file that cannot be archived now is kept in the pending list and
    // archived by the next start; one that went away meanwhile is dropped.
    void pendingFilesAreArchivedLater_data()
    {
        backends();
    }
    void pendingFilesAreArchivedLater()
    {
        FRESH_ARCHIVE(location);
        const PendingArchive pending(QDir(caseFolder()).filePath(QStringLiteral("pending")));
        const QString kept = write(QStringLiteral("later"), {QStringLiteral("3131"), "2024-03-05T10:00:00Z", 1});
        const QString gone = write(QStringLiteral("gone"), {QStringLiteral("3131"), "2024-03-06T10:00:00Z", 2});
        QString error;
        const ToolManager noDrivers(
            ToolManager::Options::filesOnly(QDir(caseFolder()).filePath(QStringLiteral("none"))));
        QStringList warnings = ArchiveKeeper(location, noDrivers, pending).keep({kept, gone});
        QCOMPARE(warnings.size(), 2);
        for (const QString& warning : qAsConst(warnings))
            QVERIFY2(warning.contains(QLatin1String("tried again")), qPrintable(warning));
        QCOMPARE(pending.paths(location, &error), QStringList({kept, gone}));

        QVERIFY(QFile::remove(gone));
        warnings = ArchiveKeeper(location, *m_tools, pending).retryPending();
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(gone), qPrintable(warnings.first()));
        QVERIFY(pending.paths(location, &error).isEmpty());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        Archive archive(location);
        QList<ArchiveRun> runs;
        QVERIFY(archive.open() && archive.list(ArchiveFilter(), &runs));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().path, kept);
    }

    // A pending file waits for the archive it was meant for, through starts
    // with another archive and starts that cannot read it; the list names
    // the archive without its password.
    void pendingFilesWaitForTheirArchive()
    {
        const ArchiveLocation other = fresh(Sqlite);
        {
            Archive made(other);
            QVERIFY2(made.open(), qPrintable(made.error()));
        }
        fresh(Sqlite);
        // Beneath a file: no archive can be made there until it goes.
        const QString blocker = QDir(caseFolder()).filePath(QStringLiteral("blocker"));
        QVERIFY(writeFile(blocker, "x"));
        QString error;
        const ArchiveLocation meant = ArchiveLocation::parse(blocker + QStringLiteral("/archive.sqlite"), &error);
        const PendingArchive pending(QDir(caseFolder()).filePath(QStringLiteral("pending")));
        const QString file = write(QStringLiteral("waits"), {QStringLiteral("3131"), "2024-03-05T10:00:00Z", 1});
        QStringList warnings = ArchiveKeeper(meant, *m_tools, pending).keep({file});
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(pending.paths(meant, &error), QStringList{file});

        warnings = ArchiveKeeper(other, *m_tools, pending).retryPending();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        QCOMPARE(pending.paths(meant, &error), QStringList{file});

        const ToolManager noDrivers(
            ToolManager::Options::filesOnly(QDir(caseFolder()).filePath(QStringLiteral("none"))));
        warnings = ArchiveKeeper(meant, noDrivers, pending).retryPending();
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(file), qPrintable(warnings.first()));
        QCOMPARE(pending.paths(meant, &error), QStringList{file});

        QVERIFY(QFile::remove(blocker));
        warnings = ArchiveKeeper(meant, *m_tools, pending).retryPending();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        QVERIFY(pending.paths(meant, &error).isEmpty());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(count(meant, QStringLiteral("SELECT COUNT(*) FROM runs")), qint64(1));
        QCOMPARE(count(other, QStringLiteral("SELECT COUNT(*) FROM runs")), qint64(0));

        const ArchiveLocation secret =
            ArchiveLocation::parse(QStringLiteral("postgresql://ops:s3cret@/none?host=%1").arg(caseFolder()), &error);
        QCOMPARE(ArchiveKeeper(secret, *m_tools, pending).keep({file}).size(), 1);
        QCOMPARE(pending.paths(secret, &error), QStringList{file});
        QFile list(pending.file());
        QVERIFY(list.open(QIODevice::ReadOnly));
        QVERIFY(!list.readAll().contains("s3cret"));
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
