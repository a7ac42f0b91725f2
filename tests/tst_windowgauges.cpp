/*
 * Checks the chain from a plugged-in gauge to the screen: a simulator process puts a link into
 * m_ports, the tool manager finds it on refresh(), the window reads it through the job manager,
 * and the tests look at the window, the dialogs and the files. initTestCase() builds both managers
 * once and shares them through appContext. Each test plugs its own gauges and makes its own
 * window; m_dialogs->folder has to be set before a read, as the scripted dialogs answer for the
 * operator. cleanup() unplugs the gauges and waits until the tool manager holds none.
 */
#include "gauges/ToolManager.h"
#include "jobs/DeviceJobManager.h"
#include "model/IDevice.h"
#include "model/IDriver.h"
#include "program/AppContext.h"
#include "tests/PrivateDataHome.h"
#include "tests/SimProcess.h"
#include "tests/SimulatedTools.h"
#include "tests/WindowFixtures.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/ProgressForm.h"
#include "ui/TuvoApp.h"

#include <QAction>
#include <QDockWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The main window with the real plug-ins and job manager, against simulated
// gauges: what a read leaves on the screen, and that a failing gauge is named
// and never leaves the window disabled.
class TestWindowGauges : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // Reply time-outs at a fifth, so that a silent gauge fails quickly.
    static constexpr double TimeoutScale = 0.2;
    // An upper limit, not a delay: the QTRY macros go on as soon as their condition holds, so the
    // two minutes pass in full only when a test fails.
    static constexpr int JobTimeoutMs = 120000;

    // Declared before m_sims and m_tools, so it is destroyed after them and the link directory
    // outlasts whatever still uses it.
    QTemporaryDir m_ports;
    QTemporaryDir m_files;
    std::unique_ptr<ToolManager> m_tools;
    std::unique_ptr<DeviceJobManager> m_jobs;
    std::vector<std::unique_ptr<SimProcess>> m_sims;
    // Not owned: the dialogs belong to the window of the latest makeWindow() call, so the pointer
    // must not be used once that window is gone.
    ScriptedDialogs* m_dialogs = nullptr;
    // Shared by plug() and freshFolder() and not reset between tests, so neither a gauge name nor
    // an output folder comes up twice in a run.
    int m_counter = 0;

    QStringList presentPorts() const { return SimProcess::linksIn(m_ports.path()); }

    // Starts a simulated gauge and waits until the tool manager registered it.
    IDeviceId plug(const QString& model, const QStringList& extra)
    {
        // The first gauge plugged in a run, if a k1, is named "k1-1". failingGaugeIsNamed()
        // searches for the "k2-" part of such a name.
        const QString name = QStringLiteral("%1-%2").arg(model).arg(++m_counter);
        auto sim = SimProcess::start(m_ports.path(), model, name, extra);
        if (!sim)
            return -1;
        // The spy has to exist before refresh(). wait() counts just the signals that come after it
        // is called, so this relies on deviceFound arriving through the event loop and not inside
        // refresh() itself.
        QSignalSpy found(m_tools.get(), &IToolManager::deviceFound);
        m_tools->refresh();
        if (!found.wait(15000))
            return -1;
        // Kept only once registered; on the early returns the simulator is destroyed with its
        // local pointer. The newest gauge is thus the last element, which
        // typedProgramOutlivesAGaugeThatComesAndGoes() relies on.
        m_sims.push_back(std::move(sim));
        return found.first().first().toInt();
    }

    std::unique_ptr<TuvoApp> makeWindow()
    {
        auto window = std::make_unique<TuvoApp>();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Taken before the move below, which leaves the local pointer empty.
        m_dialogs = dialogs.get();
        window->setDialogs(std::move(dialogs));
        window->resize(1194, 673);
        window->show();
        return window;
    }

    QString freshFolder()
    {
        const QString folder = m_files.filePath(QStringLiteral("out%1").arg(++m_counter));
        QDir().mkpath(folder);
        return folder;
    }

    static QDockWidget* plotDock(TuvoApp& window)
    {
        return window.findChild<QDockWidget*>(QStringLiteral("plotWidget"));
    }

    static void read(TuvoApp& window) { window.findChild<QAction*>(QStringLiteral("actionRead"))->trigger(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_ports.isValid());
        QVERIFY(m_files.isValid());
        // Has to come before the first window, so that settings opened with the default
        // constructor go to INI files under m_files and leave those of the user alone.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_files.filePath(QStringLiteral("settings")));
        qputenv("VANDREL_PORTS_DIR", m_ports.path().toUtf8());
        // The ports are passed as a callback and not as a list, so links that plug() creates later
        // can still be found. The callback captures this, and cleanupTestCase() destroys the tool
        // manager while the test object still exists.
        m_tools = simulatedGaugeTools([this] { return presentPorts(); }, TimeoutScale);
        QVERIFY(m_tools);
        QCOMPARE(m_tools->loadedDrivers().size(), 2);
        m_jobs = std::make_unique<DeviceJobManager>();
        appContext.setToolManager(m_tools.get());
        appContext.setJobManager(m_jobs.get());
    }

    void cleanup()
    {
        // Runs after a failed test too. The simulators end first and refresh() follows, so that
        // the manager can notice the ports are gone; a gauge left over here would show up in the
        // window of the next test.
        for (auto& sim : m_sims)
            sim->stop();
        m_sims.clear();
        m_tools->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(m_tools->count(), 0, 10000);
    }

    void cleanupTestCase()
    {
        // appContext holds plain pointers, so they are cleared before the managers they point to
        // are destroyed.
        appContext.setJobManager(nullptr);
        appContext.setToolManager(nullptr);
        m_jobs.reset();
        m_tools.reset();
    }

    void readOfOneGaugeOpensItsFile()
    {
        const IDeviceId id = plug(QStringLiteral("k1"), {QStringLiteral("--record-length"), QStringLiteral("600")});
        QVERIFY(id >= 0);
        auto window = makeWindow();
        selectGauges(*window, {id});
        m_dialogs->folder = freshFolder();
        read(*window);
        // Checked straight after the trigger, before the event loop runs again: the window must be
        // disabled by the time the command returns. Without this the wait below could succeed on a
        // read that did not start.
        QVERIFY(!window->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), JobTimeoutMs);
        QVERIFY(openingDone(*window));

        QVERIFY(m_dialogs->criticals.isEmpty());
        const QString file = window->source().fileName;
        QCOMPARE(QFileInfo(file).absolutePath(), m_dialogs->folder);
        QVERIFY(file.endsWith(QStringLiteral(".kdt")));
        QVERIFY(!window->source().log.isNull());
        QVERIFY(window->source().log->size() > 0);
        QVERIFY(plotDock(*window)->isVisible());
        QVERIFY(window->findChild<QAction*>(QStringLiteral("actionSave_as_LAS_file"))->isEnabled());
        QCOMPARE(window->jobKind(), JobReport::NoJob);
    }

    void readOfTwoGaugesOpensNothing()
    {
        const IDeviceId first = plug(QStringLiteral("k1"), {QStringLiteral("--record-length"), QStringLiteral("600")});
        const IDeviceId second = plug(QStringLiteral("k2"), {QStringLiteral("--record-length"), QStringLiteral("600")});
        QVERIFY(first >= 0 && second >= 0);
        auto window = makeWindow();
        selectGauges(*window, {first, second});
        m_dialogs->folder = freshFolder();
        read(*window);
        QVERIFY(!window->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), JobTimeoutMs);
        QVERIFY(openingDone(*window));

        QVERIFY(m_dialogs->criticals.isEmpty());
        // Both copies are on disk although no file is open: the number of gauges read decides
        // whether the window opens a result, not the success of the read.
        QCOMPARE(QDir(m_dialogs->folder).entryList({QStringLiteral("*.kdt")}).size(), 2);
        QVERIFY(window->source().fileName.isEmpty());
        QVERIFY(window->source().log.isNull());
        QVERIFY(plotDock(*window)->isHidden());
    }

    void failingGaugeIsNamed()
    {
        const IDeviceId good = plug(QStringLiteral("k1"), {QStringLiteral("--record-length"), QStringLiteral("600")});
        // The serial number gives the failure text something unmistakable to be searched for; the
        // good gauge is plugged without one of its own.
        const IDeviceId silent = plug(QStringLiteral("k2"),
                                      {QStringLiteral("--serial"),
                                       QStringLiteral("4711"),
                                       QStringLiteral("--record-length"),
                                       QStringLiteral("20000"),
                                       QStringLiteral("--silent-after"),
                                       QStringLiteral("12")});
        QVERIFY(good >= 0 && silent >= 0);
        auto window = makeWindow();
        selectGauges(*window, {good, silent});
        m_dialogs->folder = freshFolder();
        read(*window);
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), JobTimeoutMs);
        QVERIFY(openingDone(*window));

        // The failure box comes once the job has ended, which may be after
        // the window is given back.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->criticals.size(), 1, JobTimeoutMs);
        const QString message = m_dialogs->criticals.first().text;
        QVERIFY2(message.contains(QStringLiteral("4711")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("k2-")), qPrintable(message));
        QVERIFY(!window->progressForm()->isVisible());
    }

    // The program typed for one gauge while another is plugged in, selected
    // beside it and unplugged again.
    void typedProgramOutlivesAGaugeThatComesAndGoes()
    {
        const IDeviceId first = plug(QStringLiteral("k1"), {QStringLiteral("--record-length"), QStringLiteral("600")});
        QVERIFY(first >= 0);
        auto window = makeWindow();
        selectGauges(*window, {first});
        auto* editor = window->findChild<CycloGrammaEditor*>(QStringLiteral("cycloEditor"));
        auto* table = editor->findChild<QTableWidget*>(QStringLiteral("table"));
        // The edit below is made in row 3, the fourth row, so the table needs at least four.
        QVERIFY(table->rowCount() > 3);
        auto* days = qobject_cast<QSpinBox*>(table->cellWidget(3, 2));
        // One more than the value found makes the program differ from the loaded one without the
        // test having to know what that was.
        days->setValue(days->value() + 1);
        // A copy, not the pointer, so that later changes in the editor cannot alter what they are
        // compared with.
        const Cyclogramma typed = *editor->cyclograms().value(first);

        const IDeviceId second = plug(QStringLiteral("k2"), {QStringLiteral("--record-length"), QStringLiteral("600")});
        QVERIFY(second >= 0);
        QCOMPARE(editor->shownGauges(), QList<IDeviceId>{first});
        QVERIFY(editor->cyclograms().value(first)->isEqual(typed));

        selectGauges(*window, {first, second});
        // Its own driver's rules hold the parameters; the steps are the typed ones.
        QVERIFY(*editor->cyclograms().value(second) == typed);
        // The typed steps live in the editor alone so far: the program the tool manager holds for
        // the second gauge must be unchanged until a job sends it.
        QVERIFY(!(m_tools->get(second)->cyclogramma() == typed));

        QSignalSpy removed(m_tools.get(), &IToolManager::deviceRemove);
        // The last simulator is the second gauge, since it was plugged last.
        m_sims.back()->stop();
        m_sims.pop_back();
        m_tools->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QCOMPARE(editor->shownGauges(), QList<IDeviceId>{first});
        QVERIFY(editor->cyclograms().value(first)->isEqual(typed));
        QCOMPARE(qobject_cast<QSpinBox*>(table->cellWidget(3, 2))->value(), days->value());
    }

    // Two gauges side by side in the editor while a file is plotted. With
    // VANDREL_WINDOW_SHOT set, the window is saved there as a PNG to look at.
    void twoGaugesBesideAPlot()
    {
        const IDeviceId first = plug(QStringLiteral("k1"), {QStringLiteral("--record-length"), QStringLiteral("3600")});
        const IDeviceId second = plug(QStringLiteral("k2"), {QStringLiteral("--record-length"), QStringLiteral("600")});
        QVERIFY(first >= 0 && second >= 0);
        auto window = makeWindow();
        // Just one gauge is read, because a read of two would open no file and leave no plot to
        // check.
        selectGauges(*window, {first});
        m_dialogs->folder = freshFolder();
        read(*window);
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), JobTimeoutMs);
        QVERIFY(openingDone(*window));
        QVERIFY(plotDock(*window)->isVisible());

        selectGauges(*window, {first, second});
        auto* editor = window->findChild<CycloGrammaEditor*>(QStringLiteral("cycloEditor"));
        // The order counts in this comparison: the gauge plugged first has to come first among the
        // keys.
        QCOMPARE(editor->cyclograms().keys(), (QList<IDeviceId>{first, second}));
        QVERIFY(plotDock(*window)->isVisible());
        QVERIFY(!window->findChild<QAction*>(QStringLiteral("actionToolInfo"))->isEnabled());

        const QString shot = qEnvironmentVariable("VANDREL_WINDOW_SHOT");
        // Unset and empty mean the same here, no picture. When a path is given, a picture that
        // cannot be saved fails the test.
        if (!shot.isEmpty())
            QVERIFY(window->grab().save(shot));
    }
};

// QTEST_MAIN supplies main(). The include after it is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestWindowGauges)
#include "tst_windowgauges.moc"
