/*
 * Drives the main window by triggering its actions, found by object name, and then checks what the
 * window shows, asks for, stores and writes. Gauges, logs and jobs come from fakes that init()
 * hands to appContext, so a test fills the fakes first, builds its window with makeWindow(), sets
 * the operator's answers in m_dialogs and then triggers a command. A job stays open until the test
 * passes a JobReport to m_jobs->finish(), and a file opening has to be waited for with
 * openingDone() before its result is compared. The settings, the temporary folder and the language
 * object outlive a single test; init() clears the settings and cleanup() sets the language back to
 * English.
 */
#include "model/InterfaceText.h"
#include "plot/CombinedPlot.h"
#include "plot/Zoomer.h"
#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "program/Language.h"
#include "tests/PrivateDataHome.h"
#include "tests/WindowFixtures.h"
#include "text/ProgressClock.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/ProgressForm.h"
#include "ui/ToolInfoDlg.h"
#include "ui/TuvoApp.h"
#include "ui/aboutDlg.h"

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window over gauges, drivers and jobs held in memory: which
// commands it offers, the jobs it asks for, the files it opens and its
// languages.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // One folder for the whole run: files written by one test or data row are still there for the
    // next, so tests that look at a folder's contents make a subfolder of their own.
    QTemporaryDir m_dir;
    // The fakes are owned here, while appContext is given plain pointers to them. They are
    // replaced for each test, so a pointer to a fake must not be kept from one test to the next.
    std::unique_ptr<FakeTools> m_tools;
    std::unique_ptr<RecordingJobs> m_jobs;
    // Made once in initTestCase() and shared by the tests, so a language set in one test would
    // carry over if cleanup() did not reset it.
    std::unique_ptr<Language> m_language;
    // Null until the first makeWindow(), which sets it for the new window. Answers can therefore
    // be scripted only after the window is built, and a pointer from an earlier window is of no
    // use.
    ScriptedDialogs* m_dialogs = nullptr;

    // Call it after the gauges and settings a test needs at start-up are in place. The caller owns
    // the window, which is destroyed when the test function returns, before cleanup() deletes the
    // fakes.
    std::unique_ptr<TuvoApp> makeWindow() { return shownWindow(m_dialogs); }

    // The search goes through the window's children by object name and gives null when nothing
    // matches. Callers use the result unchecked, so the name has to be that of an existing action.
    static QAction* action(TuvoApp& window, const char* name)
    {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }

    static QDockWidget* plotDock(TuvoApp& window)
    {
        return window.findChild<QDockWidget*>(QStringLiteral("plotWidget"));
    }

    // True when the four exports are enabled together. A comparison with false is met as soon as
    // one of them is disabled, so a test that needs the four to be off uses exportsDisabled().
    static bool exportsEnabled(TuvoApp& window)
    {
        return action(window, "actionSave_as_LAS_file")->isEnabled()
            && action(window, "actionSave_as_TAB_file")->isEnabled()
            && action(window, "actionSave_as_BSP_file")->isEnabled()
            && action(window, "actionSave_as_CSV_file")->isEnabled();
    }

    // Not the negation of exportsEnabled(): with LAS enabled and CSV disabled both return false,
    // so a mixed state fails whichever of the two a test verifies.
    static bool exportsDisabled(TuvoApp& window)
    {
        return !action(window, "actionSave_as_LAS_file")->isEnabled()
            && !action(window, "actionSave_as_TAB_file")->isEnabled()
            && !action(window, "actionSave_as_BSP_file")->isEnabled()
            && !action(window, "actionSave_as_CSV_file")->isEnabled();
    }

    // Overwrites a file of the same name left by an earlier row. The data is flushed when the
    // QFile goes out of scope at the return. The default single byte only makes the file exist;
    // the log a fake driver gives for it is set separately in m_tools->files under the same path.
    QString existingFile(const QString& name, const QByteArray& content = "x")
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // Adds up both plot axes, so a test can ask whether anything is plotted, or whether the number
    // is unchanged, without depending on which axis holds a curve.
    static int curveCount(const CombinedPlot& plot)
    {
        return plot.plotAxis(0).curves.size() + plot.plotAxis(1).curves.size();
    }

private slots:
    // The settings are directed to the temporary folder here because init(), which runs next,
    // clears QSettings; otherwise that would reach the settings of whoever runs the tests. The
    // language object is made after that too.
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_dir.isValid());
        keepSettingsIn(m_dir);
        m_language = std::make_unique<Language>();
    }

    // Qt Test calls this before each test and each data row. New fakes mean that the lists of
    // opened files and requested jobs start empty, so the tests can compare them whole instead of
    // with a count taken earlier.
    void init()
    {
        QSettings().clear();
        m_tools = std::make_unique<FakeTools>();
        m_jobs = std::make_unique<RecordingJobs>();
        appContext.setToolManager(m_tools.get());
        appContext.setJobManager(m_jobs.get());
    }

    // Runs after each test or row, also after a failed one. The context's pointers are set to null
    // before the fakes are deleted, so that it does not hold dangling pointers in between.
    void cleanup()
    {
        // Later tests compare English texts such as the "Read: 1 file(s) written" status, so a
        // test that fails while Russian is set must not leave it behind.
        m_language->setLanguage(QStringLiteral("en"));
        appContext.setToolManager(nullptr);
        appContext.setJobManager(nullptr);
        m_jobs.reset();
        m_tools.reset();
    }

    // With no gauge and no file, the job commands are hidden or disabled while refresh and open
    // stay usable. The second half follows the search message as a gauge comes and goes.
    void startState()
    {
        auto window = makeWindow();
        QCOMPARE(window->statusBar()->currentMessage(), InterfaceText::SearchTool);
        QVERIFY(!action(*window, "actionRead")->isVisible());
        QVERIFY(!action(*window, "actionStart")->isVisible());
        QVERIFY(!action(*window, "actionToolInfo")->isEnabled());
        QVERIFY(!action(*window, "actionClear_memory")->isEnabled());
        QVERIFY(!action(*window, "actionRead_memory_dump")->isEnabled());
        QVERIFY(!action(*window, "action_Save")->isEnabled());
        QVERIFY(action(*window, "actionRefresh")->isEnabled());
        QVERIFY(action(*window, "action_Open")->isEnabled());
        QVERIFY(exportsDisabled(*window));
        QVERIFY(plotDock(*window)->isHidden());
        QCOMPARE(window->jobKind(), JobReport::NoJob);

        // The fake's list is changed before the signal is sent, here and at the removal below, so
        // a window that asks the tool manager while handling the signal finds the matching state.
        m_tools->add(0, QStringLiteral("Tuvo-K1"), 1701);
        emit m_tools->deviceFound(0);
        QVERIFY2(window->statusBar()->currentMessage().isEmpty(), "a found gauge ends the search message");
        m_tools->gauges.remove(0);
        emit m_tools->deviceRemove(0);
        QCOMPARE(window->statusBar()->currentMessage(), InterfaceText::SearchTool);
    }

    void menusAndIcons()
    {
        auto window = makeWindow();
        auto* file = window->findChild<QMenu*>(QStringLiteral("menu_File"));
        QStringList fileActions;
        for (QAction* a : file->actions())
            fileActions << a->objectName();
        // The whole list is compared, so adding, dropping or moving a command fails here. Empty
        // strings are entries without an object name, such as separators and submenus.
        QCOMPARE(fileActions,
                 (QStringList{"action_Open",
                              "",
                              "",
                              "actionAnalysis",
                              "actionGradientSurvey",
                              "actionCompareGauges",
                              "action_Save",
                              "actionSave_as_LAS_file",
                              "actionSave_as_TAB_file",
                              "actionSave_as_BSP_file",
                              "actionSave_as_CSV_file",
                              "actionDataPack",
                              "",
                              "actionLoadProgram",
                              "actionSaveProgram",
                              "",
                              "actionQuit"}));
        // Positions 1 and 2 are empty in the list above and so say nothing about which submenu is
        // there; the menus' own actions settle it. The comparison above returns on a mismatch, so
        // these positions exist when this line is reached.
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("menuRecent"))->menuAction(), file->actions().at(1));
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("menuClose"))->menuAction(), file->actions().at(2));
        // An icon made from a missing image file need not report itself as null, so a 24 by 24
        // pixmap is requested: it comes out null when there is nothing to draw. The name is the
        // failure message and tells which action it was.
        for (const char* name : {"actionStart",
                                 "action_Open",
                                 "action_Save",
                                 "actionRead",
                                 "actionClear_memory",
                                 "actionRefresh",
                                 "actionProgramm"})
            QVERIFY2(!action(*window, name)->icon().pixmap(24, 24).isNull(), name);
        QVERIFY(!window->windowIcon().isNull());
        QVERIFY(!QPixmap(QStringLiteral("://logo.png")).isNull());
    }

    // The rows pick from gauges 0, 1 and 2. The second one leaves out the middle gauge, so the
    // selection is not a continuous range.
    void selection_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("one") << QList<int>{1};
        QTest::newRow("two") << QList<int>{0, 2};
        QTest::newRow("none") << QList<int>{};
    }

    void selection()
    {
        QFETCH(QList<int>, selected);
        for (IDeviceId id : {0, 1, 2})
            m_tools->add(id, QStringLiteral("Tuvo-K2"), quint32(2040 + id));
        auto window = makeWindow();
        // Selecting the three gauges first turns the commands on. The row "none" then shows that
        // they go off again, not merely that they were off from the start.
        selectGauges(*window, {0, 1, 2});
        selectGauges(*window, selected);

        // Tool info needs exactly one gauge, while the job commands below need at least one. With
        // gauges 0 and 2 selected, info is disabled and the job commands are available.
        QCOMPARE(action(*window, "actionToolInfo")->isEnabled(), selected.size() == 1);
        // The info dialog already points at the selected gauge although its command was not
        // triggered, so it has to follow the selection itself.
        if (selected.size() == 1)
            QCOMPARE(window->toolInfo()->deviceId(), selected.first());
        QCOMPARE(action(*window, "actionRead")->isVisible(), !selected.isEmpty());
        QCOMPARE(action(*window, "actionStart")->isVisible(), !selected.isEmpty());
        QCOMPARE(action(*window, "actionClear_memory")->isEnabled(), !selected.isEmpty());
        QCOMPARE(action(*window, "actionRead_memory_dump")->isEnabled(), !selected.isEmpty());
    }

    // Reading and dumping both ask for a target folder, so both go through the same cancel check.
    void cancelledFolderChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("read") << "actionRead";
        QTest::newRow("dump") << "actionRead_memory_dump";
    }

    void cancelledFolderChangesNothing()
    {
        QFETCH(QString, command);
        m_tools->add(4, QStringLiteral("Tuvo-K1"), 1701);
        // A known folder is stored beforehand so that the last comparison can tell whether the
        // cancelled answer, an empty path, overwrote it.
        QSettings().setValue(QStringLiteral("app/lastfolder"), m_dir.path());
        auto window = makeWindow();
        selectGauges(*window, {4});
        // An empty folder is what the scripted dialog returns for a cancelled question. The count
        // of one below proves that the question was really asked and not skipped.
        m_dialogs->folder.clear();
        action(*window, command.toLatin1().constData())->trigger();

        QCOMPARE(m_dialogs->folderQuestions, 1);
        QCOMPARE(m_dialogs->lastCaption, InterfaceText::OpenDirectory);
        QVERIFY(m_jobs->requests.isEmpty());
        QCOMPARE(window->jobKind(), JobReport::NoJob);
        QVERIFY(window->isEnabled());
        QCOMPARE(QSettings().value(QStringLiteral("app/lastfolder")).toString(), m_dir.path());
    }

    // The confirmed column is the answer to the yes or no question; a refused erase or start
    // expects no job. Only reading and starting disable the window; during a dump or an erase it
    // stays enabled.
    void jobCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("job");
        QTest::addColumn<bool>("disablesWindow");
        QTest::newRow("read") << "actionRead" << true << int(JobReport::Read) << true;
        QTest::newRow("dump") << "actionRead_memory_dump" << true << int(JobReport::Dump) << false;
        QTest::newRow("erase") << "actionClear_memory" << true << int(JobReport::Erase) << false;
        QTest::newRow("erase refused") << "actionClear_memory" << false << int(JobReport::NoJob) << false;
        QTest::newRow("start") << "actionStart" << true << int(JobReport::Start) << true;
        QTest::newRow("start refused") << "actionStart" << false << int(JobReport::NoJob) << false;
    }

    void jobCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, confirmed);
        QFETCH(int, job);
        QFETCH(bool, disablesWindow);
        // Each gauge gets a program of one step, so that a start has a filled table to work with.
        // The other commands run with the same set-up.
        for (IDeviceId id : {3, 5}) {
            FakeGauge* gauge = m_tools->add(id, QStringLiteral("Tuvo-K1"), quint32(id));
            CycloStep step;
            step.interval.setValue(3600);
            gauge->program.append(step);
        }
        const QString folder = m_dir.filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
        auto window = makeWindow();
        selectGauges(*window, {3, 5});
        m_dialogs->folder = folder;
        m_dialogs->yes = confirmed;
        // The spy has to exist before the trigger, since the answer to a start may already come
        // while the action is being handled.
        QSignalSpy answered(window.get(), &TuvoApp::startAnswered);
        action(*window, command.toLatin1().constData())->trigger();
        // wait() reports only signals that arrive after it is called, so an answer already counted
        // is accepted first; otherwise up to 20 seconds are allowed. A refused start has to send
        // this signal as well, because its row passes through here too.
        if (command == QLatin1String("actionStart"))
            QVERIFY(answered.count() == 1 || answered.wait(20000));

        QCOMPARE(int(window->jobKind()), job);
        // After a refusal there is no request to finish, so the test ends here; going on would
        // read the first entry of an empty list.
        if (job == JobReport::NoJob) {
            QVERIFY(m_jobs->requests.isEmpty());
            QVERIFY(window->isEnabled());
            return;
        }
        // Two selected gauges make one request that carries both ids, not one request per gauge.
        QCOMPARE(m_jobs->requests.size(), 1);
        QCOMPARE(int(m_jobs->requests.first().job), job);
        QCOMPARE(m_jobs->requests.first().ids, (QList<IDeviceId>{3, 5}));
        // Only reading and dumping take a folder from the operator, and only for them must it be
        // stored as the last folder used.
        if (job == JobReport::Read || job == JobReport::Dump) {
            QCOMPARE(m_jobs->requests.first().folder, folder);
            QCOMPARE(QSettings().value(QStringLiteral("app/lastfolder")).toString(), folder);
        }
        QCOMPARE(window->isEnabled(), !disablesWindow);
        QVERIFY(window->progressForm()->isVisible());

        // The report has no gauge results, hence no failures, so finishing must enable the window
        // and hide the progress without an error message.
        JobReport report;
        report.job = JobReport::Job(job);
        m_jobs->finish(report);
        QVERIFY(window->isEnabled());
        QVERIFY(!window->progressForm()->isVisible());
        QVERIFY(m_dialogs->criticals.isEmpty());
    }

    // A job manager that starts nothing sends no end either.
    void refusedJobLeavesWindowEnabled()
    {
        m_tools->add(1, QStringLiteral("Tuvo-K1"), 1);
        auto window = makeWindow();
        selectGauges(*window, {1});
        // The fake still records the request, which is how the test knows that the window asked.
        // The window may therefore not disable itself on asking, since here no end of job would
        // come to enable it again.
        m_jobs->announce = false;
        m_dialogs->folder = m_dir.path();
        action(*window, "actionRead")->trigger();
        QCOMPARE(m_jobs->requests.size(), 1);
        QVERIFY(window->isEnabled());
        QCOMPARE(window->jobKind(), JobReport::NoJob);
    }

    // A file is opened only when one gauge was read with success. Two gauges read give a status
    // that lists both files, and neither is opened. An empty gauge has its own message, and a
    // failed one counts as 0 files and 1 failure.
    void readResult_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("status");
        QTest::newRow("one gauge read") << QList<int>{7} << int(GaugeResult::Done) << true
                                        << "Read: 1 file(s) written: Tuvo-K1-7.kdt";
        QTest::newRow("one empty gauge") << QList<int>{7} << int(GaugeResult::Empty) << false
                                         << InterfaceText::ToolIsEmpty;
        QTest::newRow("one gauge failed")
            << QList<int>{7} << int(GaugeResult::NoAnswer) << false << "Read: 0 file(s) written; 1 gauge(s) failed";
        QTest::newRow("two gauges read") << QList<int>{7, 8} << int(GaugeResult::Done) << false
                                         << "Read: 2 file(s) written: Tuvo-K1-7.kdt, other.kdt";
    }

    void readResult()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, outcome);
        QFETCH(bool, opens);
        QFETCH(QString, status);
        m_tools->add(7, QStringLiteral("Tuvo-K1"), 7);
        m_tools->add(8, QStringLiteral("Tuvo-K2"), 8);
        // The file exists and the fake can open it in every row, also where the gauge is empty or
        // silent. Rows that expect no opening thus show that the window did not try, not that it
        // could not.
        const QString data = existingFile(QStringLiteral("Tuvo-K1-7.kdt"));
        m_tools->files.insert(data, gaugeLog(50));
        auto window = makeWindow();
        selectGauges(*window, selected);
        m_dialogs->folder = m_dir.path();
        action(*window, "actionRead")->trigger();
        QVERIFY(!window->isEnabled());

        JobReport report;
        report.job = JobReport::Read;
        // Each selected gauge gets the row's outcome, and a file name only when that outcome is
        // Done. Gauge 8 is given other.kdt, a path that is not created, which does no harm as two
        // results are not opened.
        for (IDeviceId id : selected) {
            GaugeResult result;
            result.deviceId = id;
            // arg() replaces both places of the marker with the id, so gauge 7 becomes "Tuvo-K1 7
            // (/dev/ttyFAKE7)", the text looked for in the error message below.
            result.gauge = QStringLiteral("Tuvo-K1 %1 (/dev/ttyFAKE%1)").arg(id);
            result.outcome = GaugeResult::Outcome(outcome);
            result.text = GaugeResult::describe(result.outcome);
            if (outcome == GaugeResult::Done)
                result.fileName = id == 7 ? data : m_dir.filePath(QStringLiteral("other.kdt"));
            report.gauges << result;
        }
        // The window is enabled as soon as finish() returns, but the report follows through the
        // event loop: wait() would fail if the signal had been sent inside finish(). Hence the
        // order of the checks below, with openingDone() last before the results.
        QSignalSpy reported(window.get(), &TuvoApp::jobReported);
        m_jobs->finish(report);

        QVERIFY(window->isEnabled());
        QVERIFY(reported.wait());
        QVERIFY(openingDone(*window));
        // The list holds just the file that was read, so an additional opening, or opening it
        // twice, would fail as well.
        QCOMPARE(m_tools->opened, opens ? QStringList{data} : QStringList());
        QCOMPARE(plotDock(*window)->isVisible(), opens);
        QCOMPARE(exportsEnabled(*window), opens);
        if (opens) {
            QCOMPARE(window->source().fileName, data);
            QCOMPARE(window->jobKind(), JobReport::NoJob);
            QVERIFY(curveCount(*window->plot()) > 0);
        }
        QCOMPARE(window->statusBar()->currentMessage(), status);
        // The gauge that did not answer says so in its row; the others stay as they were.
        for (IDeviceId id : {7, 8}) {
            const bool silent = selected.contains(id) && outcome == GaugeResult::NoAnswer;
            QCOMPARE(rowStatus(*window, id),
                     silent ? QStringLiteral("<b><font color=red> [status No answer] </font></b>")
                            : QStringLiteral("<b><font color=blue> [status Ready] </font></b>"));
        }
        // The editor's header of the gauge says what its row says.
        const QString noAnswer = QStringLiteral("<b><font color=red> [status No answer] </font></b>");
        // The headers are found by their text among the editor's labels, so they are counted: one
        // silent gauge must give exactly one red header, and other outcomes none.
        int silentHeaders = 0;
        for (const QLabel* header : window->findChild<CycloGrammaEditor*>()->findChildren<QLabel*>())
            silentHeaders += header->text().contains(noAnswer) ? 1 : 0;
        QCOMPARE(silentHeaders, outcome == GaugeResult::NoAnswer ? selected.size() : 0);
        // An empty gauge is not a failure: it changes the status line but must not bring up an
        // error box.
        const bool failed = outcome != GaugeResult::Done && outcome != GaugeResult::Empty;
        QCOMPARE(m_dialogs->criticals.size(), failed ? 1 : 0);
        if (failed) {
            QVERIFY(m_dialogs->criticals.first().text.contains(QStringLiteral("Tuvo-K1 7 (/dev/ttyFAKE7)")));
            QVERIFY(m_dialogs->criticals.first().text.contains(GaugeResult::describe(GaugeResult::NoAnswer)));
        }
    }

    // The sample count also selects the case. With 30 the log is plotted, with 0 there is a log
    // without points, and -1 means that the path is not given to the fake, so no driver opens it.
    void openFile_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("opens");
        QTest::newRow("plotted") << 30 << true;
        QTest::newRow("no samples") << 0 << true;
        QTest::newRow("no driver opens it") << -1 << false;
    }

    void openFile()
    {
        QFETCH(int, samples);
        QFETCH(bool, opens);
        const QString path = existingFile(QStringLiteral("gauge.kdt"));
        if (samples >= 0)
            m_tools->files.insert(path, gaugeLog(samples));
        auto window = makeWindow();
        m_dialogs->file = path;
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));

        QCOMPARE(m_dialogs->lastFilter, QStringLiteral("Data Files ( *.kdt *.csv)"));
        QCOMPARE(m_dialogs->lastCaption, InterfaceText::OpenFile);
        // The source keeps the chosen path even when opening failed; whether there is data is told
        // by its log, compared below. The folder is remembered in both cases.
        QCOMPARE(window->source().fileName, path);
        QCOMPARE(QSettings().value(QStringLiteral("app/lastfolder")).toString(), QFileInfo(path).absolutePath());
        QCOMPARE(!window->source().log.isNull(), opens);
        QCOMPARE(exportsEnabled(*window), opens);
        // A log of 0 samples counts as opened, so the exports are enabled, but there is nothing to
        // draw and the plot dock stays hidden.
        QCOMPARE(plotDock(*window)->isVisible(), samples > 0);
        if (opens) {
            QVERIFY(m_dialogs->criticals.isEmpty());
        } else {
            // One failed file gives one message, which starts with the general text and names the
            // path after the line break.
            QCOMPARE(m_dialogs->criticals.size(), 1);
            QCOMPARE(m_dialogs->criticals.first().title, InterfaceText::Error);
            QVERIFY(m_dialogs->criticals.first().text.startsWith(InterfaceText::NoData + QLatin1Char('\n')));
            QVERIFY(m_dialogs->criticals.first().text.contains(path));
        }
    }

    // Three openings in one window: a good file, one that fails and a cancelled dialog. The
    // failure must clear the log, the curves and the exports but leave the dock on screen, and the
    // cancel must change nothing.
    void failedOpenKeepsPlotDockAndDropsLog()
    {
        const QString good = existingFile(QStringLiteral("good.kdt"));
        m_tools->files.insert(good, gaugeLog(20));
        auto window = makeWindow();
        m_dialogs->file = good;
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));
        QVERIFY(plotDock(*window)->isVisible());

        // The file exists on disk but is not entered in m_tools->files, so the fake has no log for
        // it.
        m_dialogs->file = existingFile(QStringLiteral("bad.kdt"));
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));
        QVERIFY(window->source().log.isNull());
        QCOMPARE(curveCount(*window->plot()), 0);
        QVERIFY(plotDock(*window)->isVisible());
        QVERIFY(exportsDisabled(*window));

        // An empty path stands for a cancelled dialog. No opening starts, so openingDone() has to
        // hold here as well, and the source still names the file that failed before.
        m_dialogs->file.clear();
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));
        QCOMPARE(window->source().fileName, m_dir.filePath(QStringLiteral("bad.kdt")));
        QCOMPARE(QSettings().value(QStringLiteral("app/lastfolder")).toString(), m_dir.path());
    }

    // The name decides the route, and not just by its ending: a.csv.kdt is imported because .csv
    // occurs in it, while report.CSV goes to the drivers, as the case of the letters counts.
    void csvGoesToTheImporter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("imported");
        QTest::newRow("a.csv.kdt") << "a.csv.kdt" << true;
        QTest::newRow("plain.csv") << "plain.csv" << true;
        QTest::newRow("report.CSV") << "report.CSV" << false;
    }

    void csvGoesToTheImporter()
    {
        QFETCH(QString, name);
        QFETCH(bool, imported);
        // Twelve rows of three tab-separated numbers, of which the first counts from 0 to 11. The
        // importer must turn each row into one sample, hence the log size of 12 below.
        QByteArray rows;
        for (int i = 0; i < 12; ++i)
            rows += QByteArray::number(i) + "\t8388608\t1000000\n";
        const QString path = existingFile(name, rows);
        auto window = makeWindow();
        m_dialogs->file = path;
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));

        // The fake notes each path it is asked to open, so this shows which route was taken. For
        // report.CSV the fake is asked but has no log under that path, so the source's log stays
        // null.
        QCOMPARE(m_tools->opened.contains(path), !imported);
        QCOMPARE(!window->source().log.isNull(), imported);
        if (imported) {
            QCOMPARE(window->source().log->size(), 12);
            QVERIFY(m_dialogs->criticals.isEmpty());
            QVERIFY(!window->progressForm()->isVisible());
        }
    }

    // The file is not created, so the importer itself fails. The error must look like that of a
    // driver, and the progress must be closed on this path too.
    void unreadableCsvIsReported()
    {
        auto window = makeWindow();
        m_dialogs->file = m_dir.filePath(QStringLiteral("missing.csv"));
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));
        QVERIFY(window->source().log.isNull());
        QCOMPARE(m_dialogs->criticals.size(), 1);
        QVERIFY(m_dialogs->criticals.first().text.startsWith(InterfaceText::NoData));
        QVERIFY(!window->progressForm()->isVisible());
    }

    void toolDataIsRead()
    {
        auto window = makeWindow();
        const QString path = existingFile(QStringLiteral("read.kdt"));
        m_tools->files.insert(path, gaugeLog(5));
        // A path without a file is reported as an empty gauge and no driver is asked. This call
        // comes first because the check that nothing was opened holds only until the second call.
        window->toolDataIsRead(m_dir.filePath(QStringLiteral("absent.kdt")));
        QCOMPARE(window->statusBar()->currentMessage(), InterfaceText::ToolIsEmpty);
        QVERIFY(m_tools->opened.isEmpty());
        window->toolDataIsRead(path);
        QVERIFY(openingDone(*window));
        QCOMPARE(m_tools->opened, QStringList{path});
        QVERIFY(exportsEnabled(*window));
    }

    // The written column is the expected file name with its exact letter case: LAS has an
    // upper-case suffix, the others lower-case ones. An empty name marks the row where the export
    // has to fail.
    void exports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("written");
        QTest::newRow("las") << "actionSave_as_LAS_file" << 30 << "export.LAS";
        QTest::newRow("tab") << "actionSave_as_TAB_file" << 30 << "export.tab";
        QTest::newRow("bsp") << "actionSave_as_BSP_file" << 30 << "export.bsp";
        QTest::newRow("csv") << "actionSave_as_CSV_file" << 30 << "export.csv";
        QTest::newRow("las of no samples") << "actionSave_as_LAS_file" << 0 << "";
    }

    void exports()
    {
        QFETCH(QString, command);
        QFETCH(int, samples);
        QFETCH(QString, written);
        // A folder per row, named after the row, so that the listing below shows what this one
        // export left behind.
        const QString folder = m_dir.filePath(QStringLiteral("exports-%1").arg(QTest::currentDataTag()));
        QDir().mkpath(folder);
        const QString source = QDir(folder).filePath(QStringLiteral("export.kdt"));
        // The temporary QFile creates an empty file and closes it at the end of the statement. The
        // samples come from the fake, not from the file.
        QFile(source).open(QIODevice::WriteOnly);
        m_tools->files.insert(source, gaugeLog(samples));
        auto window = makeWindow();
        m_dialogs->file = source;
        // Where the CSV export is saved: the suffix is added.
        m_dialogs->saveFile = QDir(folder).filePath(QStringLiteral("export"));
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));
        action(*window, command.toLatin1().constData())->trigger();

        // A failed export must give an error text and leave only the source in the folder, without
        // a partly written file. The test returns because there is no output to look at.
        if (written.isEmpty()) {
            QVERIFY(m_dialogs->exported.isEmpty());
            QVERIFY(!m_dialogs->exportError.isEmpty());
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"export.kdt"});
            return;
        }
        const QString path = QDir(folder).filePath(written);
        // The path is compared whole, so the export must stand next to the source under the same
        // base name: export.kdt gives export.LAS.
        QCOMPARE(m_dialogs->exported, path);
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(window->statusBar()->currentMessage().contains(path));
    }

    // With several logs on the plot every export names them and writes the
    // one the operator chose, not just the first.
    void exportsOfSeveralLogs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("las") << "actionSave_as_LAS_file"
                             << "LAS";
        QTest::newRow("tab") << "actionSave_as_TAB_file"
                             << "tab";
        QTest::newRow("bsp") << "actionSave_as_BSP_file"
                             << "bsp";
        QTest::newRow("csv") << "actionSave_as_CSV_file"
                             << "csv";
    }

    void exportsOfSeveralLogs()
    {
        QFETCH(QString, command);
        QFETCH(QString, suffix);
        const QString folder = m_dir.filePath(QStringLiteral("several-%1").arg(QTest::currentDataTag()));
        QDir().mkpath(folder);
        // Both files get the same kind of log below, so the numbers 1701 and 1702 that the choice
        // list is expected to show can only come from these names.
        const QStringList names{QStringLiteral("Tuvo-K1-1701_2024-03-14_10-20-30"),
                                QStringLiteral("Tuvo-K1-1702_2024-03-14_10-25-00")};
        QStringList files;
        for (const QString& name : names) {
            files << QDir(folder).filePath(name + QStringLiteral(".kdt"));
            QFile(files.constLast()).open(QIODevice::WriteOnly);
            m_tools->files.insert(files.constLast(), gaugeLog(20));
        }
        auto window = makeWindow();
        QVERIFY(openAndWait(*window, files, false));
        QCOMPARE(window->logs().size(), 2);
        // The index counts from 0, so the second log is chosen; an export that simply took the
        // first would pass unnoticed with 0. The save name has no suffix, as in exports().
        m_dialogs->logChoice = 1;
        m_dialogs->saveFile = QDir(folder).filePath(names.at(1));
        action(*window, command.toLatin1().constData())->trigger();

        QCOMPARE(m_dialogs->offeredLogs,
                 QStringList({QStringLiteral("Tuvo-K1 1701 — ") + names.at(0) + QStringLiteral(".kdt"),
                              QStringLiteral("Tuvo-K1 1702 — ") + names.at(1) + QStringLiteral(".kdt")}));
        const QString written = QDir(folder).filePath(names.at(1) + QLatin1Char('.') + suffix);
        QCOMPARE(m_dialogs->exported, written);
        QVERIFY(QFileInfo(written).size() > 0);
        // The first log's export must not exist either, which rules out that both logs were
        // written and only the chosen one was reported.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(names.at(0) + QLatin1Char('.') + suffix)));
    }

    // The progress slots are called directly, without a job, so the order of title, values and
    // close is set by the test alone.
    void progress()
    {
        auto window = makeWindow();
        window->onTitleProgress(QStringLiteral("Reading"));
        QVERIFY(window->progressForm()->isVisible());
        QCOMPARE(window->progressForm()->title(), QStringLiteral("Reading"));
        QCOMPARE(window->progressForm()->value(), 0);
        // Nothing done yet: no estimate of what is left.
        static const QRegularExpression spentOnly(QStringLiteral("^\\d+:\\d\\d spent$"));
        QVERIFY2(spentOnly.match(window->progressForm()->timesText()).hasMatch(),
                 qPrintable(window->progressForm()->timesText()));
        // From the first percentage on, the times text also gives an estimate; the pattern further
        // down expects the part "about ... left" that was absent at 0.
        window->onValueProgress(42);
        QCOMPARE(window->progressForm()->value(), 42);
        // A job that disables the window does not grey the progress out.
        window->setEnabled(false);
        const auto* title = window->progressForm()->findChild<QLabel*>(QStringLiteral("title"));
        QVERIFY(title && !title->isEnabled());
        QCOMPARE(title->palette().color(QPalette::Disabled, QPalette::WindowText),
                 title->palette().color(QPalette::Active, QPalette::WindowText));
        window->setEnabled(true);
        static const QRegularExpression withLeft(QStringLiteral("^\\d+:\\d\\d spent, about \\d+:\\d\\d left$"));
        QVERIFY2(withLeft.match(window->progressForm()->timesText()).hasMatch(),
                 qPrintable(window->progressForm()->timesText()));
        // A share is a fraction, shown as a rounded percentage: 0.3 becomes "30% re-sent". The
        // text is read after the next value has been reported.
        window->progressForm()->setResentShare(0.3);
        window->onValueProgress(50);
        QVERIFY2(window->progressForm()->timesText().endsWith(QStringLiteral(" left, 30% re-sent")),
                 qPrintable(window->progressForm()->timesText()));
        // A new task starts without the last one's share.
        window->onTitleProgress(QStringLiteral("Reading"));
        QVERIFY(!window->progressForm()->timesText().contains(QStringLiteral("re-sent")));
        window->onValueProgress(42);
        // The CSV import's estimate can pass 100.
        window->onValueProgress(130);
        QCOMPARE(window->progressForm()->value(), 100);
        window->onCloseProgress();
        QVERIFY(!window->progressForm()->isVisible());
        QVERIFY(window->isEnabled());
    }

    // The time left is the time spent scaled by what remains: 12000 ms at 25% gives 12000 * 75 /
    // 25 = 36000 ms. At 0% there is nothing to scale from and at 100% nothing is left, so both
    // give -1. The hour is shown only when reached: 3723000 ms is 3600 + 120 + 3 seconds, or
    // 1:02:03, while 61000 ms is 1:01.
    void progressClock_data()
    {
        QTest::addColumn<uint>("percent");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("spent");
        QTest::addColumn<qint64>("leftMs");
        QTest::newRow("nothing done") << 0u << qint64(5000) << "0:05" << qint64(-1);
        QTest::newRow("a quarter") << 25u << qint64(12000) << "0:12" << qint64(36000);
        QTest::newRow("past an hour") << 50u << qint64(3723000) << "1:02:03" << qint64(3723000);
        QTest::newRow("all done") << 100u << qint64(61000) << "1:01" << qint64(-1);
    }

    void progressClock()
    {
        QFETCH(uint, percent);
        QFETCH(qint64, elapsedMs);
        // QTEST fetches the expected value from the named column itself, which is why spent and
        // leftMs are not fetched above.
        QTEST(ProgressClock::clock(elapsedMs), "spent");
        QTEST(ProgressClock::leftMs(percent, elapsedMs), "leftMs");
    }

    void aboutBox()
    {
        // The stored value is the rest of a link after its opening quote: the address, the closing
        // quote and bracket, then the visible text. The label must insert it unchanged for the
        // link expected below to come out whole.
        QSettings().setValue(QString::fromLatin1(aboutDlg::KeyWebAddress),
                             QStringLiteral("https://x.example'>x.example"));
        auto window = makeWindow();
        action(*window, "actionAbout")->trigger();
        QVERIFY(window->about()->isVisible());
        auto* text = window->about()->findChild<QLabel*>(QStringLiteral("aboutText"));
        QVERIFY(text->text().contains(QStringLiteral("<a href='https://x.example'>x.example</a>")));
        // The version text is written out here, so this line has to be changed together with the
        // program's version.
        QVERIFY(text->text().contains(QStringLiteral("1.0.0.40")));
        QVERIFY(text->text().contains(QCoreApplication::applicationName()));
    }

    // English is the language of the source texts and has no translation file, so its file name is
    // empty, just as for an unknown code. The first switch below goes to such a code and must
    // leave the texts in English.
    void languages()
    {
        QCOMPARE(m_language->languages(), (QStringList{"en", "ru"}));
        QCOMPARE(Language::fileFor(QStringLiteral("ru")), QStringLiteral(":/language/vandrel_ru.qm"));
        QCOMPARE(Language::fileFor(QStringLiteral("en")), QString());
        QCOMPARE(Language::fileFor(QStringLiteral("de")), QString());

        m_language->setLanguage(QStringLiteral("de"));
        QCOMPARE(QCoreApplication::translate("QObject", "Search tool"), QStringLiteral("Search tool"));
        m_language->setLanguage(QStringLiteral("ru"));
        QCOMPARE(QCoreApplication::translate("QObject", "Search tool"), QStringLiteral("Поиск приборов"));
        // Translations are looked up by the exact source text, including the carriage return and
        // line feed, so a change of the line break in either place would bring back the English
        // text.
        QCOMPARE(QCoreApplication::translate("QObject", "Cyclo table has not been filled\r\nor cyclo size is big"),
                 QStringLiteral("Таблица циклограммы не заполнена\r\nили циклограмма слишком велика"));
        // The toolkit's own texts come from its Russian translation.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        // Switching back has to take the Russian translation out again, because English has no
        // file that could replace it.
        m_language->setLanguage(QStringLiteral("en"));
        QCOMPARE(QCoreApplication::translate("QObject", "Search tool"), QStringLiteral("Search tool"));
    }

    void languageMenu_data()
    {
        QTest::addColumn<QString>("current");
        // A list, although one name is expected: comparing lists also catches a menu with two
        // checked entries or with none.
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("en") << "en" << QStringList{"en"};
        QTest::newRow("ru") << "ru" << QStringList{"ru"};
        // Without a translation the window stays English.
        QTest::newRow("de") << "de" << QStringList{"en"};
        QTest::newRow("locale C") << "C" << QStringList{"en"};
        QTest::newRow("no code") << "" << QStringList{"en"};
    }

    void languageMenu()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, checked);
        auto window = makeWindow();
        window->buildLanguageMenu(m_language->languages(), current);
        auto* menu = window->findChild<QMenu*>(QStringLiteral("menuLanguage"));
        QStringList entries;
        QStringList checkedEntries;
        for (QAction* entry : menu->actions()) {
            entries << entry->text();
            if (entry->isChecked())
                checkedEntries << entry->text();
        }
        QCOMPARE(entries, (QStringList{"en", "ru"}));
        QCOMPARE(checkedEntries, checked);
    }

    // A language switch must change the texts of an open window without loading the file again.
    // The curves and the operator's zoom are therefore recorded first and compared after switching
    // to Russian; the zoom level is checked again after the return to English.
    void switchingToRussianRetranslatesAndKeepsThePlot()
    {
        m_tools->add(0, QStringLiteral("Tuvo-K1"), 1701);
        const QString path = existingFile(QStringLiteral("plotted.kdt"));
        m_tools->files.insert(path, gaugeLog(40));
        auto window = makeWindow();
        // The menu entries switch the language through this object, so the window is given it
        // before an entry is triggered.
        window->setLanguage(m_language.get());
        window->buildLanguageMenu(m_language->languages(), QStringLiteral("en"));
        m_dialogs->file = path;
        action(*window, "action_Open")->trigger();
        QVERIFY(openingDone(*window));
        QVERIFY(plotDock(*window)->isVisible());
        const int curves = curveCount(*window->plot());
        QVERIFY(curves > 0);

        CombinedPlot* plot = window->plot();
        Zoomer* zoomer = plot->plotAxis(0).zoomer;
        const QRectF base = zoomer->zoomBase();
        // Zooms to the middle half of the x axis: with a base from 0 to 40 the view becomes 10 to
        // 30. This adds one rectangle to the zoom stack, so its index goes from 0 to 1, the value
        // compared after each switch.
        zoomer->zoom(QRectF(base.left() + base.width() / 4, base.top(), base.width() / 2, base.height() / 2));
        const QwtInterval zoomed = plot->axisInterval(QwtPlot::xBottom);
        QVERIFY(zoomed.width() < base.width());

        auto* menu = window->findChild<QMenu*>(QStringLiteral("menuLanguage"));
        // The menu's entries are read anew at each call, so the same check serves before and after
        // a switch.
        const auto checkedEntries = [menu] {
            QStringList checked;
            for (QAction* entry : menu->actions()) {
                if (entry->isChecked())
                    checked << entry->text();
            }
            return checked;
        };
        QCOMPARE(checkedEntries(), QStringList{"en"});
        // The entries follow the order of Language::languages(), so index 1 is Russian and index 0
        // English.
        menu->actions().at(1)->trigger();

        // The settings are compared without waiting, so they must be written while the entry is
        // being handled. The second key records that the language was chosen by hand.
        QCOMPARE(QSettings().value(QStringLiteral("app/lang")).toString(), QStringLiteral("ru"));
        QCOMPARE(QSettings().value(QStringLiteral("app/lang_hand_changed")).toBool(), true);
        // The language-change event reaches the windows through the event loop.
        QTRY_COMPARE(action(*window, "actionRead")->text(), QStringLiteral("Читать данные"));
        QCOMPARE(action(*window, "actionStart")->toolTip(), QStringLiteral("Запустить прибор"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("header_tool"))->text(), QStringLiteral("Приборы"));
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("menu_File"))->title(), QStringLiteral("&Файл"));
        QCOMPARE(plotDock(*window)->windowTitle(), QStringLiteral("Панель отрисовки"));
        QVERIFY(plotDock(*window)->isVisible());
        // The same number as before the switch: the curves were neither dropped nor added a second
        // time when the axis titles were translated.
        QCOMPARE(curveCount(*window->plot()), curves);
        QCOMPARE(window->plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Температура [C]"));
        QCOMPARE(checkedEntries(), QStringList{"ru"});
        // The view stays as the operator zoomed it.
        QCOMPARE(zoomer->zoomRectIndex(), 1u);
        QCOMPARE(plot->axisInterval(QwtPlot::xBottom).minValue(), zoomed.minValue());
        QCOMPARE(plot->axisInterval(QwtPlot::xBottom).maxValue(), zoomed.maxValue());

        // The way back is tested too, because the English texts must return to a window that has
        // already been translated once.
        menu->actions().at(0)->trigger();
        QCOMPARE(QSettings().value(QStringLiteral("app/lang")).toString(), QStringLiteral("en"));
        QTRY_COMPARE(action(*window, "actionRead")->text(), QStringLiteral("Read"));
        QCOMPARE(window->plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Temperature [C]"));
        QCOMPARE(checkedEntries(), QStringList{"en"});
        QCOMPARE(zoomer->zoomRectIndex(), 1u);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
