/*
 * Drives the main window against fake gauges and reads back, for each gauge, the program its
 * cyclogram editor holds. Before each test the settings are cleared and a new FakeTools goes into
 * the global appContext, so the window must be made after that. Gauges are added before the window
 * is shown or announced later through plugIn(). Programs are compared as lists of steps, and each
 * gauge's own program differs from the typed one, so a replaced program shows up as a mismatch.
 */
#include "program/AppContext.h"
#include "tests/FakeGauges.h"
#include "tests/PrivateDataHome.h"
#include "tests/ProgramSteps.h"
#include "tests/WindowFixtures.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/TuvoApp.h"

#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window's cyclogram editor while gauges are selected, plugged in
// and unplugged: the program the operator typed stays until the operator
// changes it.
class TestWindowProgram : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    QTemporaryDir m_dir;
    // Owned here; appContext gets only the plain pointer.
    std::unique_ptr<FakeTools> m_tools;
    ScriptedDialogs* m_dialogs = nullptr;

    static CycloGrammaEditor* editorOf(TuvoApp& window) { return window.findChild<CycloGrammaEditor*>(); }

    static QSpinBox* spinBox(TuvoApp& window, int row, int column)
    {
        auto* table = editorOf(window)->findChild<QTableWidget*>(QStringLiteral("table"));
        return qobject_cast<QSpinBox*>(table->cellWidget(row, column));
    }

    // A gauge without a program gives {{-1}}, which no test expects, so the comparison fails with
    // a message instead of following a null pointer.
    static Steps programOfGauge(TuvoApp& window, IDeviceId id)
    {
        const QSharedPointer<Cyclogramma> program = editorOf(window)->cyclograms().value(id);
        return program ? stepsOf(*program) : Steps{{-1}};
    }

    // A gauge that comes while the window is open, as the tool manager reports it.
    void plugIn(IDeviceId id, quint32 serialNumber, const Steps& program)
    {
        // The program is set before the signal goes out, because a directly connected slot runs
        // during the emit and may read it.
        m_tools->add(id, QStringLiteral("Tuvo-K1"), serialNumber)->program = programOf(program);
        emit m_tools->deviceFound(id);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_dir.isValid());
        keepSettingsIn(m_dir);
    }

    void init()
    {
        QSettings().clear();
        m_tools = std::make_unique<FakeTools>();
        appContext.setToolManager(m_tools.get());
    }

    void cleanup()
    {
        // The context lets go of the tools before they are destroyed; the other order would leave
        // it a dangling pointer.
        appContext.setToolManager(nullptr);
        m_tools.reset();
    }

    void untouchedEditorShowsTheSelectedGaugesOwnProgram()
    {
        m_tools->add(1, QStringLiteral("Tuvo-K1"), 1701)->program = programOf({{3600, 1, 10, 0}});
        m_tools->add(2, QStringLiteral("Tuvo-K1"), 1702)->program = programOf({{7200, 0, 1, 0}});
        const std::unique_ptr<TuvoApp> window = shownWindow(m_dialogs);
        selectGauges(*window, {1});
        QCOMPARE(programOfGauge(*window, 1), (Steps{{3600, 1, 10, 0}}));
        selectGauges(*window, {2});
        QCOMPARE(editorOf(*window)->shownGauges(), QList<IDeviceId>{2});
        QCOMPARE(programOfGauge(*window, 2), (Steps{{7200, 0, 1, 0}}));
    }

    void typedProgramStaysWhileGaugesComeAndGo()
    {
        m_tools->add(1, QStringLiteral("Tuvo-K1"), 1701)->program = programOf({{3600, 1, 10, 0}});
        m_tools->add(2, QStringLiteral("Tuvo-K1"), 1702)->program = programOf({{7200, 0, 1, 0}});
        const std::unique_ptr<TuvoApp> window = shownWindow(m_dialogs);
        selectGauges(*window, {1});
        // Changes the third value of the step from 10 to 25, giving {3600, 1, 25, 0}.
        spinBox(*window, 3, 6)->setValue(25);
        const Steps typed{{3600, 1, 25, 0}};

        plugIn(3, 1703, {{600, 0, 1, 0}});
        QCOMPARE(editorOf(*window)->shownGauges(), QList<IDeviceId>{1});
        QCOMPARE(programOfGauge(*window, 1), typed);

        // Gauge 3 came with {600, 0, 1, 0}, yet takes the typed program on being selected.
        selectGauges(*window, {1, 3});
        QCOMPARE(programOfGauge(*window, 3), typed);
        QCOMPARE(spinBox(*window, 3, 9)->value(), 25);

        // A selected gauge unplugged takes only its own column away.
        m_tools->unplug(3);
        QCOMPARE(editorOf(*window)->shownGauges(), QList<IDeviceId>{1});
        QCOMPARE(programOfGauge(*window, 1), typed);

        // The last one unplugged leaves the program for the next selection.
        m_tools->unplug(1);
        QVERIFY(editorOf(*window)->shownGauges().isEmpty());
        plugIn(4, 1704, {{600, 0, 1, 0}});
        // Neither gauge was selected before, and their own programs start with 7200 and 600.
        selectGauges(*window, {2, 4});
        QCOMPARE(programOfGauge(*window, 2), typed);
        QCOMPARE(programOfGauge(*window, 4), typed);
    }
};

QTEST_MAIN(TestWindowProgram)
#include "tst_windowprogram.moc"
