#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "tests/PrivateDataHome.h"
#include "ui/ArchivePanel.h"
#include "ui/ArchiveSettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

// The Archive dock over a small SQLite archive of three runs, and the
// Settings › Archive dialog.
class TestArchivePanel : public QObject
{
    Q_OBJECT

private:
    PrivateDataHome m_dataHome;
    QTemporaryDir m_dir;
    ArchiveLocation m_location;
    // The file of the first run, present and unchanged.
    QString m_present;

    static QDateTime local(int month, int day) { return QDateTime(QDate(2025, month, day), QTime(10, 0)); }

    bool addRun(const QString& path, const QByteArray& content, const QString& serial, const QString& well,
                const QDateTime& readAt)
    {
        return addRun(m_location, path, content, serial, well, readAt);
    }

    static bool addRun(const ArchiveLocation& location, const QString& path, const QByteArray& content,
                       const QString& serial, const QString& well, const QDateTime& readAt)
    {
        ArchiveRun run;
        run.path = path;
        run.sha256 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        run.bytes = content.size();
        run.model = QStringLiteral("Tuvo-K1");
        run.serial = serial;
        run.readAt = readAt;
        run.pages = 12;
        run.clockOffsetSeconds = -3;
        run.job.well = well;
        Archive archive(location);
        Archive::Added added = Archive::Added::New;
        return archive.open() && archive.add(&run, &added);
    }

    static bool searched(ArchivePanel& panel)
    {
        QSignalSpy done(&panel, &ArchivePanel::searched);
        panel.search();
        return done.count() == 1 || done.wait(20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_dir.isValid());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        QString error;
        m_location = ArchiveLocation::parse(m_dir.filePath(QStringLiteral("archive.sqlite")), &error);
        QVERIFY2(m_location.isValid(), qPrintable(error));
        m_present = m_dir.filePath(QStringLiteral("first.kdt"));
        QFile file(m_present);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("first run") == 9);
        file.close();
        QVERIFY(addRun(m_present, "first run", QStringLiteral("1701"), QStringLiteral("W-7"), local(3, 1)));
        QVERIFY(addRun(m_dir.filePath(QStringLiteral("second.kdt")),
                       "second run",
                       QStringLiteral("1701"),
                       QStringLiteral("W-9"),
                       local(5, 20)));
        QVERIFY(addRun(m_dir.filePath(QStringLiteral("third.kdt")),
                       "third run",
                       QStringLiteral("2042"),
                       QStringLiteral("W-9"),
                       local(7, 4)));
    }

    void searchFilters_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("well");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("files");

        QTest::newRow("everything") << ""
                                    << "" << QDate() << QDate() << QStringList{"first.kdt", "second.kdt", "third.kdt"};
        QTest::newRow("serial") << "1701"
                                << "" << QDate() << QDate() << QStringList{"first.kdt", "second.kdt"};
        QTest::newRow("well") << ""
                              << "W-9" << QDate() << QDate() << QStringList{"second.kdt", "third.kdt"};
        QTest::newRow("serial and well") << "1701"
                                         << "W-9" << QDate() << QDate() << QStringList{"second.kdt"};
        // Both days count whole.
        QTest::newRow("dates") << ""
                               << "" << QDate(2025, 3, 1) << QDate(2025, 5, 20)
                               << QStringList{"first.kdt", "second.kdt"};
        QTest::newRow("from only") << ""
                                   << "" << QDate(2025, 5, 21) << QDate() << QStringList{"third.kdt"};
        QTest::newRow("nothing matches") << "9999"
                                         << "" << QDate() << QDate() << QStringList();
    }

    void searchFilters()
    {
        QFETCH(QString, serial);
        QFETCH(QString, well);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, files);

        ArchivePanel panel;
        panel.setLocation(m_location);
        panel.findChild<QLineEdit*>(QStringLiteral("archiveSerial"))->setText(serial);
        panel.findChild<QLineEdit*>(QStringLiteral("archiveWell"))->setText(well);
        panel.findChild<QCheckBox*>(QStringLiteral("archiveFromOn"))->setChecked(from.isValid());
        panel.findChild<QCheckBox*>(QStringLiteral("archiveToOn"))->setChecked(to.isValid());
        if (from.isValid())
            panel.findChild<QDateEdit*>(QStringLiteral("archiveFrom"))->setDate(from);
        if (to.isValid())
            panel.findChild<QDateEdit*>(QStringLiteral("archiveTo"))->setDate(to);
        QVERIFY(searched(panel));

        QStringList shown;
        for (const ArchiveRun& run : panel.runs())
            shown << QFileInfo(run.path).fileName();
        QCOMPARE(shown, files);
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("archiveRuns"));
        QCOMPARE(table->rowCount(), files.size());
        if (!files.isEmpty()) {
            QCOMPARE(table->item(0, 2)->text(), panel.runs().first().serial);
            QCOMPARE(table->item(0, 4)->text(), QStringLiteral("12"));
            QCOMPARE(table->item(0, 5)->text(), QStringLiteral("-3"));
            QCOMPARE(table->item(0, 6)->text(), panel.runs().first().path);
        }
    }

    // A search asked for while another runs, after a change of location or
    // filter: the runs shown are those of the newest, never of the one before.
    void newestSearchIsShown_data()
    {
        QTest::addColumn<bool>("otherLocation");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("location changed") << true << "" << QStringList{"elsewhere.kdt"};
        QTest::newRow("filter changed") << false << "2042" << QStringList{"third.kdt"};
    }
    void newestSearchIsShown()
    {
        QFETCH(bool, otherLocation);
        QFETCH(QString, serial);
        QFETCH(QStringList, files);
        QString error;
        const ArchiveLocation elsewhere =
            ArchiveLocation::parse(m_dir.filePath(QStringLiteral("elsewhere.sqlite")), &error);
        QVERIFY(addRun(elsewhere,
                       m_dir.filePath(QStringLiteral("elsewhere.kdt")),
                       "elsewhere",
                       QStringLiteral("5005"),
                       QStringLiteral("E-1"),
                       local(8, 1)));
        ArchivePanel panel;
        panel.setLocation(m_location);
        // The only worker thread held: the first search waits until the
        // second has been asked for.
        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore gate;
        pool->start([&gate] { gate.acquire(); });
        panel.search();
        if (otherLocation)
            panel.setLocation(elsewhere);
        panel.findChild<QLineEdit*>(QStringLiteral("archiveSerial"))->setText(serial);
        QSignalSpy done(&panel, &ArchivePanel::searched);
        panel.search();
        gate.release();
        const bool ended = done.wait(20000);
        pool->setMaxThreadCount(threads);
        QVERIFY(ended);
        QStringList shown;
        for (const ArchiveRun& run : panel.runs())
            shown << QFileInfo(run.path).fileName();
        QCOMPARE(shown, files);
        QCOMPARE(done.count(), 1);
    }

    void openRunByButtonOrDoubleClick()
    {
        ArchivePanel panel;
        panel.setLocation(m_location);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(searched(panel));
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("archiveRuns"));
        auto* open = panel.findChild<QPushButton*>(QStringLiteral("archiveOpen"));
        QVERIFY(!open->isEnabled());
        QSignalSpy opened(&panel, &ArchivePanel::openRequested);

        table->selectRow(1);
        QVERIFY(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().first().toString(), m_dir.filePath(QStringLiteral("second.kdt")));

        const QRect cell = table->visualItemRect(table->item(2, 0));
        // A double click begins with the press of its first click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().first().toString(), m_dir.filePath(QStringLiteral("third.kdt")));
    }

    void verifyNamesTheMissingFiles()
    {
        ArchivePanel panel;
        panel.setLocation(m_location);
        QVERIFY(searched(panel));
        QSignalSpy done(&panel, &ArchivePanel::verified);
        panel.verify();
        QVERIFY(done.wait(20000));
        const QString status = panel.statusText();
        QVERIFY2(status.contains(QStringLiteral("3 file(s) checked, 2 missing or changed")), qPrintable(status));
        QVERIFY2(status.contains(m_dir.filePath(QStringLiteral("second.kdt"))), qPrintable(status));
        QVERIFY2(status.contains(m_dir.filePath(QStringLiteral("third.kdt"))), qPrintable(status));
        QVERIFY2(!status.contains(m_present), qPrintable(status));
        auto* table = panel.findChild<QTableWidget*>(QStringLiteral("archiveRuns"));
        QCOMPARE(table->item(1, 0)->foreground().color(), QColor(Qt::darkRed));
        QVERIFY(table->item(0, 0)->foreground().color() != QColor(Qt::darkRed));
    }

    void unreachableOrOffArchiveSaysSo()
    {
        ArchivePanel panel;
        panel.setLocation(ArchiveLocation());
        QVERIFY(panel.statusText().contains(QStringLiteral("Archiving is off")));
        QVERIFY(!panel.findChild<QPushButton*>(QStringLiteral("archiveSearch"))->isEnabled());

        QString error;
        // Beneath a file: no folder can be made there.
        panel.setLocation(ArchiveLocation::parse(m_present + QStringLiteral("/a.sqlite"), &error));
        QVERIFY(searched(panel));
        QVERIFY2(panel.statusText().startsWith(QStringLiteral("The archive could not be searched: ")),
                 qPrintable(panel.statusText()));
        QVERIFY(panel.runs().isEmpty());
    }

    void settingsRoundTrip_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("months");
        QTest::addColumn<bool>("kept");

        QTest::newRow("file") << m_dir.filePath(QStringLiteral("team.sqlite")) << true << 6 << true;
        QTest::newRow("sqlite: prefix, off") << "sqlite:/tmp/x.sqlite" << false << 24 << true;
        QTest::newRow("PostgreSQL") << "postgresql://field@db.example.com/vandrel?sslmode=require" << true << 12
                                    << true;
        QTest::newRow("standard") << "" << true << 12 << true;
        QTest::newRow("password in the URI")
            << "postgresql://field:secret@db.example.com/vandrel" << true << 12 << false;
        QTest::newRow("not a location") << "mysql://db/vandrel" << true << 12 << false;
    }

    void settingsRoundTrip()
    {
        QFETCH(QString, location);
        QFETCH(bool, enabled);
        QFETCH(int, months);
        QFETCH(bool, kept);

        ArchiveSettings before;
        before.location = QStringLiteral("/before.sqlite");
        before.save();
        ArchiveSettingsDialog dialog(ArchiveSettings::load());
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("archiveLocation"))->text(), before.location);
        dialog.findChild<QLineEdit*>(QStringLiteral("archiveLocation"))->setText(location);
        dialog.findChild<QCheckBox*>(QStringLiteral("archiveEnabled"))->setChecked(enabled);
        dialog.findChild<QSpinBox*>(QStringLiteral("calibrationMonths"))->setValue(months);
        dialog.accept();

        const ArchiveSettings after = ArchiveSettings::load();
        QCOMPARE(dialog.result() == QDialog::Accepted, kept);
        if (kept) {
            QCOMPARE(after.location, location);
            QCOMPARE(after.enabled, enabled);
            QCOMPARE(after.calibrationMonths, months);
            QString error;
            QCOMPARE(after.chosen(&error).isValid(), enabled);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else {
            QCOMPARE(after.location, before.location);
            QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("archiveProblem"))->text().isEmpty());
            QVERIFY(
                !QSettings().value(QStringLiteral("archive/location")).toString().contains(QStringLiteral("secret")));
        }
    }
};

QTEST_MAIN(TestArchivePanel)
#include "tst_archivepanel.moc"
