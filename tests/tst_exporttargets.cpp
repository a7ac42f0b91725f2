/*
 * Checks the export's naming rule and its treatment of whatever already stands at the target, in
 * two data-driven tests. The naming test only compares the paths ExportTarget::path returns. The
 * other gets a fresh temporary directory for each row, lets placeAtTarget prepare job.csv, writes
 * a three-sample log there through ExportFormat::write, and then inspects both the error text and
 * the disk. Qt runs a slot once for each row its _data twin adds, and an empty reason column means
 * that the write must succeed.
 */
#include "export/ExportFormat.h"
#include "export/ExportTarget.h"
#include "model/DataLog.h"
#include "model/LogChannel.h"
#include "tests/ExportTargets.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Where an export goes and what it refuses to write over: names keep the
// whole source name up to its last suffix, an existing file is replaced only
// when asked, and what is not a regular file is never written through.
class TestExportTargets : public QObject
{
    Q_OBJECT

private:
    // The pressures are 12.5, 13.5 and 14.5, ten seconds apart; the success check further down
    // looks for the text 12.5 in the file.
    static QSharedPointer<DataLog> smallLog()
    {
        auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        auto* pressure = new LogChannel(QStringLiteral("Pressure"), QStringLiteral("MPa"));
        pressure->precision = 3;
        pressure->visible = true;
        for (int i = 0; i < 3; ++i) {
            time->append(1700000000 + 10 * i);
            pressure->append(12.5 + i);
        }
        log->addChannel(0, time);
        log->addChannel(1, pressure);
        return log;
    }

    // A file that can't be opened reads as empty, so a missing one fails a comparison with
    // "kept\n" instead of passing unnoticed.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void namesKeepEverythingUpToTheLastSuffix_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << "job.kdt"
                               << "job.csv";
        QTest::newRow("dots in the name") << "run.1.kdt"
                                          << "run.1.csv";
        QTest::newRow("second run") << "run.2.kdt"
                                    << "run.2.csv";
        QTest::newRow("hidden") << ".hidden.kdt"
                                << ".hidden.csv";
        // The leading dot starts the name, not a suffix. Cutting at it would leave just ".csv".
        QTest::newRow("hidden, no suffix") << ".hidden"
                                           << ".hidden.csv";
        QTest::newRow("no suffix") << "job"
                                   << "job.csv";
        // Only a dot in the last path component counts; a cut at the folder's dot would give
        // "a.csv".
        QTest::newRow("dotted folder") << "a.b/job"
                                       << "a.b/job.csv";
    }

    void namesKeepEverythingUpToTheLastSuffix()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(ExportTarget::path(QStringLiteral("/data/") + source, QStringLiteral("csv")),
                 QStringLiteral("/data/") + expected);
        // Into a chosen folder, the same name.
        QCOMPARE(ExportTarget::path(QStringLiteral("/data/") + source, QStringLiteral("csv"), QStringLiteral("/out")),
                 QStringLiteral("/out/") + QFileInfo(expected).fileName());
    }

    void whatIsAtTheTargetDecides_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("reason");

        QTest::newRow("nothing") << "none" << false << QString();
        QTest::newRow("a file, no replace") << "file" << false << "exists already";
        QTest::newRow("a file, replace") << "file" << true << QString();
        // This row and those below set replace, to show that it covers regular files alone.
        QTest::newRow("a link") << "link" << true << "is not a regular file";
        QTest::newRow("a dangling link") << "dangling" << true << "is not a regular file";
        QTest::newRow("a FIFO") << "fifo" << true << "is not a regular file";
        QTest::newRow("a folder") << "folder" << true << "is not a regular file";
    }

    void whatIsAtTheTargetDecides()
    {
        QFETCH(QString, target);
        QFETCH(bool, replace);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        const QString path = dir.filePath(QStringLiteral("job.csv"));
        QVERIFY(placeAtTarget(target, path, victim));

        ExportOptions options;
        options.replace = replace;
        QString written;
        QString error;
        // No folder is set in the options, so job.kdt has to be exported beside itself, which
        // makes job.csv the prepared target.
        const bool ok = ExportFormat::write(
            *smallLog(), dir.filePath(QStringLiteral("job.kdt")), ExportFormat::Csv, options, &written, &error);
        QCOMPARE(ok, reason.isEmpty());
        // Compared before the branch, so it holds for refused and successful writes alike.
        QCOMPARE(contents(victim), QByteArray("kept\n"));
        if (ok) {
            QCOMPARE(written, path);
            // isFile() follows a link to its target, so isSymLink() is needed to tell a real file
            // from a link to one.
            QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
            QVERIFY(contents(path).contains("12.5"));
            return;
        }
        QCOMPARE(error, path + QStringLiteral(": ") + reason);
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), target == QLatin1String("link") || target == QLatin1String("dangling"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
        // Only the regular file is read back: opening a FIFO for reading could block with no
        // writer at the other end.
        if (target == QLatin1String("file"))
            QCOMPARE(contents(path), QByteArray("kept\n"));
        if (target == QLatin1String("fifo") || target == QLatin1String("folder"))
            QVERIFY(!after.isFile());
    }
};

QTEST_MAIN(TestExportTargets)
#include "tst_exporttargets.moc"
