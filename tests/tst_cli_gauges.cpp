#include "gauges/ToolManager.h"
#include "model/IDevice.h"
#include "tests/CliProcess.h"
#include "tests/SimProcess.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

// vandrel-cli over the real plug-ins and simulated gauges, as an operator
// runs it: list, read, inspect, export, program.
class TestCliGauges : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ports;
    QTemporaryDir m_files;
    std::vector<std::unique_ptr<SimProcess>> m_sims;

    CliResult cli(const QStringList& arguments)
    {
        return runCli(arguments + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)},
                      m_ports.path());
    }

    SimProcess* plug(const QString& model, const QString& name, const QStringList& extra = {})
    {
        // The test blocks while the command runs: nothing would drain a log.
        auto sim = SimProcess::start(m_ports.path(), model, name, extra, SimProcess::Log::Discarded);
        if (!sim)
            return nullptr;
        m_sims.push_back(std::move(sim));
        return m_sims.back().get();
    }

    QString writeText(const QString& name, const QByteArray& text)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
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

    void cleanupTestCase() { m_sims.clear(); }

    void toolsListsBothGauges()
    {
        const CliResult r = cli({QStringLiteral("tools")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(r.out.contains(QStringLiteral("Tuvo-K1")) && r.out.contains(QStringLiteral("Tuvo-K2")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QDir(m_ports.path()).filePath(QStringLiteral("first"))));
        QVERIFY(r.out.contains(QStringLiteral("#00077")));
    }

    void readWritesFilesThatInfoAndExportOpen()
    {
        const QString folder = m_files.filePath(QStringLiteral("read"));
        QVERIFY(QDir().mkpath(folder));
        const CliResult read = cli({QStringLiteral("read"), QStringLiteral("--folder"), folder});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        const QStringList files = read.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(files.size(), 2);
        for (const QString& file : files) {
            QVERIFY(QFileInfo(file).isFile());
            // info reads the header and the small sections; --check opens
            // every page.
            const CliResult info = cli({QStringLiteral("info"), file});
            QVERIFY2(info.exitCode == 0, qPrintable(info.err));
            QVERIFY(info.out.contains(QStringLiteral("Pages: ")));
            QVERIFY(info.out.contains(QStringLiteral("Pressure [MPa]")));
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
            const QString written = exported.out.trimmed();
            QCOMPARE(QFileInfo(written).path(), outFolder);
            QVERIFY(QFileInfo(written).size() > 1000);
        }
        const CliResult badUnit = cli({QStringLiteral("export"),
                                       files.first(),
                                       QStringLiteral("--format"),
                                       QStringLiteral("tab"),
                                       QStringLiteral("--unit"),
                                       QStringLiteral("furlong")});
        QCOMPARE(badUnit.exitCode, 2);
    }

    // The name's time, read in the zone asked for, is an instant of the read
    // itself; and the wall-clock hour differs from UTC's for zones whose
    // offset is not a whole day.
    void readNamesFilesInTheChosenZone()
    {
        const QString port = QDir(m_ports.path()).filePath(QStringLiteral("first"));
        QString utcHour;
        for (const QString& zone :
             {QStringLiteral("UTC"), QStringLiteral("Asia/Kolkata"), QStringLiteral("America/New_York")}) {
            const QString folder = m_files.filePath(QStringLiteral("zone-") + QString(zone).replace('/', '-'));
            QVERIFY(QDir().mkpath(folder));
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
            QDateTime time = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
            QVERIFY2(time.isValid(), qPrintable(read.out));
            time.setTimeZone(QTimeZone(zone.toUtf8()));
            QVERIFY2(time.toSecsSinceEpoch() >= before && time.toSecsSinceEpoch() <= after,
                     qPrintable(QStringLiteral("%1 in %2 is not between %3 and %4")
                                    .arg(shown,
                                         zone,
                                         QDateTime::fromSecsSinceEpoch(before, Qt::UTC).toString(Qt::ISODate),
                                         QDateTime::fromSecsSinceEpoch(after, Qt::UTC).toString(Qt::ISODate))));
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
        const QString file = writeText(QStringLiteral("good.cyclo"), "30m off\n2h on 10 off\n1h on 5 on\n");
        const QString port = QDir(m_ports.path()).filePath(QStringLiteral("second"));
        const CliResult refused =
            cli({QStringLiteral("start"), QStringLiteral("--cyclogram"), file, QStringLiteral("--tool"), port});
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
        ToolManager::Options options;
        options.componentsDir = QStringLiteral(PLUGIN_DIR);
        options.listPorts = [port] { return QStringList{port}; };
        options.watchDevices = false;
        ToolManager tools(options);
        QSignalSpy found(&tools, &IToolManager::deviceFound);
        QVERIFY(found.wait(20000));
        IDevice* gauge = tools.get(found.first().first().toInt());
        QVERIFY(gauge);
        QCOMPARE(gauge->workState(), 1);
        const Cyclogramma program = gauge->cyclogramma();
        QCOMPARE(program.size(), 3);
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
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(QStringLiteral("Tool is WORK")), qPrintable(again.err));
    }
};

QTEST_GUILESS_MAIN(TestCliGauges)
#include "tst_cli_gauges.moc"
