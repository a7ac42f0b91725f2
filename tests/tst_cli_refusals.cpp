/*
 * Runs the command line program against simulated gauges and checks that it neither loses data nor
 * hides trouble. A typical test starts a simulator in a temporary ports folder, runs one command
 * there through cli(), and then looks at the exit code, both output streams and the files left on
 * disk. Simulators must outlive the commands that talk to them, so they are held in locals until
 * the test ends. Output folders share one temporary folder and take different names, which keeps
 * the counts of one test free of another's files. Tests about files alone share a single data
 * file, read on first need.
 */
#include "model/FileNameCodec.h"
#include "tests/CliProcess.h"
#include "tests/PrivateDataHome.h"
#include "tests/SimProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// vandrel-cli over simulated gauges where a careless program loses or harms
// something: two files of one name, a gauge stopped for a read that cannot
// be saved, an export over a file that is there.
class TestCliRefusals : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // Parent of the output folders. It lives as long as the test object, so paths in it stay good
    // from one slot to the next.
    QTemporaryDir m_files;
    // Filled by dataFile() on the first read that succeeds; use it through that method, as it is
    // empty until then.
    QString m_dataFile;

    // The arguments come first, since the command name has to lead. Tests without a gauge pass an
    // empty ports folder. PLUGIN_DIR must be defined as a string literal by the build, because
    // QStringLiteral takes nothing else.
    static CliResult cli(const QStringList& arguments, const QString& portsDir)
    {
        return runCli(arguments + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)}, portsDir);
    }

    // Hidden files are listed too, so a dot file left behind by a write shows up in the counts.
    static QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    // A Tuvo-K2 data file read once from a simulated gauge; empty when the
    // read failed.
    QString dataFile()
    {
        // Reading a gauge takes a simulator and a process, so this is done once for all rows that
        // need a file.
        if (!m_dataFile.isEmpty())
            return m_dataFile;
        // Declared before the simulator, so it is destroyed after it and the folder stays in place
        // while the simulator runs.
        QTemporaryDir ports;
        auto sim = SimProcess::start(ports.path(),
                                     QStringLiteral("k2"),
                                     QStringLiteral("source"),
                                     {QStringLiteral("--record-length"), QStringLiteral("600")},
                                     SimProcess::Log::Discarded);
        const QString folder = m_files.filePath(QStringLiteral("source"));
        // QVERIFY cannot leave a function that returns a value, so failures come back as an empty
        // string, which callers have to check.
        if (!sim || !QDir().mkpath(folder))
            return QString();
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder}, ports.path());
        // A failed read is not remembered, and the next caller tries again. The command prints the
        // path of the file, and trimmed() takes off the newline.
        if (read.exitCode == 0)
            m_dataFile = read.out.trimmed();
        return m_dataFile;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_files.isValid());
        // As the programs do: names that are not UTF-8 pass through QString.
        FileNameCodec::install();
    }

    void noNameIsWrittenTwice_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("serials");

        // Serials that clean up to the same text in a file name.
        QTest::newRow("read") << "read" << QStringList{"a/b", "a:b"};
        QTest::newRow("dump") << "dump" << QStringList{"a/b", "a:b"};
        QTest::newRow("dump, other serials") << "dump" << QStringList{"K1A", "K1B"};
    }

    // Two gauges are read or dumped by one command into one folder. If both got the same name, the
    // second would overwrite the first and a recording would be gone with exit code 0.
    void noNameIsWrittenTwice()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, serials);

        QTemporaryDir ports;
        // Keeps both simulators running until the slot returns; one held only inside the loop
        // would be gone before the command starts.
        std::vector<std::unique_ptr<SimProcess>> sims;
        for (int i = 0; i < serials.size(); ++i) {
            sims.push_back(SimProcess::start(
                ports.path(),
                QStringLiteral("k1"),
                QStringLiteral("k1-%1").arg(i),
                {QStringLiteral("--serial"), serials.at(i), QStringLiteral("--record-length"), QStringLiteral("600")},
                SimProcess::Log::Discarded));
            QVERIFY(sims.back());
        }
        // Named after the row, so each row counts files in a folder that began empty.
        const QString folder = m_files.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        const CliResult r = cli({command, QStringLiteral("--folder"), folder}, ports.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList printed = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), 2);
        // Different printed paths are not enough, since one file might still be missing, so the
        // folder is counted as well.
        QVERIFY(printed.at(0) != printed.at(1));
        // A read also writes each data file's record beside it, under its own name.
        const bool records = command == QLatin1String("read");
        // A read leaves two data files and two records, four in all; a dump leaves its two files
        // alone.
        QCOMPARE(filesIn(folder).size(), records ? 4 : 2);
        for (const QString& file : printed) {
            QVERIFY2(QFileInfo(file).isFile() && QFileInfo(file).fileName().startsWith(QStringLiteral("Tuvo-K1-")),
                     qPrintable(file));
            const QFileInfo data(file);
            // completeBaseName cuts at the last dot only, so a name with dots in it keeps them:
            // "a.b.kdt" belongs to "a.b.json". For a dump the same check demands that there is no
            // record.
            QCOMPARE(QFileInfo::exists(data.dir().filePath(data.completeBaseName() + QStringLiteral(".json"))),
                     records);
        }
    }

    // A read stops the gauge, so a folder that cannot take the file has to be noticed before that.
    // The exit code alone would not show it; the gauge is asked for its state afterwards.
    void aReadThatCannotBeSavedLeavesTheGaugeRecording()
    {
        QTemporaryDir ports;
        auto sim = SimProcess::start(ports.path(),
                                     QStringLiteral("k2"),
                                     QStringLiteral("recording"),
                                     {QStringLiteral("--recording")},
                                     SimProcess::Log::Discarded);
        QVERIFY(sim);
        QString folder = m_files.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        // Read and execute let the owner list and enter the folder, but not create a file in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // The superuser writes through permissions; nobody creates files in /proc.
        if (::geteuid() == 0)
            folder = QStringLiteral("/proc/sys");

        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder}, ports.path());
        QCOMPARE(read.exitCode, 1);
        // The folder variable holds whichever path was used, so the check suits both the locked
        // folder and the one for the superuser.
        QVERIFY2(read.err.contains(folder) && read.err.contains(QStringLiteral("cannot be written")),
                 qPrintable(read.err));
        QVERIFY(read.out.isEmpty());

        // A new process asks the gauge itself, so the answer is the gauge's state and not
        // something the failed read remembered. The tabs make sure a whole column says
        // "recording".
        const CliResult status = cli({QStringLiteral("status")}, ports.path());
        QVERIFY2(status.exitCode == 0, qPrintable(status.err));
        QVERIFY2(status.out.contains(QStringLiteral("\trecording\t")), qPrintable(status.out));
    }

    void damagedPagesAreSaidByReadInfoAndExport_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Tuvo-K1") << "k1";
        QTest::newRow("Tuvo-K2") << "k2";
    }

    // Damaged pages must not stop a command, but each one that meets them has to say so on
    // standard error. Otherwise the damage would be seen at the read and forgotten by the time of
    // the export.
    void damagedPagesAreSaidByReadInfoAndExport()
    {
        QFETCH(QString, model);
        QTemporaryDir ports;
        auto sim = SimProcess::start(ports.path(),
                                     model,
                                     QStringLiteral("damaged"),
                                     {QStringLiteral("--record-length"),
                                      QStringLiteral("3600"),
                                      QStringLiteral("--bad-crc-pages"),
                                      QStringLiteral("3,7")},
                                     SimProcess::Log::Discarded);
        QVERIFY(sim);
        // A gauge file in a folder whose name holds ".csv" is still a gauge file.
        const QString folder = m_files.filePath(model + QStringLiteral("-exports.csvfiles"));
        QVERIFY(QDir().mkpath(folder));
        // Pages 3 and 7 are the two. The total after "of" is left open, as the test runs for two
        // models and does not fix how many pages each one has.
        const QString said = QStringLiteral("2 of ");
        const QString what = QStringLiteral(" pages failed their checksum: ");

        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder}, ports.path());
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        // Exit code 0 together with a warning: the rest of the recording is still worth having.
        QVERIFY2(read.err.contains(said) && read.err.contains(what), qPrintable(read.err));
        const QString data = read.out.trimmed();
        QVERIFY(QFileInfo(data).isFile());

        // Pages are checked only by an open of the whole file.
        const CliResult info = cli({QStringLiteral("info"), QStringLiteral("--check"), data}, ports.path());
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY2(info.out.contains(QStringLiteral("Model: Tuvo-K")), qPrintable(info.out));
        QVERIFY(info.out.contains(QStringLiteral("Pressure [MPa]")));
        // Here the message has to begin with the path of the file, so that it can be told apart
        // when several are checked.
        QVERIFY2(info.err.contains(data + QStringLiteral(": ") + said) && info.err.contains(what),
                 qPrintable(info.err));

        // Each format is exported once into this folder, so no --force is needed.
        for (const QString& format : {QStringLiteral("las"), QStringLiteral("csv")}) {
            const CliResult exported =
                cli({QStringLiteral("export"), data, QStringLiteral("--format"), format}, ports.path());
            QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
            QVERIFY2(exported.err.contains(said) && exported.err.contains(what), qPrintable(exported.err));
        }
    }

    // The two lengths fall on either side of the 256 byte header: 100 ends within it, 600 ends
    // after it.
    void aFileCutShortSaysWhereItEnds_data()
    {
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("said");
        QTest::newRow("cut in the header") << 100 << "damaged: ends at byte 100 of 256";
        // The K2 data file's stream is over a kilobyte: 600 bytes leave most
        // of the payload out.
        QTest::newRow("cut in the payload") << 600 << "damaged: ends at byte ";
    }

    void aFileCutShortSaysWhereItEnds()
    {
        QFETCH(int, kept);
        QFETCH(QString, said);
        const QString source = dataFile();
        QVERIFY(!source.isEmpty());
        QFile whole(source);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        // If the file were no longer than the cut, left() would return all of it and the test
        // would check an undamaged file.
        QVERIFY(bytes.size() > kept);
        const QString cut = m_files.filePath(QStringLiteral("cut-%1.kdt").arg(kept));
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes.left(kept)), qint64(kept));
        // Written out before other processes open it.
        file.close();

        const QStringList formats{QStringLiteral("csv"), QStringLiteral("las")};
        // Where a stream ends is known only to a reader that follows it to
        // its end; plain info stops after the small sections, so it is asked
        // only about a cut header.
        QList<CliResult> results{cli({QStringLiteral("info"), QStringLiteral("--check"), cut}, QString())};
        // A cut header gives four results, as plain info is asked too; a cut payload gives three.
        if (kept < 256)
            results << cli({QStringLiteral("info"), cut}, QString());
        for (const QString& format : formats)
            results << cli({QStringLiteral("export"), cut, QStringLiteral("--format"), format}, QString());
        for (const CliResult& r : qAsConst(results)) {
            // Code 1 because the command was used correctly and the file is at fault.
            QCOMPARE(r.exitCode, 1);
            // Nothing about the file is printed before it is refused.
            QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
            QVERIFY2(r.err.startsWith(cut + QStringLiteral(": ") + said), qPrintable(r.err));
            // How long the stream should be depends on the recording, so for the payload only the
            // form is checked. The pattern ends in a newline and the end of the text, so nothing
            // may follow the message. For the header the row already gives both numbers.
            if (kept > 256)
                QVERIFY2(r.err.contains(QRegularExpression(QStringLiteral("ends at byte \\d+ of \\d+\n$"))),
                         qPrintable(r.err));
        }
    }

    // The same file is opened under a UTF-8 locale and under POSIX, since the name has to reach
    // the program unchanged in either.
    void aNameThatIsNotUtf8Opens_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C.UTF-8") << "C.UTF-8";
        QTest::newRow("POSIX") << "POSIX";
    }

    void aNameThatIsNotUtf8Opens()
    {
        QFETCH(QString, locale);
        const QString source = dataFile();
        QVERIFY(!source.isEmpty());
        // "résumé" as Latin-1 bytes: not valid UTF-8.
        const QByteArray rawName = QByteArrayLiteral("r\xe9sum\xe9.kdt");
        const QString folder = m_files.filePath(QStringLiteral("names"));
        QVERIFY(QDir().mkpath(folder));
        const QString name = folder + QLatin1Char('/') + QFile::decodeName(rawName);
        // Decoding and encoding again must give back the same bytes. If the codec lost the two
        // that are not UTF-8, the file would be created and looked for under another name and the
        // test would prove nothing.
        QCOMPARE(QFile::encodeName(name), QFile::encodeName(folder) + '/' + rawName);
        // Both rows use one folder, and QFile::copy fails if the target exists, so the second row
        // keeps the copy of the first.
        if (!QFileInfo::exists(name))
            QVERIFY(QFile::copy(source, name));
        // The file really has the Latin-1 name on disk.
        QVERIFY(::access((QFile::encodeName(folder) + '/' + rawName).constData(), R_OK) == 0);

        // Calls runCli directly because cli() passes no environment on, and therefore adds the
        // components folder itself. LC_ALL is set for the child process only.
        const CliResult info =
            runCli({QStringLiteral("info"), name, QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)},
                   QString(),
                   120000,
                   {{QStringLiteral("LC_ALL"), locale}});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
        QVERIFY2(info.out.contains(QStringLiteral("Model: Tuvo-K2")), qPrintable(info.out));
    }

    void aLinkThatReSendsMuchIsCalledUnreliable_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<bool>("unreliable");
        // Every third reply lost: one re-send for every second request.
        QTest::newRow("every third reply lost") << QStringList{"--drop-every", "3"} << true;
        QTest::newRow("healthy") << QStringList() << false;
    }

    // Both rows must finish the read; what differs is whether the link is complained about. Each
    // pattern is compared with the flag, so a warning on a healthy link fails just as a missing
    // one on a bad link does.
    void aLinkThatReSendsMuchIsCalledUnreliable()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(bool, unreliable);
        QTemporaryDir ports;
        auto sim = SimProcess::start(ports.path(),
                                     QStringLiteral("k2"),
                                     QStringLiteral("lossy"),
                                     QStringList{QStringLiteral("--record-length"), QStringLiteral("120")} + simOptions,
                                     SimProcess::Log::Discarded);
        QVERIFY(sim);
        // The number of options tells the rows apart: "lossy-2" and "lossy-0".
        const QString folder = m_files.filePath(QStringLiteral("lossy-") + QString::number(simOptions.size()));
        QVERIFY(QDir().mkpath(folder));
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder}, ports.path());
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        QVERIFY(QFileInfo(read.out.trimmed()).isFile());
        // Multiline matching is needed because progress lines share standard error with the
        // warning, and ^ and $ have to mean the ends of one line.
        static const QRegularExpression said(
            QStringLiteral("^Tuvo-K2 .*: the link re-sent \\d+% of its requests: unreliable$"),
            QRegularExpression::MultilineOption);
        QVERIFY2(said.match(read.err).hasMatch() == unreliable, qPrintable(read.err));
        // The share is part of the progress while the read runs.
        static const QRegularExpression progressShare(
            QStringLiteral("^\\S.* \\d+% \\d+:\\d\\d spent.*, \\d+% re-sent$"), QRegularExpression::MultilineOption);
        QVERIFY2(progressShare.match(read.err).hasMatch() == unreliable, qPrintable(read.err));
    }

    // Shows that the time limit counts silence and not the whole reply. A limit on the whole would
    // run out after 500 / 2 = 250 bytes, 7 short of the end, and sending again would fail the same
    // way each time.
    void aReplyArrivingByteByByteIsWaitedFor()
    {
        // A Tuvo-K2 page reply is 257 bytes: at a byte each 2 ms it takes
        // longer than the 500 ms a reply may be silent.
        QTemporaryDir ports;
        auto sim = SimProcess::start(ports.path(),
                                     QStringLiteral("k2"),
                                     QStringLiteral("slow"),
                                     {QStringLiteral("--record-length"),
                                      QStringLiteral("60"),
                                      QStringLiteral("--chunk-size"),
                                      QStringLiteral("1")},
                                     SimProcess::Log::Discarded);
        QVERIFY(sim);
        const QString folder = m_files.filePath(QStringLiteral("slow"));
        QVERIFY(QDir().mkpath(folder));
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder}, ports.path());
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        QVERIFY(QFileInfo(read.out.trimmed()).isFile());
        // Standard error is a pipe here: the progress comes as whole lines.
        static const QRegularExpression progressLine(QStringLiteral("^\\S.* (\\d+)% \\d+:\\d\\d spent"),
                                                     QRegularExpression::MultilineOption);
        QList<int> percents;
        // Collects the percentage of each progress line in the order printed.
        for (auto it = progressLine.globalMatch(read.err); it.hasNext();)
            percents << it.next().captured(1).toInt();
        // Two lines at the least, and the last at 90 or more, show that progress is reported along
        // the way and close to the end.
        QVERIFY2(percents.size() >= 2, qPrintable(read.err));
        QVERIFY2(percents.last() >= 90, qPrintable(read.err));
        // A carriage return redraws a line on a terminal, but in a log or pipe it would run all
        // the states together.
        QVERIFY2(!read.err.contains(QLatin1Char('\r')), qPrintable(read.err));
    }

    // The serial holds a tab, a newline, a backslash and an escape character. Printed raw, the tab
    // would shift the columns, the newline would make a second gauge of the rest, and the escape
    // could start a terminal sequence.
    void toolsPrintsASerialWithControlCharactersOnOneLine()
    {
        QTemporaryDir ports;
        auto sim = SimProcess::start(ports.path(),
                                     QStringLiteral("k1"),
                                     QStringLiteral("hostile"),
                                     {QStringLiteral("--serial"), QStringLiteral("a\tb\nc\\d\x1b")},
                                     SimProcess::Log::Discarded);
        QVERIFY(sim);
        const CliResult tools = cli({QStringLiteral("tools")}, ports.path());
        QVERIFY2(tools.exitCode == 0, qPrintable(tools.err));
        const QStringList lines = tools.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        // The serial is the third column. The backslash is doubled so that a real tab, shown as
        // \t, differs from a backslash followed by a t. value() gives an empty string if the
        // column is missing, where at() would assert.
        QCOMPARE(lines.first().split(QLatin1Char('\t')).value(2), QStringLiteral("a\\tb\\nc\\\\d\\x1b"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");

        QTest::newRow("drivers with an argument") << QStringList{"drivers", "extra"} << "takes no argument: extra";
        QTest::newRow("doctor with an argument") << QStringList{"doctor", "now"} << "takes no argument: now";
        // No file any.kdt is made, and still code 2 is expected, so the options have to be judged
        // before the file is opened.
        QTest::newRow("unit outside tab") << QStringList{"export", "any.kdt", "--format", "las", "--unit", "Bar"}
                                          << "--unit is for the tab format only";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QTemporaryDir ports;
        const CliResult r = cli(arguments, ports.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
    }

    // Goes through one target three times: the first export creates it, the second must refuse and
    // leave it alone, and the third replaces it with --force.
    void anExportReplacesAFileOnlyWithForce()
    {
        QTemporaryDir ports;
        auto sim = SimProcess::start(ports.path(),
                                     QStringLiteral("k2"),
                                     QStringLiteral("k2"),
                                     {QStringLiteral("--record-length"), QStringLiteral("600")},
                                     SimProcess::Log::Discarded);
        QVERIFY(sim);
        const QString folder = m_files.filePath(QStringLiteral("export"));
        QVERIFY(QDir().mkpath(folder));
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder}, ports.path());
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        const QString data = read.out.trimmed();
        const QStringList exportArguments{
            QStringLiteral("export"), data, QStringLiteral("--format"), QStringLiteral("csv")};

        const CliResult first = cli(exportArguments, ports.path());
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        // Uses the path the command printed, so the test does not depend on how an export is
        // named.
        const QString target = first.out.trimmed();
        QFile file(target);
        // Opening for writing empties the export, and the five bytes put in its place stand for
        // work of the user's that must not vanish.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine\n");
        file.close();

        const CliResult again = cli(exportArguments, ports.path());
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(QStringLiteral("exists already")), qPrintable(again.err));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The exit code and message could be right and the file still emptied by then, so its
        // content is compared.
        QCOMPARE(file.readAll(), QByteArray("mine\n"));
        // Closed before the forced run and opened again by name after it, so what is read is the
        // file that has the name then, even if it was put there by a rename.
        file.close();

        const CliResult forced = cli(exportArguments + QStringList{QStringLiteral("--force")}, ports.path());
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Far more than the five bytes of "mine", so the export was written and the old content
        // did not stay.
        QVERIFY(file.readAll().size() > 1000);
    }
};

QTEST_GUILESS_MAIN(TestCliRefusals)
#include "tst_cli_refusals.moc"
