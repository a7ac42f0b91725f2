/*
 * Drives the data pack dialog as an operator would: fills the job form, picks logs and a folder,
 * starts the pack and reads the outcome shown. The packs are made from two CSV logs that
 * initTestCase writes once. A wrong form is refused before any work starts, while a bad folder is
 * reported through packFinished at the end of a run. Settings are kept in the temporary folder and
 * cleared before each test, so what a dialog remembers is tested only within one test.
 */
#include "report/JobHeader.h"
#include "report/JobSettings.h"
#include "tests/LineSourceWell.h"
#include "ui/DataPackDialog.h"
#include "ui/LasDialog.h"
#include "ui/UserDialogs.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// 2026-12-01T00:00:00Z.
constexpr double Start = 1796083200.0;

// Answers the dialog's file questions in place of the operator.
class ChosenFiles : public UserDialogs
{
public:
    // The answer to the next file question, whatever the dialog asks for. A test sets it before it
    // calls loadJob or saveJob.
    QString open;
    QString save;
    QString chooseFile(QWidget*, const QString&, const QString&, const QString&) override { return open; }
    QString chooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return save; }
};

} // namespace

// File > Data pack...: the job form and its settings, job files, and a pack
// made off the window's thread; the LAS wizard starting from the job.
class TestDataPackDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Tests change the answers after a dialog has been made, and the dialog has to see the change.
    // It also has to outlive the dialogs, which are local to each test.
    ChosenFiles m_files;
    QString m_first;
    QString m_second;

    // Gives an empty folder even if an earlier row used the same name; wrongFormIsRefused relies
    // on that when it checks that nothing was written.
    QString folder(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

    // Makes a dialog offering both logs. UTC keeps the dates independent of the machine's time
    // zone.
    std::unique_ptr<DataPackDialog> dialog()
    {
        auto made =
            std::make_unique<DataPackDialog>(QVector<DataPackDialog::Log>{{m_first, QStringLiteral("first gauge")},
                                                                          {m_second, QStringLiteral("second")}},
                                             TimeZoneChoice::utc(),
                                             m_files);
        made->show();
        return made;
    }

    // Finds a form field by its object name. The name has to exist, as findChild gives null
    // otherwise and the tests use the result directly.
    static QLineEdit* field(DataPackDialog& dialog, const char* name)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("job_") + QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Comes before the first QSettings object is made, so that init() clears a file in the
        // temporary folder and not the user's own settings.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        m_first = m_dir.filePath(QStringLiteral("first.csv"));
        m_second = m_dir.filePath(QStringLiteral("second.csv"));
        QVERIFY(LineSourceWell().writeCsv(m_first, Start, 300, 48.0));
        LineSourceWell other;
        // Makes the second log differ from the first, which is otherwise written with the same
        // arguments.
        other.initialPsi = 5003.0;
        QVERIFY(other.writeCsv(m_second, Start, 300, 48.0));
    }

    void init() { QSettings().clear(); }

    // Each field of the job form is named beside it.
    void everyJobFieldIsLabelled()
    {
        auto window = dialog();
        const QList<QLineEdit*> fields = window->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^job_")));
        // Without this the loop below would pass even if no field were found.
        QVERIFY(!fields.isEmpty());
        const QList<QFormLayout*> forms = window->findChildren<QFormLayout*>();
        for (QLineEdit* edit : fields) {
            QLabel* label = nullptr;
            // A form returns null for a field it does not hold, so each one is asked and the first
            // label found is kept.
            for (QFormLayout* form : forms)
                label = label ? label : qobject_cast<QLabel*>(form->labelForField(edit));
            QVERIFY2(label, qPrintable(edit->objectName()));
            QVERIFY2(!label->text().isEmpty(), qPrintable(edit->objectName()));
        }
    }

    void makesThePackOffTheWindowThread()
    {
        const QString out = folder(QStringLiteral("out"));
        auto window = dialog();
        field(*window, "well")->setText(QStringLiteral("Well 12"));
        field(*window, "company")->setText(QStringLiteral("Corvane Oil"));
        field(*window, "jobStart")->setText(QStringLiteral("2026-12-01"));
        field(*window, "shutIn")->setText(QStringLiteral("24h"));
        field(*window, "productionHours")->setText(QStringLiteral("24"));
        window->setFolder(out);
        // Only the checked logs go in.
        auto* logs = window->findChild<QListWidget*>(QStringLiteral("packLogs"));
        logs->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(window->checkedFiles(), QStringList{m_first});

        // Set up before the click, so that the signal cannot be missed.
        QSignalSpy finished(window.get(), &DataPackDialog::packFinished);
        window->findChild<QPushButton*>(QStringLiteral("makePack"))->click();
        // Still running once click() has returned, which shows that the work is not done inside
        // the click. The button stays disabled so that a second run cannot start meanwhile.
        QVERIFY(window->isRunning());
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("makePack"))->isEnabled());
        QVERIFY(finished.wait(120000));
        QVERIFY(!window->isRunning());
        // The file name is made of the well and the job's start date.
        const QString zip = QDir(out).filePath(QStringLiteral("Well 12 2026-12-01.zip"));
        QCOMPARE(finished.first().at(0).toString(), zip);
        QVERIFY(QFileInfo::exists(zip));
        QVERIFY2(window->outcome().contains(QDir::toNativeSeparators(zip)), qPrintable(window->outcome()));

        // The header is kept: a new dialog, and the LAS wizard, start from it.
        const JobHeader kept = JobSettings::load();
        QCOMPARE(kept.well, QStringLiteral("Well 12"));
        QCOMPARE(kept.analysis.productionHours, 24.0);
        auto again = dialog();
        QCOMPARE(field(*again, "company")->text(), QStringLiteral("Corvane Oil"));
        QCOMPARE(again->folder(), out);
        LasDialog las;
        const int wellRow = 1;
        QCOMPARE(las.table()->item(wellRow, 0)->text(), QStringLiteral("WELL"));
        QCOMPARE(las.valueField(wellRow)->text(), QStringLiteral("Well 12"));
        QCOMPARE(las.valueField(0)->text(), QStringLiteral("Corvane Oil"));
    }

    // The last column is text the outcome has to contain: the rejected input itself, or the name
    // of the field that is missing or wrong. In the third row 5 is a valid number, and what is
    // wrong is the lack of a shut-in.
    void wrongFormIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("date") << QStringLiteral("jobStart") << QStringLiteral("1.12.2026")
                              << QStringLiteral("1.12.2026");
        QTest::newRow("hours") << QStringLiteral("productionHours") << QStringLiteral("a day")
                               << QStringLiteral("a day");
        QTest::newRow("hours without a shut-in")
            << QStringLiteral("productionHours") << QStringLiteral("5") << QStringLiteral("shut-in");
        QTest::newRow("shut-in no time") << QStringLiteral("shutIn") << QStringLiteral("noon")
                                         << QStringLiteral("analysis.shutIn");
    }

    void wrongFormIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        const QString out = folder(QStringLiteral("refused"));
        auto window = dialog();
        window->setFolder(out);
        field(*window, name.toLatin1().constData())->setText(value);
        // Fills in the hours as well, so that the unreadable shut-in is the only thing wrong with
        // the form.
        if (name == QLatin1String("shutIn"))
            field(*window, "productionHours")->setText(QStringLiteral("3"));
        window->makePack();
        // Checked without waiting: the form has to be refused within makePack itself, before a run
        // begins.
        QVERIFY(!window->isRunning());
        QVERIFY2(window->outcome().contains(reason), qPrintable(window->outcome()));
        // Hidden entries are listed too, so a leftover temporary file would also be noticed.
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void jobFiles()
    {
        auto window = dialog();
        field(*window, "well")->setText(QStringLiteral("Well 7"));
        field(*window, "field")->setText(QStringLiteral("South"));
        m_files.save = m_dir.filePath(QStringLiteral("saved job.json"));
        window->saveJob();
        JobHeader saved;
        QString error;
        QVERIFY2(JobHeader::read(m_files.save, &saved, &error), qPrintable(error));
        QCOMPARE(saved.well, QStringLiteral("Well 7"));
        QCOMPARE(saved.field, QStringLiteral("South"));

        auto other = dialog();
        m_files.open = m_files.save;
        other->loadJob();
        QCOMPARE(field(*other, "well")->text(), QStringLiteral("Well 7"));

        // A job file of a wrong type changes nothing and says why.
        const QString wrong = m_dir.filePath(QStringLiteral("wrong job.json"));
        QFile file(wrong);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An array where a string belongs. The JSON itself is valid, so the type has to be
        // checked, and the message has to name the key.
        file.write(R"({"well": ["Well 8"]})");
        file.close();
        m_files.open = wrong;
        other->loadJob();
        QCOMPARE(field(*other, "well")->text(), QStringLiteral("Well 7"));
        QVERIFY2(other->outcome().contains(QStringLiteral("\"well\"")), qPrintable(other->outcome()));
    }

    // The folder is not checked up front: the run starts and ends with packFinished carrying an
    // empty path. That is how a listener tells failure from success; the reason stands in the
    // outcome.
    void failureIsShown()
    {
        auto window = dialog();
        window->setFolder(m_dir.filePath(QStringLiteral("no such folder")));
        QSignalSpy finished(window.get(), &DataPackDialog::packFinished);
        window->makePack();
        QVERIFY(finished.wait(120000));
        QCOMPARE(finished.first().at(0).toString(), QString());
        QVERIFY2(window->outcome().contains(QStringLiteral("No data pack written")), qPrintable(window->outcome()));
        QVERIFY2(window->outcome().contains(QStringLiteral("no such folder")), qPrintable(window->outcome()));
    }
};

QTEST_MAIN(TestDataPackDialog)
#include "tst_datapackdialog.moc"
