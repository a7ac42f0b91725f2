/*
 * Runs the command-line program as a child process against simulated gauges and judges it by exit
 * code, standard output and standard error. The simulators put their links in one temporary ports
 * folder, which each command is pointed at, and gauges started through plug() stay there until the
 * suite ends. Qt Test runs the slots in the order they are declared, so the tests that expect
 * exactly two gauges come before those that plug in more, and later tests pick their gauge with
 * --tool. Exit code 2 is expected for arguments that are refused, 1 for a job or check that fails.
 */
#include "archive/Archive.h"
#include "gauges/ToolManager.h"
#include "import/ReadRecord.h"
#include "model/IDevice.h"
#include "tests/CliProcess.h"
#include "tests/PrivateDataHome.h"
#include "tests/SimProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

// vandrel-cli over the real plug-ins and simulated gauges, as an operator
// runs it: list, read, inspect, export, program.
class TestCliGauges : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // Holds the links of the simulated gauges. Members are destroyed in reverse order, so the
    // simulators declared below go before the folders they work in.
    QTemporaryDir m_ports;
    QTemporaryDir m_files;
    // Owns the gauges that stay plugged in. The elements are pointers, so the raw pointer plug()
    // hands out stays good when a later plug() makes the vector grow.
    std::vector<std::unique_ptr<SimProcess>> m_sims;
    // A data file read from the first gauge, with its record; read once.
    QString m_readFile;

    // Puts the plug-in folder after the caller's arguments, so the command word stays first. The
    // call blocks until the command ends; a test that must act while it runs uses
    // interruptedRead() instead.
    CliResult cli(const QStringList& arguments)
    {
        return runCli(arguments + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)},
                      m_ports.path());
    }

    // Starts a gauge whose link is called `name` in the ports folder, so tests can also build its
    // port path from that name. Returns null if the simulator did not start, which callers check.
    // The gauge is seen by every later command that names no tool.
    SimProcess* plug(const QString& model, const QString& name, const QStringList& extra = {})
    {
        // The test blocks while the command runs: nothing would drain a log.
        auto sim = SimProcess::start(m_ports.path(), model, name, extra, SimProcess::Log::Discarded);
        if (!sim)
            return nullptr;
        m_sims.push_back(std::move(sim));
        return m_sims.back().get();
    }

    QString readFile()
    {
        // Just a successful read is remembered. After a failed one the member stays empty, the
        // caller gets an empty string to check, and the next call tries again.
        if (!m_readFile.isEmpty())
            return m_readFile;
        const QString folder = m_files.filePath(QStringLiteral("one read"));
        QDir().mkpath(folder);
        // No --tool is given, so every gauge plugged in at that moment is read and the first path
        // printed is kept. The folder is separate from those of other tests, which damage or
        // delete records of their own.
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder});
        if (read.exitCode == 0)
            m_readFile = read.out.split('\n', Qt::SkipEmptyParts).value(0);
        return m_readFile;
    }

    QString writeText(const QString& name, const QByteArray& text)
    {
        // The name is taken relative to the suite's temporary folder, and a file already there is
        // overwritten. The QFile closes on return, so the text is on disk before a command is
        // given the path.
        const QString path = m_files.filePath(name);
        QFile file(path);
        // A short write counts as a failure too. QVERIFY leaves a function without a value, which
        // does not fit one that returns a path, so a failure here ends the whole run.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The read, with SIGINT once it copies: away from a terminal the
    // progress is a line per tenth of the job.
    CliResult interruptedRead(const QStringList& arguments)
    {
        // Started directly and not through cli(), because the signal has to be sent while the
        // command is still running. The ports folder and the plug-in folder therefore have to be
        // passed on here as well.
        QProcess read;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("VANDREL_PORTS_DIR"), m_ports.path());
        read.setProcessEnvironment(variables);
        read.start(QStringLiteral(CLI_PATH),
                   arguments + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)});
        // A percentage that starts with a nonzero digit: " 10% " matches, " 0% " does not. A
        // signal sent before anything was copied would leave no page from which a later read could
        // go on.
        static const QRegularExpression copying(QStringLiteral(" [1-9]\\d*% "));
        CliResult result;
        QByteArray err;
        // qWaitFor runs the event loop, which lets QProcess take in output and notice the end. The
        // text is gathered in `err` because each read empties the buffer, and a progress line may
        // arrive in two pieces. The wait also stops when the process ends, so a read that fails at
        // once does not cost the full two minutes.
        const bool copyingOrEnded = QTest::qWaitFor(
            [&] {
                err += read.readAllStandardError();
                return copying.match(QString::fromUtf8(err)).hasMatch() || read.state() == QProcess::NotRunning;
            },
            120000);
        // Covers both a timeout and a read that ended before it could be interrupted. The state is
        // checked again even when progress was seen: processId() is 0 once the process has ended,
        // and kill() with pid 0 would send SIGINT to the test's own process group.
        if (!copyingOrEnded || read.state() != QProcess::Running) {
            read.kill();
            read.waitForFinished();
            result.err = QStringLiteral("not interrupted while copying: ") + QString::fromUtf8(err);
            return result;
        }
        ::kill(pid_t(read.processId()), SIGINT);
        // The program may still have a request to finish and a report to write after the signal,
        // so it gets a minute before it is killed.
        if (!read.waitForFinished(60000)) {
            read.kill();
            read.waitForFinished();
            result.err = QStringLiteral("did not end after SIGINT");
            return result;
        }
        // A process that dies of the signal itself does not count as a normal exit and gives -1.
        // An exit code of 1 therefore shows that the program caught SIGINT and ended by its own
        // path.
        result.exitCode = read.exitStatus() == QProcess::NormalExit ? read.exitCode() : -1;
        result.out = QString::fromUtf8(read.readAllStandardOutput());
        // What was read while waiting for progress comes first, then the rest, so that the caller
        // sees the error output whole and in order.
        result.err = QString::fromUtf8(err + read.readAllStandardError());
        return result;
    }

private slots:
    // Runs once before the tests, and if it fails none of them runs. The two gauges differ in
    // model, and the second has a fixed serial number that later tests look for in the output.
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_ports.isValid());
        QVERIFY(m_files.isValid());
        QVERIFY(plug(QStringLiteral("k1"),
                     QStringLiteral("first"),
                     {QStringLiteral("--record-length"), QStringLiteral("3600")}));
        QVERIFY(plug(QStringLiteral("k2"),
                     QStringLiteral("second"),
                     {QStringLiteral("--record-length"),
                      QStringLiteral("3600"),
                      QStringLiteral("--serial"),
                      QStringLiteral("77")}));
    }

    // Ends the simulators while the ports folder still exists, without waiting for the members to
    // be destroyed.
    void cleanupTestCase() { m_sims.clear(); }

    void toolsListsBothGauges()
    {
        const CliResult r = cli({QStringLiteral("tools")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // One line per gauge and no heading. The exact count holds because no test before this one
        // plugs in another gauge.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(r.out.contains(QStringLiteral("Tuvo-K1")) && r.out.contains(QStringLiteral("Tuvo-K2")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QDir(m_ports.path()).filePath(QStringLiteral("first"))));
        // The serial number given as 77 is shown padded to five digits.
        QVERIFY(r.out.contains(QStringLiteral("#00077")));
    }

    // Both models' clocks are read with their status, each in UTC.
    void statusShowsEveryGaugesClock()
    {
        const CliResult r = cli({QStringLiteral("status")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The clock has to be the last column: a tab, then for example 2026-03-01T10:00:00Z, then
        // the end of the line. The closing Z is what shows that the time is in UTC.
        const QRegularExpression clock(QStringLiteral("\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"));
        for (const QString& line : lines)
            QVERIFY2(clock.match(line).hasMatch(), qPrintable(line));
    }

    // A gauge port that no driver took is named with why, beside the gauges
    // found: one another program holds (here this test, through QSerialPort
    // as the program and the command line open ports) names that program
    // and its pid; one whose gauge stays silent says there was no answer.
    // In the expected text %1 is the port, %2 the holder.
    void aGaugePortNoDriverTookIsNamed_data()
    {
        // `held` chooses between a port this test keeps open and a gauge that does not answer.
        // `onOutput` tells whether the text is expected on standard output or on standard error.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("onOutput");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("exitCode");

        const QStringList wait{QStringLiteral("--wait"), QStringLiteral("60")};
        // tools and status still succeed with such a port present, because the other gauges are
        // found. The rows that ask for this one gauge by name, and doctor, end with 1.
        QTest::newRow("tools, held") << QStringList{"tools"} + wait << true << true
                                     << "-\t-\t-\t%1\tcannot be opened: in use by %2 -- close %2" << 0;
        QTest::newRow("status, held") << QStringList{"status"} + wait << true << false
                                      << "%1: a gauge port that cannot be opened: in use by %2" << 0;
        QTest::newRow("read --tool, held")
            << QStringList{"read", "--folder", ".", "--tool", "held"} + wait << true << false
            << "no gauge found as \"held\": %1 cannot be opened: in use by %2" << 1;
        QTest::newRow("doctor, held") << QStringList{"doctor"} << true << true
                                      << "FAIL port %1 (0483:5740): a gauge port that cannot be opened: in use by %2"
                                      << 1;
        QTest::newRow("tools, silent") << QStringList{"tools"} + wait << false << true
                                       << "-\t-\t-\t%1\tno answer -- check the gauge's battery" << 0;
        QTest::newRow("status, silent") << QStringList{"status"} + wait << false << false << "no answer from %1 -- "
                                        << 0;
        QTest::newRow("status --tool, silent") << QStringList{"status", "--tool", "quiet"} + wait << false << false
                                               << "no gauge found as \"quiet\": no answer from %1" << 1;
    }

    void aGaugePortNoDriverTookIsNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, held);
        QFETCH(bool, onOutput);
        QFETCH(QString, said);
        QFETCH(int, exitCode);

        // The link's name has to equal the --tool value in the rows above, "held" or "quiet", or
        // those rows would fail for another reason than the one they test.
        const QString name = held ? QStringLiteral("held") : QStringLiteral("quiet");
        const QStringList fault = held ? QStringList() : QStringList{QStringLiteral("--silent-after"), "0"};
        // Kept in a local variable and not in m_sims, so the gauge goes when the row ends. The
        // next test counts one file per gauge and expects two.
        const auto sim =
            SimProcess::start(m_ports.path(), QStringLiteral("k1"), name, fault, SimProcess::Log::Discarded);
        QVERIFY(sim);
        // The port stays open until the function returns, so it is still held while the command
        // runs. In the silent rows it is not opened at all.
        QSerialPort holder(sim->link());
        if (held)
            QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        // The holder is this very process, so the expected name is the test program's and the pid
        // its own.
        const QString self = QStringLiteral("tst_cli_gauges (pid %1)").arg(QCoreApplication::applicationPid());

        const CliResult r = cli(arguments);
        // Plain replacement suits rows that lack %2, where arg() would warn of a missing marker.
        // It also fills in both places in the row that names the holder twice.
        const QString expected =
            QString(said).replace(QStringLiteral("%1"), sim->link()).replace(QStringLiteral("%2"), self);
        const QString& shown = onOutput ? r.out : r.err;
        QVERIFY2(shown.contains(expected), qPrintable(expected + QStringLiteral("\n--- not in:\n") + shown));
        QCOMPARE(r.exitCode, exitCode);
    }

    void readWritesFilesThatInfoAndExportOpen()
    {
        const QString folder = m_files.filePath(QStringLiteral("read"));
        QVERIFY(QDir().mkpath(folder));
        // Without --tool both gauges are read, and standard output holds just the paths of the
        // files written, one to a line.
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        const QStringList files = read.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(files.size(), 2);
        // Archived in the suite's own data folder, not in the user's.
        QVERIFY(QFileInfo(m_dataHome.archive()).isFile());
        // The listing has to show the same path text that the read printed, in its JSON spelling
        // with one space after the colon.
        const CliResult archived = cli({QStringLiteral("archive"),
                                        QStringLiteral("list"),
                                        QStringLiteral("--archive"),
                                        m_dataHome.archive(),
                                        QStringLiteral("--format"),
                                        QStringLiteral("json")});
        QVERIFY2(archived.exitCode == 0, qPrintable(archived.err));
        for (const QString& file : files)
            QVERIFY2(archived.out.contains(QStringLiteral("\"path\": \"%1\"").arg(file)), qPrintable(archived.out));
        for (const QString& file : files) {
            QVERIFY(QFileInfo(file).isFile());
            // Each file read is followed by its pages and clock offset.
            const QRegularExpression facts(QRegularExpression::escape(file)
                                           + QStringLiteral(": [1-9]\\d* pages, gauge clock [+-]\\d+ s "));
            // The path is escaped because its dots would otherwise match any character. The page
            // count must not be zero, while the clock offset may be but needs its sign: "+0 s"
            // passes, "0 s" does not.
            QVERIFY2(facts.match(read.err).hasMatch(), qPrintable(read.err));
            // info reads the header and the small sections; --check opens
            // every page.
            const CliResult info = cli({QStringLiteral("info"), file});
            QVERIFY2(info.exitCode == 0, qPrintable(info.err));
            QVERIFY(info.out.contains(QStringLiteral("Pages: ")));
            QVERIFY(info.out.contains(QStringLiteral("Pressure [MPa]")));
            // The read record's block, apart from what the file itself holds.
            QVERIFY2(info.out.contains(QStringLiteral("Read record: ") + ReadRecord::pathFor(file) + '\n'),
                     qPrintable(info.out));
            QVERIFY(info.out.contains(QStringLiteral("  Resumed: no\n")));
            QVERIFY(info.out.contains(QStringLiteral("\n  Gauge: Tuvo-K")));
            QVERIFY(info.out.contains(QStringLiteral("  USB ids: 0483:5740\n")));
            // A SHA-256 digest is 256 bits, which makes 64 hexadecimal digits; capital letters
            // would not match.
            static const QRegularExpression sha(QStringLiteral("\n  SHA-256: [0-9a-f]{64}\n"));
            QVERIFY2(sha.match(info.out).hasMatch(), qPrintable(info.out));
            const CliResult check = cli({QStringLiteral("info"), QStringLiteral("--check"), file});
            QVERIFY2(check.exitCode == 0, qPrintable(check.err));
            QVERIFY(check.out.contains(QStringLiteral("Samples: ")));
            QVERIFY(check.out.contains(QStringLiteral("Pressure [MPa]")));
        }

        const QString outFolder = m_files.filePath(QStringLiteral("exports"));
        QVERIFY(QDir().mkpath(outFolder));
        for (const QString& format :
             {QStringLiteral("las"), QStringLiteral("tab"), QStringLiteral("bsp"), QStringLiteral("csv")}) {
            QStringList arguments{QStringLiteral("export"),
                                  files.first(),
                                  QStringLiteral("--format"),
                                  format,
                                  QStringLiteral("--out"),
                                  outFolder};
            // The pressure unit is a choice of the tab format only.
            if (format == QLatin1String("tab"))
                arguments << QStringLiteral("--unit") << QStringLiteral("Bar");
            const CliResult exported = cli(arguments);
            QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
            // The export prints the path of the file it wrote and nothing else, so the trimmed
            // output can be used as a path directly.
            const QString written = exported.out.trimmed();
            QCOMPARE(QFileInfo(written).path(), outFolder);
            QVERIFY(QFileInfo(written).size() > 1000);
        }
        // A record that cannot be read is said so, with why; without one, info has no block.
        const QString record = ReadRecord::pathFor(files.first());
        // The text written breaks off before the value, so it cannot be parsed as JSON. This comes
        // after the checks above, which need the record as the read left it, and the record is
        // then removed for the last case.
        QFile broken(record);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("{\"readAt\": ");
        broken.close();
        const CliResult unreadable = cli({QStringLiteral("info"), files.first()});
        QVERIFY2(unreadable.out.contains(QStringLiteral("Read record: %1: not JSON: ").arg(record)),
                 qPrintable(unreadable.out));
        QVERIFY(QFile::remove(record));
        const CliResult without = cli({QStringLiteral("info"), files.first()});
        QVERIFY2(without.exitCode == 0, qPrintable(without.err));
        QVERIFY(!without.out.contains(QStringLiteral("Read record")));

        const CliResult badUnit = cli({QStringLiteral("export"),
                                       files.first(),
                                       QStringLiteral("--format"),
                                       QStringLiteral("tab"),
                                       QStringLiteral("--unit"),
                                       QStringLiteral("furlong")});
        // An unknown unit is a mistake in the arguments, hence 2 and not 1.
        QCOMPARE(badUnit.exitCode, 2);
    }

    // info says where a record disagrees with its data file or with itself,
    // above the facts it still prints; the keys given replace the read's
    // own (a null one removes it).
    void infoWarnsOfARecordThatDisagrees_data()
    {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("as read") << QVariantMap() << QStringList();
        // Both clocks stay in the record, so the false offset is caught twice: it does not match
        // their difference, and at roughly 31,700 years it is far beyond the limit.
        QTest::newRow("offset of 1e12 s against its clocks")
            << QVariantMap{{QStringLiteral("clockOffsetSeconds"), 1e12}}
            << QStringList{
                   QStringLiteral("its clock offset 1000000000000 s is not the gauge clock minus the read time"),
                   QStringLiteral("its clock offset 1000000000000 s is more than 5 years")};
        // About 12.7 years in the negative direction, so the limit has to apply to the size of the
        // offset whatever its sign. Without the gauge clock there is no difference to compare it
        // with, which leaves one reason.
        QTest::newRow("offset of years") << QVariantMap{{QStringLiteral("clockOffsetSeconds"), -4e8},
                                                        {QStringLiteral("gaugeClockAt"), QVariant()}}
                                         << QStringList{
                                                QStringLiteral("its clock offset -400000000 s is more than 5 years")};
        QTest::newRow("size wrong") << QVariantMap{{QStringLiteral("dataFileBytes"), 12}}
                                    << QStringList{QStringLiteral(", the record says 12")};
        // The false digest has the right length and valid digits, so the row tests a mismatch and
        // not a malformed value.
        QTest::newRow("digest wrong") << QVariantMap{{QStringLiteral("dataFileSha256"), QString(64, QLatin1Char('a'))}}
                                      << QStringList{QStringLiteral("the data file's SHA-256 is not the record's")};
    }

    void infoWarnsOfARecordThatDisagrees()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(QStringList, named);
        // The shared read is left as it was. Each row changes a copy of the data file and of its
        // record.
        const QString read = readFile();
        QVERIFY(!read.isEmpty());
        const QString file = m_files.filePath(QStringLiteral("%1.kdt").arg(QTest::currentDataTag()));
        // QFile::copy() does not overwrite, so a file left under this name would make the copy
        // fail.
        QFile::remove(file);
        QVERIFY(QFile::copy(read, file));
        QFile original(ReadRecord::pathFor(read));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QJsonObject record = QJsonDocument::fromJson(original.readAll()).object();
        // Makes sure that the read stored a gauge clock. Without it, the row that removes the key
        // would change nothing, and the offset of the row before it could not be compared with the
        // clocks.
        QVERIFY(record.contains(QStringLiteral("gaugeClockAt")));
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (it.value().isNull())
                record.remove(it.key());
            else
                record.insert(it.key(), QJsonValue::fromVariant(it.value()));
        }
        // writeText() adds the folder itself, so it gets the bare file name. The record thus lands
        // in the same folder as the copied data file, where info has to find it.
        writeText(QFileInfo(ReadRecord::pathFor(file)).fileName(), QJsonDocument(record).toJson());

        const CliResult info = cli({QStringLiteral("info"), file});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        // If the heading is missing, indexOf() gives -1 and mid() returns the whole output, so the
        // next check fails and prints all of it.
        const QString block = info.out.mid(info.out.indexOf(QStringLiteral("Read record: ")));
        QVERIFY2(block.startsWith(QStringLiteral("Read record: ")), qPrintable(info.out));
        // The warning has to be the line right under the heading. value(1) gives an empty string
        // if there is no such line.
        const QString warning = block.split('\n').value(1);
        if (named.isEmpty()) {
            QVERIFY2(!info.out.contains(QStringLiteral("Warning")), qPrintable(info.out));
            return;
        }
        QVERIFY2(warning.startsWith(QStringLiteral("  Warning: the record disagrees: ")), qPrintable(block));
        // What disagrees, and nothing else.
        for (const QString& text : named)
            QVERIFY2(warning.contains(text), qPrintable(warning));
        // The reasons stand on one line with semicolons between them: two reasons make one
        // semicolon, one reason makes none. An extra reason therefore fails the row even when the
        // expected ones are present.
        QCOMPARE(warning.count(QLatin1Char(';')), named.size() - 1);
    }

    // The name's time, read in the zone asked for, is an instant of the read
    // itself; and the wall-clock hour differs from UTC's for zones whose
    // offset is not a whole day.
    void readNamesFilesInTheChosenZone()
    {
        const QString port = QDir(m_ports.path()).filePath(QStringLiteral("first"));
        QString utcHour;
        // UTC has to come first, because its hour is the one that the other zones are compared
        // with.
        for (const QString& zone :
             {QStringLiteral("UTC"), QStringLiteral("Asia/Kolkata"), QStringLiteral("America/New_York")}) {
            // The slash in a zone name would make a subfolder, so America/New_York becomes
            // zone-America-New_York.
            const QString folder = m_files.filePath(QStringLiteral("zone-") + QString(zone).replace('/', '-'));
            QVERIFY(QDir().mkpath(folder));
            // Taken right before and after the command, in whole seconds like the time in the
            // name, so the limits themselves count as inside.
            const qint64 before = QDateTime::currentSecsSinceEpoch();
            const CliResult read = cli({QStringLiteral("read"),
                                        QStringLiteral("--tool"),
                                        port,
                                        QStringLiteral("--folder"),
                                        folder,
                                        QStringLiteral("--time-zone"),
                                        zone});
            const qint64 after = QDateTime::currentSecsSinceEpoch();
            QVERIFY2(read.exitCode == 0, qPrintable(read.err));
            // "Tuvo-K1-<serial>_2026-03-01_10-00-00.<suffix>"
            const QString shown = QFileInfo(read.out.trimmed()).completeBaseName().right(19);
            // The text carries no zone, so it is parsed as local time first. setTimeZone() then
            // keeps the date and hour and changes the instant they mean: 15:30 set to Asia/Kolkata
            // is 10:00 UTC.
            QDateTime time = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
            QVERIFY2(time.isValid(), qPrintable(read.out));
            time.setTimeZone(QTimeZone(zone.toUtf8()));
            QVERIFY2(time.toSecsSinceEpoch() >= before && time.toSecsSinceEpoch() <= after,
                     qPrintable(QStringLiteral("%1 in %2 is not between %3 and %4")
                                    .arg(shown,
                                         zone,
                                         QDateTime::fromSecsSinceEpoch(before, Qt::UTC).toString(Qt::ISODate),
                                         QDateTime::fromSecsSinceEpoch(after, Qt::UTC).toString(Qt::ISODate))));
            // In "2026-03-01_10-00-00" the hour is the two characters from position 11. A name
            // written in UTC whatever the zone would already fail the instant check; this one also
            // shows that the wall clock moved.
            if (utcHour.isEmpty())
                utcHour = shown.mid(11, 2);
            else
                QVERIFY2(shown.mid(11, 2) != utcHour, qPrintable(shown + QStringLiteral(" in ") + zone));
        }

        const CliResult unknown = cli({QStringLiteral("read"),
                                       QStringLiteral("--folder"),
                                       m_files.path(),
                                       QStringLiteral("--time-zone"),
                                       QStringLiteral("Mars/Olympus")});
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY2(unknown.err.contains(QStringLiteral("Mars/Olympus")), qPrintable(unknown.err));
    }

    void badCyclogramFileNamesItsLine()
    {
        const QString file = writeText(QStringLiteral("bad.cyclo"), "# program\n1h on 10 off\n2x on 10 off\n");
        const CliResult r =
            cli({QStringLiteral("start"), QStringLiteral("--cyclogram"), file, QStringLiteral("--yes")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("line 3")), qPrintable(r.err));
    }

    void startLeavesTheGaugeRecordingThatProgram()
    {
        // Three steps that differ in length, in being off or on, and in the last word, so each can
        // be recognised when the program is read back from the gauge below.
        const QString file = writeText(QStringLiteral("good.cyclo"), "30m off\n2h on 10 off\n1h on 5 on\n");
        const QString port = QDir(m_ports.path()).filePath(QStringLiteral("second"));
        const CliResult refused =
            cli({QStringLiteral("start"), QStringLiteral("--cyclogram"), file, QStringLiteral("--tool"), port});
        // Without --yes nothing may be started. The next call bears this out: it succeeds on the
        // same gauge, whereas one that is already recording refuses.
        QCOMPARE(refused.exitCode, 2);
        const CliResult r = cli({QStringLiteral("start"),
                                 QStringLiteral("--cyclogram"),
                                 file,
                                 QStringLiteral("--yes"),
                                 QStringLiteral("--tool"),
                                 port});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        // What the gauge holds now, asked afresh.
        qputenv("VANDREL_PORTS_DIR", m_ports.path().toUtf8());
        // Asks the gauge through the program's own classes in this process, so the check does not
        // rest on what the command printed. The ports folder has to be in this process's
        // environment for that.
        ToolManager::Options options;
        options.componentsDir = QStringLiteral(PLUGIN_DIR);
        // Offers the manager this one port, so the first gauge found is the one just started,
        // whatever else is plugged in.
        options.listPorts = [port] { return QStringList{port}; };
        options.watchDevices = false;
        ToolManager tools(options);
        QSignalSpy found(&tools, &IToolManager::deviceFound);
        // wait() runs the event loop and succeeds if the signal comes within 20 seconds. The
        // signal's first argument is the number by which get() finds the gauge.
        QVERIFY(found.wait(20000));
        IDevice* gauge = tools.get(found.first().first().toInt());
        QVERIFY(gauge);
        QCOMPARE(gauge->workState(), 1);
        const Cyclogramma program = gauge->cyclogramma();
        QCOMPARE(program.size(), 3);
        // Intervals are held in seconds: 30m is 1800 and 2h is 7200. "off" sets ParamOnOff to 0,
        // the number after "on" becomes ParamInterval, and a closing "on" sets ParamContinuous to
        // 1.
        QCOMPARE(program.at(0).interval.value(), 1800u);
        QCOMPARE(program.at(0).params.value(ParamOnOff).value(), 0);
        QCOMPARE(program.at(1).interval.value(), 7200u);
        QCOMPARE(program.at(1).params.value(ParamInterval).value(), 10);
        QCOMPARE(program.at(2).params.value(ParamContinuous).value(), 1);
        QCOMPARE(program.at(2).params.value(ParamInterval).value(), 5);
        qunsetenv("VANDREL_PORTS_DIR");

        // A recording gauge is not started again.
        const CliResult again = cli({QStringLiteral("start"),
                                     QStringLiteral("--cyclogram"),
                                     file,
                                     QStringLiteral("--yes"),
                                     QStringLiteral("--tool"),
                                     port});
        // The arguments are in order and it is the gauge's state that stands in the way, so the
        // exit code is 1 and not 2.
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(QStringLiteral("Tool is WORK")), qPrintable(again.err));
        QVERIFY2(again.err.contains(QStringLiteral("Tuvo-K2 #00077: recording\n")), qPrintable(again.err));
    }

    // The simulated gauges were calibrated in 2024: long enough ago for the
    // default period, within a long one, and a later calibration in the
    // archive counts over the gauge's own date.
    void startWarnsAboutAnOldCalibration_data()
    {
        // `archivedMonthsAgo` of 0 means that nothing is put in the archive, and an empty
        // `warning` means that none may appear.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("archivedMonthsAgo");
        QTest::addColumn<QString>("warning");

        // Each row has its own serial number, because its gauge stays plugged in and its archive
        // entry stays stored; a shared number would let one row change another's result.
        QTest::newRow("gauge's own date, default period")
            << "1711" << QStringList() << 0 << "warning: Tuvo-K1 1711: calibrated 2024-";
        // 1200 months are a hundred years, so a date in 2024 lies within the period.
        QTest::newRow("within a long period")
            << "1712" << QStringList{"--calibration-months", "1200"} << 0 << QString();
        QTest::newRow("a later calibration in the archive") << "1713" << QStringList() << 2 << QString();
        // With the default period of 12 months, an entry 14 months old is too old and one 2 months
        // old is not. The date is worked out at run time, so the expected text stops before it.
        QTest::newRow("an archived calibration that is old too")
            << "1714" << QStringList() << 14 << "warning: Tuvo-K1 1714: calibrated ";
    }

    void startWarnsAboutAnOldCalibration()
    {
        QFETCH(QString, serial);
        QFETCH(QStringList, options);
        QFETCH(int, archivedMonthsAgo);
        QFETCH(QString, warning);

        const QDateTime archived = QDateTime::currentDateTimeUtc().addMonths(-archivedMonthsAgo);
        if (archivedMonthsAgo > 0) {
            QString error;
            // Lives in this block alone, so the test's archive object is gone before the command
            // runs.
            Archive archive(ArchiveLocation::parse(m_dataHome.archive(), &error));
            QVERIFY2(archive.open(), qPrintable(archive.error()));
            ArchiveRun run;
            // The entry names a data file that this test does not create; what matters here are
            // the model, the serial number and the calibration date. Hashing the serial number
            // gives each entry a digest of its own.
            run.path = m_files.filePath(serial + QStringLiteral(".kdt"));
            run.sha256 =
                QString::fromLatin1(QCryptographicHash::hash(serial.toUtf8(), QCryptographicHash::Sha256).toHex());
            run.model = QStringLiteral("Tuvo-K1");
            run.serial = serial;
            run.calibrationDate = archived;
            Archive::Added added = Archive::Added::New;
            QVERIFY2(archive.add(&run, &added), qPrintable(archive.error()));
        }
        SimProcess* gauge = plug(QStringLiteral("k1"),
                                 QStringLiteral("calibrated-") + serial,
                                 {QStringLiteral("--serial"), serial, QStringLiteral("--record-length"), "600"});
        QVERIFY(gauge);
        const QString program = writeText(QStringLiteral("short.cyclo"), "1h on 10 off\n");
        const CliResult r = cli(QStringList{QStringLiteral("start"),
                                            QStringLiteral("--cyclogram"),
                                            program,
                                            QStringLiteral("--yes"),
                                            QStringLiteral("--tool"),
                                            gauge->link()}
                                + options);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        if (warning.isEmpty()) {
            // The stem is cut short to catch "calibrated" as well as "calibration".
            QVERIFY2(!r.err.contains(QStringLiteral("calibrat")), qPrintable(r.err));
        } else {
            QVERIFY2(r.err.contains(warning), qPrintable(r.err));
            QVERIFY2(r.err.contains(QStringLiteral("more than 12 month(s) ago")), qPrintable(r.err));
            // The 2024 prefix is checked by the row without an entry. Here the date shown has to
            // be the archived one, which proves that it was used in place of the gauge's own.
            if (archivedMonthsAgo > 0)
                QVERIFY2(r.err.contains(archived.date().toString(Qt::ISODate)), qPrintable(r.err));
        }
    }

    // Before anything is erased the operator reads what each gauge holds:
    // the same lines as the window's question.
    void eraseSaysWhatEachGaugeHoldsBeforeItActs()
    {
        // A gauge of its own, because erasing would take away the data that other tests read.
        SimProcess* gauge = plug(QStringLiteral("k1"),
                                 QStringLiteral("erased"),
                                 {QStringLiteral("--serial"),
                                  QStringLiteral("1704"),
                                  QStringLiteral("--record-length"),
                                  QStringLiteral("7200")});
        QVERIFY(gauge);
        const QStringList erase{
            QStringLiteral("erase"), QStringLiteral("--yes"), QStringLiteral("--tool"), gauge->link()};
        const CliResult first = cli(erase);
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        // The multiline option lets ^ and $ match at each line of the error output, so the report
        // may stand among other lines. The page count must not be zero, as the gauge starts out
        // with a record.
        static const QRegularExpression held(QStringLiteral("^Tuvo-K1 1704: [1-9]\\d* page\\(s\\), .+ of data$"),
                                             QRegularExpression::MultilineOption);
        QVERIFY2(held.match(first.err).hasMatch(), qPrintable(first.err));

        // The same command again: now the report has to say that the gauge is empty, which shows
        // that the first run really erased it.
        const CliResult second = cli(erase);
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QVERIFY2(second.err.contains(QStringLiteral("Tuvo-K1 1704: empty\n")), qPrintable(second.err));
    }

    // Ctrl+C during a read: the gauge finishes the request on the wire, the
    // report names it cancelled, no data file is named and the exit code is
    // 1. The next read goes on from where it stopped, unless --restart.
    void interruptedReadEndsWithItsReportAndIsContinued()
    {
        // A long record and delayed replies keep the read going long enough for the signal to
        // arrive while pages are still being copied.
        SimProcess* gauge = plug(QStringLiteral("k1"),
                                 QStringLiteral("slow"),
                                 {QStringLiteral("--serial"),
                                  QStringLiteral("1703"),
                                  QStringLiteral("--record-length"),
                                  QStringLiteral("86400"),
                                  QStringLiteral("--reply-delay"),
                                  QStringLiteral("5")});
        QVERIFY(gauge);
        const QString folder = m_files.filePath(QStringLiteral("interrupted"));
        QVERIFY(QDir().mkpath(folder));
        const QStringList read{
            QStringLiteral("read"), QStringLiteral("--tool"), gauge->link(), QStringLiteral("--folder"), folder};
        const QString continuing = QStringLiteral("Tuvo-K1 1703: continuing an interrupted read from page ");

        const CliResult interrupted = interruptedRead(read);
        QCOMPARE(interrupted.exitCode, 1);
        QVERIFY2(interrupted.err.contains(QStringLiteral("Tuvo-K1 1703 (%1): Cancelled").arg(gauge->link())),
                 qPrintable(interrupted.err));
        // A script that takes paths from standard output must not be given one for a read that was
        // cancelled.
        QVERIFY2(interrupted.out.isEmpty(), qPrintable(interrupted.out));

        // Runs while an interrupted read is there to be continued, so the missing message shows
        // that --restart passed it over.
        const CliResult restarted = cli(read + QStringList{QStringLiteral("--restart")});
        QVERIFY2(restarted.exitCode == 0, qPrintable(restarted.err));
        QVERIFY2(!restarted.err.contains(continuing), qPrintable(restarted.err));

        // The restarted read went through to its end, so another interruption is needed before
        // there is something to continue.
        QCOMPARE(interruptedRead(read).exitCode, 1);
        const CliResult continued = cli(read);
        QVERIFY2(continued.exitCode == 0, qPrintable(continued.err));
        // The page number must not be zero: going on from page 0 would be the same as starting
        // over.
        static const QRegularExpression fromPage(QRegularExpression::escape(continuing)
                                                 + QStringLiteral("[1-9]\\d*\\n"));
        QVERIFY2(fromPage.match(continued.err).hasMatch(), qPrintable(continued.err));
        QCOMPARE(continued.out.split('\n', Qt::SkipEmptyParts).size(), 1);
    }
};

// Supplies a main() with a QCoreApplication, which gives the process waits and signal spies their
// event loop without needing a display.
QTEST_GUILESS_MAIN(TestCliGauges)
#include "tst_cli_gauges.moc"
