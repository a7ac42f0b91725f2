/*
 * Runs the command-line program through runCli and checks its exit code together with the text in
 * out and err. The codes expected here are 0 for success, 1 when no driver plug-in is found and 2
 * for a refused command line. The slots share no state and can run in any order.
 */
#include "tests/CliProcess.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCli : public QObject
{
    Q_OBJECT

private:
    static CliResult run(const QStringList& arguments) { return runCli(arguments); }

private slots:
    void driversListsEveryLoadedPlugin()
    {
        const CliResult r =
            run({QStringLiteral("drivers"), QStringLiteral("--components"), QStringLiteral(TEST_COMPONENTS_DIR)});
        QCOMPARE(r.exitCode, 0);
        // A line is the index, the driver's name and its short code, separated by tabs. Two
        // entries with the same name and code are both listed, not merged into one.
        QCOMPARE(r.out, QStringLiteral("0\tFakeDriver\tfkd\n1\tFakeDriver\tfkd\n"));
    }

    void driversWithoutPluginsFails()
    {
        QTemporaryDir empty;
        const CliResult r = run({QStringLiteral("drivers"), QStringLiteral("--components"), empty.path()});
        QCOMPARE(r.exitCode, 1);
        // The complaint belongs in err; a script reading out must not take it for a driver.
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains(QStringLiteral("no driver plug-in")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList() << "no command given";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "unknown command: frobnicate";
        QTest::newRow("unknown option") << QStringList{"drivers", "--bogus"} << "bogus";
        // The window and the zone are checked before any file is opened.
        const QStringList exportCsv{"export", "absent.kdt", "--format", "csv"};
        QTest::newRow("--every 0") << exportCsv + QStringList{"--every", "0"} << "above 0, not 0";
        QTest::newRow("--every negative") << exportCsv + QStringList{"--every", "-2"} << "above 0, not -2";
        // One second in the wrong order is enough to be refused.
        QTest::newRow("--from after --to")
            << exportCsv + QStringList{"--from", "2024-03-14T10:00:00Z", "--to", "2024-03-14T09:59:59Z"}
            << "is after the end time";
        QTest::newRow("--from no time") << exportCsv + QStringList{"--from", "noon"} << "not an ISO 8601 time: noon";
        QTest::newRow("unknown zone") << exportCsv + QStringList{"--time-zone", "Mars/Olympus"}
                                      << "unknown time zone: Mars/Olympus";
        QTest::newRow("unknown zone of info")
            << QStringList{"info", "absent.kdt", "--time-zone", "UTC+05:00"} << "unknown time zone: UTC+05:00";
        // The option exists, but for another command, so the message names that command instead of
        // calling the option unknown.
        QTest::newRow("--restart of a dump")
            << QStringList{"dump", "--folder", ".", "--restart"} << "--restart is an option of read only";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliResult r = run(arguments);
        QCOMPARE(r.exitCode, 2);
        // Only a fragment is looked for, so the wording around it may change; on failure the whole
        // of err is shown.
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void helpNamesTheCommands()
    {
        const CliResult r = run({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QStringLiteral("drivers")));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
