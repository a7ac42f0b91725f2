/*
 * Drives the window's gauge commands without hardware: FakeTools supplies the gauges,
 * RecordingJobs notes the jobs asked for in requests, and ScriptedDialogs notes what the operator
 * would be shown and gives prepared answers. A job ends when the test passes a report to
 * m_jobs->finish(), so the window can be examined while one is still running. init() puts fresh
 * fakes into appContext before each test or data row, and cleanup() takes them out. Gauges are
 * added before the window is made and selected after it.
 */
#include "jobs/GaugeLines.h"
#include "model/InterfaceText.h"
#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "tests/PrivateDataHome.h"
#include "tests/WindowFixtures.h"
#include "ui/JobLogPanel.h"
#include "ui/ProgressForm.h"
#include "ui/TuvoApp.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// A gauge whose driver says what its memory holds.
class HoldingGauge : public FakeGauge, public FakeReadControls
{
    Q_OBJECT
    Q_INTERFACES(IDeviceExtension)
public:
    // Neutral answers that fill the read interface: no error, no damage, nothing cancelled. The
    // tests steer this gauge through the pages and seconds set in addGauges().
    QString lastError() const override { return QString(); }
    bool lastCopyCancelled() const override { return false; }
    qint64 memoryFileBytes() const override { return 0; }
    QString lastDamage() const override { return QString(); }
    // Accepts whatever zone it is given and ignores it, so true does not mean that the name was
    // checked.
    bool setFileNameTimeZone(const QByteArray&) override { return true; }
    double resentShare() const override { return 0.0; }
};

// The main window's jobs on gauges, over gauges and a job manager held in
// memory: what it asks before it erases, that nothing is erased by
// accident, one job at a time, and cancelling a copy from the progress window.
class TestWindowJobs : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // Shared by the whole run for settings and output folders, so files left by one test are still
    // there for the next; only the settings are cleared in between.
    QTemporaryDir m_dir;
    std::unique_ptr<FakeTools> m_tools;
    std::unique_ptr<RecordingJobs> m_jobs;
    // Filled in by shownWindow() through makeWindow(), so it is null until a test has made its
    // window.
    ScriptedDialogs* m_dialogs = nullptr;

    std::unique_ptr<TuvoApp> makeWindow() { return shownWindow(m_dialogs); }

    // Looks the action up by its Qt object name, not its visible text; a name that no child
    // carries gives nullptr.
    static QAction* action(TuvoApp& window, const QString& name) { return window.findChild<QAction*>(name); }

    // Gauges 3 and 5, each with a one-hour program; 3 holds 124 pages of
    // 2 h 5 min, 5 cannot say what it holds.
    void addGauges()
    {
        auto holding = QSharedPointer<HoldingGauge>::create();
        holding->info.name = QStringLiteral("Tuvo-K1");
        // Serial and id are both 3, so "Tuvo-K1 3" in the expected texts names this gauge; the
        // other one is matched as "Tuvo-K1 5".
        holding->info.serial = QStringLiteral("3");
        holding->port = QStringLiteral("/dev/ttyFAKE3");
        holding->pages = 124;
        // 7500 s are 2 * 3600 + 5 * 60, which the tests expect to read as "2 h 5 min".
        holding->seconds = 7500;
        // plug() takes a ready-made gauge, while add() builds a plain one that lacks the read
        // controls. That lack is what makes gauge 5 unable to tell its contents.
        const QList<FakeGauge*> gauges{m_tools->plug(3, holding), m_tools->add(5, QStringLiteral("Tuvo-K1"), 5)};
        for (FakeGauge* gauge : gauges) {
            CycloStep step;
            // Seconds, so 3600 is the hour. One step with a duration is enough for a program that
            // may be started; refusedProgramAsksNothing() replaces it.
            step.interval.setValue(3600);
            gauge->program.append(step);
        }
    }

    static const QStringList& gaugeCommands()
    {
        static const QStringList names{QStringLiteral("actionRead"),
                                       QStringLiteral("actionStart"),
                                       QStringLiteral("actionClear_memory"),
                                       QStringLiteral("actionRead_memory_dump"),
                                       QStringLiteral("actionRefresh")};
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_dir.isValid());
        // Must run before the first init(), whose QSettings().clear() would otherwise empty the
        // settings of whoever runs the tests.
        keepSettingsIn(m_dir);
    }

    void init()
    {
        // Keeps one test's settings from reaching the next, such as the archive location of
        // startConfirmationNamesAWrongArchive() or a remembered folder.
        QSettings().clear();
        m_tools = std::make_unique<FakeTools>();
        m_jobs = std::make_unique<RecordingJobs>();
        appContext.setToolManager(m_tools.get());
        appContext.setJobManager(m_jobs.get());
    }

    void cleanup()
    {
        // The window is a local of the test and already gone here. appContext is cleared before
        // the fakes are destroyed so that it does not keep dangling pointers.
        appContext.setToolManager(nullptr);
        appContext.setJobManager(nullptr);
        m_jobs.reset();
        m_tools.reset();
    }

    // The operator's dialogs themselves, as Qt shows them: Enter and Esc
    // answer No.
    void keysOnTheConfirmationEraseNothing_data()
    {
        QTest::addColumn<QString>("command");
        // QFETCH wants exactly the type of the column, hence the int() around each key in the rows
        // below.
        QTest::addColumn<int>("key");
        QTest::newRow("erase, Enter") << "actionClear_memory" << int(Qt::Key_Return);
        QTest::newRow("erase, keypad Enter") << "actionClear_memory" << int(Qt::Key_Enter);
        QTest::newRow("erase, Esc") << "actionClear_memory" << int(Qt::Key_Escape);
        QTest::newRow("start, Enter") << "actionStart" << int(Qt::Key_Return);
        QTest::newRow("start, Esc") << "actionStart" << int(Qt::Key_Escape);
    }

    void keysOnTheConfirmationEraseNothing()
    {
        QFETCH(QString, command);
        QFETCH(int, key);
        addGauges();
        // This state makes gauge 5 show as "recording" in the question, which is checked below.
        m_tools->gauges.value(5)->state = 1;
        auto window = makeWindow();
        // Replaces the scripted dialogs, so m_dialogs is not to be used in the rest of this test.
        window->setDialogs(std::make_unique<UserDialogs>());
        selectGauges(*window, {3, 5});

        QString shown;
        QString defaultButton;
        QTimer press;
        // A modal box runs its own event loop and keeps the caller waiting, so the key has to come
        // from a timer that fires inside that loop. The timer repeats because the box may not be
        // up at the first tick.
        connect(&press, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the key is sent, so that no further tick can press it twice. The
            // texts are read before the key as well, since the box may be gone afterwards.
            press.stop();
            shown = box->text();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key(key));
        });
        press.start(10);
        // Created before the trigger, as the answer may come while trigger() is still running.
        QSignalSpy answered(window.get(), &TuvoApp::startAnswered);
        action(*window, command)->trigger();
        // The start asks its question later than the erase does. The count is looked at first
        // because wait() misses a signal that came before it was called.
        if (command == QLatin1String("actionStart"))
            QVERIFY(answered.count() == 1 || answered.wait(20000));
        // Also ends the polling when no box appeared, so that no key reaches a later one.
        press.stop();

        QVERIFY2(m_jobs->requests.isEmpty(), "the gauges were erased");
        QVERIFY(shown.startsWith(InterfaceText::AllDataWillBeDeleted));
        QVERIFY2(shown.contains(QStringLiteral("Tuvo-K1 3: 124 page(s), 2 h 5 min of data")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Tuvo-K1 5: recording")), qPrintable(shown));
        // The ampersand marks the keyboard shortcut in a button text and may or may not be
        // present, so "&No" and "No" both pass.
        QCOMPARE(defaultButton.remove(QLatin1Char('&')), QStringLiteral("No"));
        QVERIFY(window->isEnabled());
    }

    // The lines under the question are those vandrel-cli prints too.
    void confirmationListsWhatEachGaugeHolds()
    {
        addGauges();
        auto window = makeWindow();
        selectGauges(*window, {3, 5});
        // Answering No leaves the question on record without starting a job.
        m_dialogs->yes = false;
        action(*window, QStringLiteral("actionClear_memory"))->trigger();
        QCOMPARE(m_dialogs->cautiousQuestions.size(), 1);
        // Built by the same function the window is expected to use, so the test fixes the layout:
        // the warning, an empty line, then one line per gauge. The size check below keeps a list
        // that is too short from matching itself.
        const QStringList lines = GaugeLines::confirmation(*m_tools, {3, 5});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(m_dialogs->cautiousQuestions.first(),
                 InterfaceText::AllDataWillBeDeleted + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
    }

    // The confirmation of a start waits for the calibration dates, asked
    // off the window's thread; a wrong archive location is a line of it.
    void startConfirmationNamesAWrongArchive()
    {
        addGauges();
        // Set before the window exists, so it holds however early the window reads it.
        QSettings().setValue(QStringLiteral("archive/location"), QStringLiteral("mysql://db/runs"));
        auto window = makeWindow();
        selectGauges(*window, {3, 5});
        m_dialogs->yes = false;
        QSignalSpy answered(window.get(), &TuvoApp::startAnswered);
        action(*window, QStringLiteral("actionStart"))->trigger();
        QVERIFY(answered.count() == 1 || answered.wait(20000));
        QCOMPARE(m_dialogs->cautiousQuestions.size(), 1);
        const QString text = m_dialogs->cautiousQuestions.first();
        QVERIFY2(text.contains(QStringLiteral("Calibration:\nThe archive location in Settings › Archive is wrong: "
                                              "the archive location \"mysql://...\"")),
                 qPrintable(text));
        QVERIFY(m_jobs->requests.isEmpty());
    }

    // What a gauge holds is in its row from the moment it is found, before
    // any job ran on it.
    void rowsSayWhatEachGaugeHolds()
    {
        addGauges();
        // The gauges were there before the window, so the rows have to be filled from what the
        // tool manager already holds and not just from a later signal.
        auto window = makeWindow();
        // Collected by id, so the order in which findChildren() returns the rows does not matter.
        QMap<IDeviceId, QString> holding;
        for (ToolWidget* row : window->findChildren<ToolWidget*>())
            holding.insert(row->id(), row->findChild<QLabel*>(QStringLiteral("holding"))->text());
        QCOMPARE(holding.value(3), QStringLiteral("124 page(s), 2 h 5 min of data"));
        QCOMPARE(holding.value(5), QStringLiteral("contents unknown"));
    }

    void refusedProgramAsksNothing_data()
    {
        // Steps and duration describe the program given to both gauges; flash and step limit are
        // changed on gauge 5 alone, which is why it can be refused by itself.
        QTest::addColumn<int>("steps");
        QTest::addColumn<quint32>("duration");
        QTest::addColumn<int>("flashOfFive");
        QTest::addColumn<int>("stepLimitOfFive");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QList<int>>("named");
        const QString notFilled = InterfaceText::CycloTableNotFilled;
        QTest::newRow("empty program") << 0 << 3600u << 10 << 16 << notFilled << QList<int>{3, 5};
        QTest::newRow("step without duration")
            << 2 << 0u << 10 << 16 << InterfaceText::DurationShouldNotBeZero << QList<int>{3, 5};
        // The program is good and gauge 3 would take it. Flash at 100 instead of 10 is the one
        // difference, so only gauge 5 may be named.
        QTest::newRow("memory full on one gauge") << 1 << 3600u << 100 << 16 << notFilled << QList<int>{5};
        // Three steps against a limit of 2 on gauge 5; gauge 3 keeps its default limit and accepts
        // them.
        QTest::newRow("more steps than one gauge takes") << 3 << 3600u << 10 << 2 << notFilled << QList<int>{5};
    }

    // The editor programs every selected gauge alike; each gauge judges the
    // program by its own memory and step count.
    void refusedProgramAsksNothing()
    {
        QFETCH(int, steps);
        QFETCH(quint32, duration);
        QFETCH(int, flashOfFive);
        QFETCH(int, stepLimitOfFive);
        QFETCH(QString, reason);
        QFETCH(QList<int>, named);
        addGauges();
        for (const QSharedPointer<FakeGauge>& gauge : qAsConst(m_tools->gauges)) {
            // Drops the step from addGauges() first; otherwise the row with 0 steps would still
            // have one.
            gauge->program = Cyclogramma();
            for (int i = 0; i < steps; ++i) {
                CycloStep step;
                step.interval.setValue(duration);
                gauge->program.append(step);
            }
        }
        m_tools->gauges.value(5)->flash = flashOfFive;
        m_tools->gauges.value(5)->stepLimit = stepLimitOfFive;
        auto window = makeWindow();
        selectGauges(*window, {3, 5});
        action(*window, QStringLiteral("actionStart"))->trigger();

        QVERIFY(m_dialogs->cautiousQuestions.isEmpty());
        QVERIFY(m_jobs->requests.isEmpty());
        // One box for all refused gauges together, not one for each.
        QCOMPARE(m_dialogs->criticals.size(), 1);
        const QString text = m_dialogs->criticals.first().text;
        for (int id : {3, 5}) {
            const QString line = QStringLiteral("Tuvo-K1 %1: ").arg(id) + reason;
            // Comparing the two truth values tests both directions: a gauge in the list must be
            // named with the reason, and one outside it must not. For "memory full on one gauge"
            // the line of 5 has to be there and that of 3 missing.
            QVERIFY2(text.contains(line) == named.contains(id), qPrintable(text));
        }
        QVERIFY(window->isEnabled());
    }

    // A dump leaves the window enabled: its gauge commands are not, and a
    // request that comes all the same is refused while the dump goes on.
    void noSecondJobWhileOneRuns()
    {
        addGauges();
        auto window = makeWindow();
        selectGauges(*window, {3, 5});
        m_dialogs->folder = m_dir.path();
        // The fake job stays open until finish() is called further down, so everything in between
        // happens during the dump.
        action(*window, QStringLiteral("actionRead_memory_dump"))->trigger();
        QCOMPARE(m_jobs->requests.size(), 1);
        QVERIFY(window->isEnabled());
        for (const QString& name : gaugeCommands())
            QVERIFY2(!action(*window, name)->isEnabled(), qPrintable(name));

        // The slots are called directly because a disabled QAction ignores trigger(), and the
        // refusal behind it is what is tested here.
        window->onEraseAllMemory();
        window->onReadData();
        window->onDumpMemory();
        window->onStartWork();
        QCOMPARE(m_jobs->requests.size(), 1);
        // The one question is that of the dump itself: the later requests are turned down before
        // they ask for a folder or a confirmation.
        QCOMPARE(m_dialogs->folderQuestions, 1);
        QVERIFY(m_dialogs->cautiousQuestions.isEmpty());
        QCOMPARE(m_dialogs->criticals.size(), 4);
        for (const ScriptedDialogs::Message& message : qAsConst(m_dialogs->criticals))
            QCOMPARE(message.text, IJobManager::busyText());

        JobReport report;
        report.job = JobReport::Dump;
        GaugeResult done;
        done.deviceId = 3;
        done.outcome = GaugeResult::Done;
        done.fileName = m_dir.filePath(QStringLiteral("Tuvo-K1-3.bin"));
        // Just one of the two selected gauges is reported, so the status line counts the files in
        // the report, 1, and not the gauges. It shows the file name without its folder.
        report.gauges << done;
        m_jobs->finish(report);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Dump: 1 file(s) written: Tuvo-K1-3.bin"));
        for (const QString& name : gaugeCommands())
            QVERIFY2(action(*window, name)->isEnabled(), qPrintable(name));
    }

    // The job manager's own refusal is shown, and leaves the window usable.
    void refusalOfTheJobManagerIsShown()
    {
        addGauges();
        auto window = makeWindow();
        selectGauges(*window, {3});
        // Makes the fake turn the request down with this text, after the window has already asked
        // for the folder.
        m_jobs->refusal = QStringLiteral("no room");
        m_dialogs->folder = m_dir.path();
        action(*window, QStringLiteral("actionRead"))->trigger();
        QCOMPARE(m_dialogs->criticals.size(), 1);
        QCOMPARE(m_dialogs->criticals.first().text, QStringLiteral("no room"));
        QVERIFY(window->isEnabled());
        QVERIFY(action(*window, QStringLiteral("actionRead"))->isEnabled());
    }

    void progressOfACopyOffersCancel_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("cancellable");
        QTest::newRow("read") << "actionRead" << true;
        QTest::newRow("dump") << "actionRead_memory_dump" << true;
        // An erase is no copy and cannot be stopped halfway, so it gets neither the button nor a
        // reaction to Esc.
        QTest::newRow("erase") << "actionClear_memory" << false;
    }

    void progressOfACopyOffersCancel()
    {
        QFETCH(QString, command);
        QFETCH(bool, cancellable);
        addGauges();
        auto window = makeWindow();
        selectGauges(*window, {3});
        // Needed by the two copies. The erase row relies on the scripted dialogs answering Yes
        // unless told otherwise.
        m_dialogs->folder = m_dir.path();
        action(*window, command)->trigger();
        ProgressForm* progress = window->progressForm();
        QVERIFY(progress->isVisible());
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        QVERIFY(cancel);
        QCOMPARE(cancel->isVisible(), cancellable);
        // The gauge is named in the title for the copies and not for the erase, so the same flag
        // serves for both checks.
        QCOMPARE(progress->title().contains(QStringLiteral("Tuvo-K1 3")), cancellable);

        // Esc, then the button: one request is enough.
        QTest::keyClick(progress, Qt::Key_Escape);
        // Esc asks for a cancel but does not close the form: it stays until the job manager
        // reports the end, as the next check shows.
        QCOMPARE(m_jobs->cancels, cancellable ? 1 : 0);
        QVERIFY(progress->isVisible());
        if (cancellable) {
            QVERIFY(!cancel->isEnabled());
            QTest::mouseClick(cancel, Qt::LeftButton);
            QCOMPARE(m_jobs->cancels, 1);
        }

        JobReport report;
        // Taken from the window, so the same lines can end the read, the dump and the erase.
        report.job = window->jobKind();
        m_jobs->finish(report);
        QVERIFY(!progress->isVisible());
        QVERIFY(!cancel->isVisible());
    }

    // The rows say "No answer" for the gauges the report names so, and
    // not for a copy the operator cancelled, although its device ended it
    // with the time-out of a gauge fallen silent.
    void cancelledReadLeavesTheRowWithoutNoAnswer()
    {
        addGauges();
        auto window = makeWindow();
        selectGauges(*window, {3, 5});
        m_dialogs->folder = m_dir.path();
        action(*window, QStringLiteral("actionRead"))->trigger();
        auto* cancel = window->progressForm()->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(m_jobs->cancels, 1);
        // Both gauges send the same signals, so whatever differs between the rows afterwards must
        // come from the report.
        for (IDeviceId id : {3, 5}) {
            FakeGauge* gauge = m_tools->gauges.value(id).data();
            emit gauge->timeOut(gauge->port);
            emit gauge->deviceUpdate(id);
        }

        JobReport report;
        report.job = JobReport::Read;
        for (const auto& ended : {qMakePair(3, GaugeResult::Cancelled), qMakePair(5, GaugeResult::NoAnswer)}) {
            GaugeResult result;
            result.deviceId = ended.first;
            // arg() replaces both places marked %1 at once: for 3 the result is "Tuvo-K1 3
            // (/dev/ttyFAKE3)".
            result.gauge = QStringLiteral("Tuvo-K1 %1 (/dev/ttyFAKE%1)").arg(ended.first);
            result.outcome = ended.second;
            result.text = GaugeResult::describe(ended.second);
            report.gauges << result;
        }
        m_jobs->finish(report);

        const QString ready = QStringLiteral("<b><font color=blue> [status Ready] </font></b>");
        QCOMPARE(rowStatus(*window, 3), ready);
        QCOMPARE(rowStatus(*window, 5), QStringLiteral("<b><font color=red> [status No answer] </font></b>"));
        // The gauge that fell silent is an error; the cancelled one is not.
        QTRY_COMPARE(m_dialogs->criticals.size(), 1);
        // The job log keeps both, the failure marked, until it is cleared.
        auto* log = window->findChild<JobLogPanel*>();
        const QStringList lines = log->lines();
        // One heading for the job and one line for each of the two gauges. Of the heading only the
        // end is compared, as its beginning is not fixed here.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).endsWith(QStringLiteral("  Read")), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), QStringLiteral("    Tuvo-K1 3 (/dev/ttyFAKE3): Cancelled"));
        QCOMPARE(lines.at(2), QStringLiteral("    Tuvo-K1 5 (/dev/ttyFAKE5): No answer"));
        auto* list = log->findChild<QListWidget*>(QStringLiteral("jobLogList"));
        // NoBrush means that no colour was set on the item, so the cancelled gauge keeps the
        // normal text colour and only the failure is dark red.
        QCOMPARE(list->item(1)->foreground().style(), Qt::NoBrush);
        QCOMPARE(list->item(2)->foreground().color(), QColor(Qt::darkRed));
        QTest::mouseClick(log->findChild<QPushButton*>(QStringLiteral("jobLogClear")), Qt::LeftButton);
        QVERIFY(log->lines().isEmpty());
        // The blank after the 3 matters: it matches the gauge as the report writes it, followed by
        // its port in brackets.
        QVERIFY(!m_dialogs->criticals.first().text.contains(QStringLiteral("Tuvo-K1 3 ")));
    }

    // The read's folder is asked where the last read went, not where the
    // last data file was opened from; a read's folder is where Open looks next.
    void readFolderIsRememberedApartFromOpenedFiles()
    {
        addGauges();
        auto window = makeWindow();
        selectGauges(*window, {3});
        const QString reads = m_dir.filePath(QStringLiteral("reads"));
        QDir().mkpath(reads);
        m_dialogs->folder = reads;
        action(*window, QStringLiteral("actionRead"))->trigger();
        // A report without gauges is enough to end the read; the folder is remembered although no
        // file is listed.
        m_jobs->finish(JobReport{JobReport::Read, {}});
        QTRY_VERIFY(window->isEnabled());
        QCOMPARE(AppSettings::lastFolder(), reads);

        // Moves the folder of opened files elsewhere, so the two remembered places differ and the
        // next check can tell which one was offered.
        AppSettings::setLastFolder(m_dir.filePath(QStringLiteral("opened")));
        action(*window, QStringLiteral("actionRead_memory_dump"))->trigger();
        // The dump starts in the folder of the last read, so reads and dumps share one remembered
        // place.
        QCOMPARE(m_dialogs->lastStart, reads);
    }

    void resumedReadIsShownInTheTitle()
    {
        addGauges();
        auto window = makeWindow();
        selectGauges(*window, {3});
        m_dialogs->folder = m_dir.path();
        action(*window, QStringLiteral("actionRead"))->trigger();
        // Sent by hand while the read is still open: gauge 3 goes on from page 120.
        emit m_jobs->readResumed(3, 120);
        const QString title = window->progressForm()->title();
        QVERIFY2(title.endsWith(QStringLiteral("Tuvo-K1 3: ") + GaugeLines::resumed(120)), qPrintable(title));
        // The check above uses the same function for its expected text and would pass with any
        // wording, so the words are fixed here.
        QCOMPARE(GaugeLines::resumed(120), QStringLiteral("continuing an interrupted read from page 120"));
    }
};

// The include below serves both Q_OBJECT classes declared above, the gauge as well as the test.
QTEST_MAIN(TestWindowJobs)
#include "tst_windowjobs.moc"
