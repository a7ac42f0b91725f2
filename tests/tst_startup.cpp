/*
 * Checks what the program sets up at start: its settings identity, the interface language, the
 * remembered folder, the log folder and file, and a context with no managers yet. Qt Test calls
 * initTestCase first, and the slots after it that use the default QSettings() or a standard path
 * rely on the identity and test mode set there. The settings store and the log folder outlive a
 * run, so those tests remove the key or marker file they use.
 */
#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "program/Language.h"
#include "program/LogFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        AppSettings::applyIdentity();
    }

    void identityIsCorvaneAndExecutableName()
    {
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Corvane"));
        // The default QSettings() is named by this pair, so what the tests store stays under the
        // test program's own name.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tst_startup"));
    }

    void startupLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("handChanged");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored") << "de_DE" << QVariant() << QVariant() << "de";
        QTest::newRow("stored but not chosen by hand") << "de_DE" << QVariant(false) << QVariant("ru") << "de";
        QTest::newRow("chosen by hand") << "de_DE" << QVariant(true) << QVariant("ru") << "ru";
        // The flag alone gives "en", not a code from the fr_FR locale; in the second row the flag
        // is false and the stored "ru" loses to the locale's "de".
        QTest::newRow("chosen by hand, no code") << "fr_FR" << QVariant(true) << QVariant() << "en";
    }

    void startupLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QVariant, handChanged);
        QFETCH(QVariant, stored);
        QTemporaryDir dir;
        // Declared after dir, so it is destroyed first and writes its file before the directory
        // goes.
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        // An invalid QVariant stands for a key that is not there; storing it would create the key.
        if (handChanged.isValid())
            settings.setValue(QString::fromLatin1(AppSettings::KeyLanguageHandChanged), handChanged);
        if (stored.isValid())
            settings.setValue(QString::fromLatin1(AppSettings::KeyLanguage), stored);
        QTEST(AppSettings::startupLanguage(locale, settings), "expected");
    }

    void lastFolderDefaultsToDocuments()
    {
        // A value left by a run that failed before the last line would hide the default.
        QSettings().remove(QString::fromLatin1(AppSettings::KeyLastFolder));
        QCOMPARE(AppSettings::lastFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        AppSettings::setLastFolder(QStringLiteral("/data/wells"));
        QCOMPARE(AppSettings::lastFolder(), QStringLiteral("/data/wells"));
        QSettings().remove(QString::fromLatin1(AppSettings::KeyLastFolder));
    }

    void logFolderIsCreatedOnceAndLeftAlone()
    {
        const QString folder = AppSettings::ensureLogFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(folder.endsWith(QStringLiteral("/VandrelLogs")));
        // The file would vanish if the second call cleared or remade the folder.
        QFile marker(QDir(folder).filePath(QStringLiteral("keep.txt")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QCOMPARE(AppSettings::ensureLogFolder(), folder);
        QVERIFY(marker.exists());
        marker.remove();
    }

    void logFileAppendsLinesAndDropsOldDays()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString old = QStringLiteral("vandrel-%1.log")
                                .arg(QDate::currentDate().addDays(-31).toString(QStringLiteral("yyyy-MM-dd")));
        const QString recent = QStringLiteral("vandrel-%1.log")
                                   .arg(QDate::currentDate().addDays(-29).toString(QStringLiteral("yyyy-MM-dd")));
        // All three files are made now, so only the date in a name can tell 31 days from 29, and
        // notes.log has none.
        for (const QString& name : {old, recent, QStringLiteral("notes.log")}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(LogFile::install(dir.path()));
        qInfo() << "first line";
        qInfo() << "second line";
        const QString name = LogFile::fileName();
        LogFile::uninstall();

        QVERIFY(!folder.exists(old));
        QVERIFY(folder.exists(recent));
        QVERIFY(folder.exists(QStringLiteral("notes.log")));
        QFile log(name);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // Two lines that both end in a line break split into three parts, the last one empty.
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines.at(0).contains("first line"));
        QVERIFY(lines.at(1).contains("second line"));

        // A second start appends to the day's file.
        QVERIFY(LogFile::install(dir.path()));
        qInfo() << "third line";
        LogFile::uninstall();
        log.seek(0);
        // Matching across the breaks also shows that nothing is written before the texts of the
        // second and third lines.
        QVERIFY(log.readAll().contains("first line\nsecond line\nthird line\n"));
    }

    void logFileThatCannotOpenStillLogs()
    {
        QVERIFY(!LogFile::install(QStringLiteral("/proc/no-such-folder")));
        QVERIFY(LogFile::fileName().isEmpty());
        LogFile::uninstall();
    }

    void languageListsEnglishAndHasNoFileForUnknownCodes()
    {
        Language language;
        QCOMPARE(language.languages().value(0), QStringLiteral("en"));
        QVERIFY(Language::fileFor(QStringLiteral("en")).isEmpty());
        QVERIFY(Language::fileFor(QStringLiteral("xx")).isEmpty());
        // An unknown code leaves the texts as they are.
        language.setLanguage(QStringLiteral("xx"));
        QCOMPARE(QCoreApplication::translate("QObject", "No data"), QStringLiteral("No data"));
    }

    void contextStartsEmpty()
    {
        QCOMPARE(appContext.toolManager(), nullptr);
        QCOMPARE(appContext.jobManager(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
