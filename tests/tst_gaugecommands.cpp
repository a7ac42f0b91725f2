/*
 * Runs the command line through runCli and checks the exit code, the error text and that standard
 * output stays empty. Each data row holds the words after the shared options and a fragment
 * expected on standard error. run() adds the components folder and an empty ports folder, so a
 * command that gets as far as looking for a gauge finds none. Exit code 2 stands for refused
 * arguments, 1 for a command that could not do its work and 0 for the help.
 */
#include "tests/CliProcess.h"
#include "tests/PrivateDataHome.h"

#include <QTemporaryDir>
#include <QtTest>

// vandrel-cli's gauge commands where no gauge answers: the fake drivers
// take no port and the simulated-ports folder is empty.
class TestGaugeCommands : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // Nothing is written here; the rows that expect "no gauge found" rest on that.
    QTemporaryDir m_ports;
    // Serves twice: it holds the cyclogram files, and its path is the existing folder given to
    // --folder.
    QTemporaryDir m_work;

    CliResult run(const QStringList& command)
    {
        return runCli(QStringList{QStringLiteral("--components"), QStringLiteral(TEST_COMPONENTS_DIR)} + command,
                      m_ports.path(),
                      60000);
    }

    // A short write counts as a failure too. It aborts the run, because a missing or cut input
    // file would make a row fail for the wrong reason.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_work.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        QTest::newRow("read without folder") << QStringList{"read"} << "read needs --folder DIR";
        QTest::newRow("dump without folder") << QStringList{"dump", "--yes"} << "dump needs --folder DIR";
        QTest::newRow("erase without yes") << QStringList{"erase"} << "add --yes";
        QTest::newRow("start without cyclogram") << QStringList{"start", "--yes"} << "start needs --cyclogram FILE";
        QTest::newRow("start without yes") << QStringList{"start", "--cyclogram", "p.txt"} << "add --yes";
        QTest::newRow("wait not a number") << QStringList{"tools", "--wait", "soon"} << "--wait takes a whole number";
        // The -1 has to be taken as the value of --wait, not as an option of its own, for this
        // message to appear.
        QTest::newRow("negative wait") << QStringList{"tools", "--wait", "-1"} << "--wait takes a whole number";
        QTest::newRow("extra argument") << QStringList{"status", "now"} << "status takes no argument: now";
        QTest::newRow("tool without value") << QStringList{"status", "--tool"} << "--tool";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        const CliResult r = run(arguments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        const QString folder = m_work.path();
        const QString good = writeFile(QStringLiteral("good.txt"), "2h30m on 10 off\n");
        const QString bad = writeFile(QStringLiteral("bad.txt"), "# well\n1h on 10 off\n1x on 10 off\n");
        QTest::newRow("tools") << QStringList{"tools"} << "no gauge found";
        QTest::newRow("status") << QStringList{"status"} << "no gauge found";
        QTest::newRow("read") << QStringList{"read", "--folder", folder} << "no gauge found";
        QTest::newRow("erase") << QStringList{"erase", "--yes"} << "no gauge found";
        QTest::newRow("start") << QStringList{"start", "--cyclogram", good, "--yes"} << "no gauge found";
        QTest::newRow("named gauge") << QStringList{"dump", "--folder", folder, "--tool", "3"}
                                     << "no gauge found as \"3\"";
        // No gauge is connected in this row either, so getting "no such folder" shows that the
        // path is checked before gauges are looked for. The file and cyclogram rows below rely on
        // the same order.
        QTest::newRow("missing folder") << QStringList{"read", "--folder", folder + "/none"} << "no such folder";
        QTest::newRow("read into a file")
            << QStringList{"read", "--folder", good} << good + ": is a file, not a folder";
        QTest::newRow("dump into a file")
            << QStringList{"dump", "--folder", good} << good + ": is a file, not a folder";
        QTest::newRow("export into a file")
            << QStringList{"export", good, "--format", "csv", "--out", good} << good + ": is a file, not a folder";
        QTest::newRow("bad cyclogram") << QStringList{"start", "--cyclogram", bad, "--yes"}
                                       << bad + ": line 3: duration \"1x\"";
        QTest::newRow("missing cyclogram")
            << QStringList{"start", "--cyclogram", folder + "/none.txt", "--yes"} << "none.txt: no such file";
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        const CliResult r = run(arguments);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void helpNamesTheGaugeCommands()
    {
        const CliResult r = run({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        for (const char* command : {"tools", "status", "read", "dump", "erase", "start", "--tool", "--wait"})
            QVERIFY2(r.out.contains(QLatin1String(command)), command);
    }
};

QTEST_GUILESS_MAIN(TestGaugeCommands)
#include "tst_gaugecommands.moc"
