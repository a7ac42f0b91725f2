/*
 * Drives a CycloGrammaEditor and its file actions as an operator would, over fake gauges held in
 * m_tools, then checks both the table on screen and the programs the editor holds. init() builds
 * fresh tools for each run, and showTwo() puts programs into the gauges before selecting them,
 * because selection is what fills the editor. The static helpers turn rows and columns into
 * widgets, menus and texts; three heading rows come first, so step n sits in row n + 2. File tests
 * answer the dialogs from a ScriptedDialogs, and the last test swaps the fakes for simulator
 * processes.
 */
#include "gauges/ToolManager.h"
#include "jobs/CyclogramFile.h"
#include "model/IDriver.h"
#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "tests/FakeGauges.h"
#include "tests/ProgramSteps.h"
#include "tests/SimProcess.h"
#include "tests/SimulatedTools.h"
#include "tests/WindowFixtures.h"
#include "ui/CycloGrammaEditor.h"
#include "ui/ProgramFileActions.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The cyclogram editor: table layout, agreement of the selected gauges'
// programs, cell editing, the step menu, and the drivers' editing rules.
class TestCycloEditor : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() and dropped by cleanup(), so gauges, limits and rules set in one test or
    // data row do not reach the next.
    std::unique_ptr<InstalledTools> m_tools;
    // Holds the settings file, so it has to live as long as the test object; the folder is deleted
    // with it.
    QTemporaryDir m_settings;

    // Columns the tests count on: 0 and 1 for the step number, 2 days, 3 hours, 4 minutes, then
    // three per gauge in selection order: on/off, interval, continuous. The gauge at position k,
    // from 0, starts at column 5 + 3k, so the second starts at 8 and the third has its interval in
    // column 12.
    static QTableWidget* tableOf(CycloGrammaEditor& editor)
    {
        return editor.findChild<QTableWidget*>(QStringLiteral("table"));
    }

    // Finds the editing widget of type T in a cell. Callers use the result without a null check,
    // so row and column must name a cell that really holds a T; a wrong column crashes the test
    // instead of failing a comparison.
    template <typename T> static T* cell(CycloGrammaEditor& editor, int row, int column)
    {
        QWidget* widget = tableOf(editor)->cellWidget(row, column);
        if (!widget)
            return nullptr;
        // The cell widget may be the wanted control itself or a container around it, so the cast
        // is tried first and the children are searched after that.
        if (auto* direct = qobject_cast<T*>(widget))
            return direct;
        return widget->findChild<T*>();
    }

    // Takes the first column of a gauge's group, because the heading in row 0 spans three columns
    // and its widget sits in the leftmost. The text is rich text, with <br> between its lines. A
    // cell without a label gives an empty string, which then fails the caller's comparison.
    static QString headerOf(CycloGrammaEditor& editor, int firstColumn)
    {
        auto* label = qobject_cast<QLabel*>(tableOf(editor)->cellWidget(0, firstColumn));
        return label ? label->text() : QString();
    }

    // Collects the step numbers as shown, from row 3 down. A row without an item adds an empty
    // string instead of being skipped, so a forgotten number shows up as a mismatch and not as a
    // shorter list.
    static QStringList numbers(CycloGrammaEditor& editor)
    {
        QStringList shown;
        QTableWidget* table = tableOf(editor);
        for (int row = 3; row < table->rowCount(); ++row)
            shown << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
        return shown;
    }

    static QString summaryOf(CycloGrammaEditor& editor)
    {
        return editor.findChild<QLabel*>(QStringLiteral("programSummary"))->text();
    }

    // Returns the full path, or an empty string when the file cannot be opened or is written
    // short. The folder must exist, since QFile does not create directories. The file is closed
    // when the function returns, so the bytes are on disk before the editor reads them.
    static QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return path;
    }

    // A file that cannot be opened gives an empty array, the same as an empty file, so this is of
    // use only where some content is expected.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QMenu* menu(CycloGrammaEditor& editor, const char* name)
    {
        return editor.findChild<QMenu*>(QLatin1String(name));
    }

    // Actions are found by position, so reordering a menu breaks the tests. In stepMenu 0 inserts
    // after the clicked step, 1 inserts before it and 2 deletes it; in emptyMenu 0 adds the first
    // step.
    static QAction* action(QMenu* menu, int index) { return menu->actions().at(index); }

    // Right-click on a cell; returns the menu that opened, if any.
    static QMenu* rightClick(CycloGrammaEditor& editor, int row, int column)
    {
        QTableWidget* table = tableOf(editor);
        // A menu opened by an earlier call may still be visible, and would be taken for the answer
        // to this click.
        for (const char* name : {"stepMenu", "emptyMenu"})
            menu(editor, name)->hide();
        // Calls the handler directly with a point in the viewport, as the table's context menu
        // signal would. The handler has to return with the menu still open, or the visibility
        // check below would find nothing.
        editor.onCustomMenuRequested(table->visualRect(table->model()->index(row, column)).center());
        for (const char* name : {"stepMenu", "emptyMenu"}) {
            if (menu(editor, name)->isVisible())
                return menu(editor, name);
        }
        return nullptr;
    }

    // Two gauges, ids 1 and 2, with the given programs; the editor shows both.
    void showTwo(CycloGrammaEditor& editor, const Steps& first, const Steps& second)
    {
        m_tools->add(1, QStringLiteral("Tuvo-K1"), 1701)->program = programOf(first);
        m_tools->add(2, QStringLiteral("Tuvo-K2"), 2042)->program = programOf(second);
        editor.resize(900, 500);
        editor.show();
        editor.setCurrentSelectedDevices({1, 2});
    }

private slots:
    // Saving and loading remember folders: in a settings file of the test's own.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Must happen before the first init(), which clears whatever QSettings points at; QtTest
        // runs initTestCase() ahead of it.
        keepSettingsIn(m_settings);
    }

    // QtTest calls this before each test function and again for each data row, so a folder
    // remembered by one save or load cannot become the starting folder of the next.
    void init()
    {
        QSettings().clear();
        m_tools = std::make_unique<InstalledTools>();
    }
    void cleanup() { m_tools.reset(); }

    void agreeingProgramsShowEachGaugesValues()
    {
        CycloGrammaEditor editor;
        // Each step reads {seconds, on/off, interval, continuous}. The two programs have the same
        // step count and durations and differ in their parameters alone, which still counts as
        // agreeing: the durations are shared, the parameters stay per gauge.
        showTwo(editor, {{3600, 1, 10, 0}, {90061, 0, 60, 0}}, {{3600, 0, 20, 1}, {90061, 1, 30, 0}});
        QTableWidget* table = tableOf(editor);
        // Three heading rows plus two steps make 5 rows; five common columns plus three for each
        // of two gauges make 11.
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->columnCount(), 11);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Duration"));
        QCOMPARE(table->item(2, 4)->text(), QStringLiteral("Minutes"));
        QCOMPARE(table->item(2, 6)->text(), QStringLiteral("Interval [s]"));
        QCOMPARE(table->item(2, 5)->text(), QStringLiteral(" [On/Off]"));
        QCOMPARE(table->columnSpan(0, 5), 3);
        QCOMPARE(table->columnSpan(0, 8), 3);
        QCOMPARE(numbers(editor), (QStringList{"1", "2"}));

        // 90061 s: 1 day, 1 hour, 1 minute (the second is not shown).
        QCOMPARE(cell<QSpinBox>(editor, 4, 2)->value(), 1);
        QCOMPARE(cell<QSpinBox>(editor, 4, 3)->value(), 1);
        QCOMPARE(cell<QSpinBox>(editor, 4, 4)->value(), 1);
        QCOMPARE(cell<QSpinBox>(editor, 3, 3)->value(), 1);

        QCOMPARE(cell<QCheckBox>(editor, 3, 5)->isChecked(), true);
        QCOMPARE(cell<QSpinBox>(editor, 3, 6)->value(), 10);
        QCOMPARE(cell<QCheckBox>(editor, 3, 8)->isChecked(), false);
        QCOMPARE(cell<QSpinBox>(editor, 3, 9)->value(), 20);
        QCOMPARE(cell<QCheckBox>(editor, 3, 10)->isChecked(), true);
        QCOMPARE(cell<QSpinBox>(editor, 4, 9)->value(), 30);

        QVERIFY(headerOf(editor, 5).startsWith(QStringLiteral("Tuvo-K1<br>SN: 1701<br>")));
        QVERIFY(headerOf(editor, 8).startsWith(QStringLiteral("Tuvo-K2<br>SN: 2042<br>")));
        // The stored duration is still 90061 although the spin boxes add up to 90060: filling the
        // table must not write the rounded value back into the program.
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{3600, 0, 20, 1}, {90061, 1, 30, 0}}));
    }

    // The parameters are the same in every row, so what makes the programs disagree is the step
    // count or a duration. In the second row the counts match and the first step is equal; 120
    // against 180 seconds in the second step is enough to empty both.
    void disagreeingProgramsAreEmptied_data()
    {
        QTest::addColumn<Steps>("first");
        QTest::addColumn<Steps>("second");
        QTest::newRow("step count") << Steps{{60, 1, 5, 0}} << Steps{{60, 1, 5, 0}, {60, 1, 5, 0}};
        QTest::newRow("duration") << Steps{{60, 1, 5, 0}, {120, 1, 5, 0}} << Steps{{60, 1, 5, 0}, {180, 1, 5, 0}};
        QTest::newRow("one has none") << Steps{} << Steps{{60, 1, 5, 0}};
    }

    void disagreeingProgramsAreEmptied()
    {
        QFETCH(Steps, first);
        QFETCH(Steps, second);
        CycloGrammaEditor editor;
        showTwo(editor, first, second);
        // Only the heading rows are left.
        QCOMPARE(tableOf(editor)->rowCount(), 3);
        QCOMPARE(editor.cyclograms().value(1)->size(), 0);
        QCOMPARE(editor.cyclograms().value(2)->size(), 0);
        // The gauges keep their own programs until a start writes new ones.
        QCOMPARE(m_tools->gauges.value(2)->program.size(), second.size());

        // With no steps there is no step number to click, so a column title opens the menu. Once
        // steps exist, the same cell opens nothing, as stepMenuOpensOnlyOnAStepNumber() checks.
        QMenu* opened = rightClick(editor, 2, 6);
        QVERIFY(opened);
        QCOMPARE(opened->objectName(), QStringLiteral("emptyMenu"));
        action(opened, 0)->trigger();
        // A new step is the same for each gauge: 60 s, sampling on, interval 5, continuous off.
        // Other tests count on these values wherever a step is inserted.
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), (Steps{{60, 1, 5, 0}}));
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{60, 1, 5, 0}}));
        QCOMPARE(numbers(editor), QStringList{"1"});
        QCOMPARE(cell<QSpinBox>(editor, 3, 4)->value(), 1);
        QCOMPARE(cell<QSpinBox>(editor, 3, 9)->value(), 5);
    }

    void editsReachTheRightPrograms()
    {
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}}, {{60, 1, 20, 0}});
        // Column 9 is the interval and column 8 the on/off box of gauge 2; gauge 1 must stay as it
        // was.
        cell<QSpinBox>(editor, 3, 9)->setValue(25);
        cell<QCheckBox>(editor, 3, 8)->setChecked(false);
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), (Steps{{60, 1, 10, 0}}));
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{60, 0, 25, 0}}));

        // Hours and minutes accept more than a day's worth; the duration is computed from all three.
        cell<QSpinBox>(editor, 3, 3)->setValue(30);
        // Clears the minute left from the original 60 s. The duration is then 0 days + 30 h + 0
        // min = 108000 s, and both gauges get it because the duration columns are shared.
        cell<QSpinBox>(editor, 3, 4)->setValue(0);
        QCOMPARE(editor.cyclograms().value(1)->at(0).interval.value(), 30u * 3600u);
        QCOMPARE(editor.cyclograms().value(2)->at(0).interval.value(), 30u * 3600u);
        // A changed duration also refreshes the headings: 30 hours give 30.0. Gauge 2 has sampling
        // off by now and shows the same figure.
        QVERIFY(headerOf(editor, 5).contains(QStringLiteral("Power: 30.0 [mA*H]")));
        QVERIFY(headerOf(editor, 8).contains(QStringLiteral("Power: 30.0 [mA*H]")));
    }

    // Both columns of the step number open the menu, while durations, parameters and the heading
    // rows do not. The rows given here are table rows, so 3 is step 1 and 4 is step 2.
    void stepMenuOpensOnlyOnAStepNumber_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("opens");
        QTest::newRow("step number") << 3 << 0 << true;
        QTest::newRow("step number, covered half") << 4 << 1 << true;
        QTest::newRow("duration") << 3 << 3 << false;
        QTest::newRow("parameter") << 4 << 6 << false;
        QTest::newRow("column title") << 2 << 6 << false;
        QTest::newRow("corner") << 1 << 0 << false;
    }

    void stepMenuOpensOnlyOnAStepNumber()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, opens);
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}, {60, 1, 10, 0}}, {{60, 1, 20, 0}, {60, 1, 20, 0}});
        QMenu* opened = rightClick(editor, row, column);
        QCOMPARE(opened != nullptr, opens);
        if (opened)
            QCOMPARE(opened->objectName(), QStringLiteral("stepMenu"));
    }

    // The row names give the step count and the limits. Gauge 1 keeps the limit it was created
    // with and only gauge 2's changes, so "4 of 16 and 4" shows that one full gauge blocks
    // inserting for both, as their programs must keep the same number of steps.
    void insertingStopsAtTheSmallestLimit_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("secondLimit");
        QTest::addColumn<bool>("canInsert");
        QTest::newRow("15 of 16") << 15 << 16 << true;
        QTest::newRow("16 of 16") << 16 << 16 << false;
        QTest::newRow("4 of 16 and 4") << 4 << 4 << false;
        QTest::newRow("3 of 16 and 4") << 3 << 4 << true;
    }

    void insertingStopsAtTheSmallestLimit()
    {
        QFETCH(int, steps);
        QFETCH(int, secondLimit);
        QFETCH(bool, canInsert);
        Steps program;
        for (int i = 0; i < steps; ++i)
            program << QList<int>{60, 1, 10, 0};
        CycloGrammaEditor editor;
        showTwo(editor, program, program);
        // Changed after the editor is filled, so the menu has to take the limit into account when
        // it opens and not from the time of selection.
        m_tools->gauges.value(2)->stepLimit = secondLimit;
        QMenu* opened = rightClick(editor, 3, 0);
        QVERIFY(opened);
        QCOMPARE(action(opened, 0)->isEnabled(), canInsert);
        QCOMPARE(action(opened, 1)->isEnabled(), canInsert);
        // Deleting stays possible at the limit, as it is the way back below it.
        QVERIFY(action(opened, 2)->isEnabled());
        action(opened, 0)->trigger();
        // The action is triggered in the refused cases too, and there the size must stay at steps.
        // The row count is then compared with the program, so the table cannot gain a row that the
        // program lacks.
        QCOMPARE(editor.cyclograms().value(1)->size(), canInsert ? steps + 1 : steps);
        QCOMPARE(tableOf(editor)->rowCount(), 3 + editor.cyclograms().value(1)->size());
    }

    void insertAndDeleteKeepTableAndProgramsInStep()
    {
        CycloGrammaEditor editor;
        showTwo(editor, {{120, 0, 10, 0}, {240, 0, 10, 0}}, {{120, 1, 20, 0}, {240, 1, 20, 0}});

        // The durations 120 and 240 tell the steps apart: after this insert they read 120, 60,
        // 240, and after the next one 60, 120, 60, 240.
        action(rightClick(editor, 3, 0), 0)->trigger(); // after step 1
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), (Steps{{120, 0, 10, 0}, {60, 1, 5, 0}, {240, 0, 10, 0}}));
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{120, 1, 20, 0}, {60, 1, 5, 0}, {240, 1, 20, 0}}));
        QCOMPARE(cell<QSpinBox>(editor, 4, 4)->value(), 1);
        QCOMPARE(cell<QSpinBox>(editor, 5, 4)->value(), 4);
        QCOMPARE(numbers(editor), (QStringList{"1", "2", "3"}));

        action(rightClick(editor, 3, 0), 1)->trigger(); // before step 1
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)).first(), (QList<int>{60, 1, 5, 0}));
        // The old first step has moved down to row 4 and shows its 2 minutes there.
        QCOMPARE(cell<QSpinBox>(editor, 4, 4)->value(), 2);
        QCOMPARE(numbers(editor), (QStringList{"1", "2", "3", "4"}));

        // The cells of a new row edit their own step.
        cell<QSpinBox>(editor, 4, 6)->setValue(77);
        QCOMPARE(editor.cyclograms().value(1)->at(1).params.value(1).value(), 77);

        // Removes the 120 s step, the one just given interval 77, which leaves 60, 60, 240.
        // Deleting row 5 and then row 3 leaves a single step.
        action(rightClick(editor, 4, 0), 2)->trigger(); // delete step 2
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), (Steps{{60, 1, 5, 0}, {60, 1, 5, 0}, {240, 0, 10, 0}}));
        QCOMPARE(numbers(editor), (QStringList{"1", "2", "3"}));
        action(rightClick(editor, 5, 0), 2)->trigger();
        action(rightClick(editor, 3, 0), 2)->trigger();
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{60, 1, 5, 0}}));

        // The last step cannot be deleted: the editor logs these two messages and leaves
        // everything in place. They are announced before the trigger because QtTest matches
        // messages as they arrive, and an announced message that does not come fails the test. The
        // text must match exactly, blanks included.
        QTest::ignoreMessage(QtInfoMsg, "void CycloGrammaEditor::contextMenuRemoveThis(bool)   0   3");
        QTest::ignoreMessage(QtInfoMsg, "void CycloGrammaEditor::contextMenuRemoveThis(bool)  нет строк для удаления");
        action(rightClick(editor, 3, 0), 2)->trigger();
        QCOMPARE(editor.cyclograms().value(1)->size(), 1);
        QCOMPARE(editor.cyclograms().value(2)->size(), 1);
        QCOMPARE(tableOf(editor)->rowCount(), 4);
    }

    // Once the operator has changed the program, a changed selection keeps
    // it and gives it to the gauge that comes; until then the gauges' own
    // programs fill the editor as before.
    void operatorsProgramOutlivesTheSelection_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<Steps>("kept");

        QTest::newRow("interval typed") << "interval" << Steps{{60, 1, 25, 0}, {120, 1, 10, 0}};
        QTest::newRow("duration typed") << "duration" << Steps{{60, 1, 10, 0}, {180, 1, 10, 0}};
        QTest::newRow("step inserted") << "insert" << Steps{{60, 1, 10, 0}, {60, 1, 5, 0}, {120, 1, 10, 0}};
        QTest::newRow("step deleted") << "delete" << Steps{{60, 1, 10, 0}};
        QTest::newRow("file loaded") << "load" << Steps{{3600, 1, 15, 0}};
        // Gauge 1's own program and gauge 3's disagree: both start empty.
        QTest::newRow("untouched") << "" << Steps{};
    }

    void operatorsProgramOutlivesTheSelection()
    {
        QFETCH(QString, change);
        QFETCH(Steps, kept);
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}, {120, 1, 10, 0}}, {{60, 1, 20, 0}, {120, 0, 1, 0}});
        // A single 300 s step disagrees with the program of gauge 1, so without an operator's
        // change the selection of 1 and 3 would be emptied.
        m_tools->add(3, QStringLiteral("Tuvo-K2"), 2043)->program = programOf({{300, 0, 1, 0}});
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        // The actions get their dialogs through this function, which hands out the local object by
        // reference. dialogs is declared first so that it outlives actions.
        ProgramFileActions actions(&editor, &editor, [&dialogs]() -> UserDialogs& { return dialogs; });
        if (change == QLatin1String("interval")) {
            cell<QSpinBox>(editor, 3, 6)->setValue(25);
        } else if (change == QLatin1String("duration")) {
            cell<QSpinBox>(editor, 4, 4)->setValue(3);
        } else if (change == QLatin1String("insert")) {
            action(rightClick(editor, 3, 0), 0)->trigger();
        } else if (change == QLatin1String("delete")) {
            action(rightClick(editor, 4, 0), 2)->trigger();
        } else if (change == QLatin1String("load")) {
            dialogs.file = writeFile(folder, QStringLiteral("well.txt"), "1h on 15 off\n");
            actions.loadAction()->trigger();
            QVERIFY(dialogs.criticals.isEmpty());
        }
        QCOMPARE(editor.programIsOperators(), !change.isEmpty());
        // Kept to compare the pointer itself later on, not just the steps.
        const QSharedPointer<Cyclogramma> first = editor.cyclograms().value(1);

        editor.setCurrentSelectedDevices({1, 3});
        QCOMPARE(editor.shownGauges(), (QList<IDeviceId>{1, 3}));
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), kept);
        // Gauge 3 receives the column of gauge 1, the gauge that stays, and not its own 300 s
        // step.
        QCOMPARE(stepsOf(*editor.cyclograms().value(3)), kept);
        QCOMPARE(tableOf(editor)->rowCount(), 3 + kept.size());
        QCOMPARE(tableOf(editor)->columnCount(), 11);
        if (!change.isEmpty()) {
            // Whoever holds the kept gauge's program goes on seeing its edits.
            QCOMPARE(editor.cyclograms().value(1), first);
            QVERIFY(headerOf(editor, 8).startsWith(QStringLiteral("Tuvo-K2<br>SN: 2043<br>")));
        }
        // The gauges themselves keep their own programs until a start.
        QCOMPARE(stepsOf(m_tools->gauges.value(3)->program), (Steps{{300, 0, 1, 0}}));
    }

    void selectionChangesTouchOnlyTheColumnsOfGaugesThatComeOrGo()
    {
        // Gauge 3's driver takes intervals up to 20 s only.
        m_tools->gaugeRules.insert(3, [](const CycloStep&) {
            return QMap<int, ParamRule>{
                {ParamOnOff, {true, 0, 0, 0}}, {ParamInterval, {true, 20, 1, 1}}, {ParamContinuous, {true, 0, 0, 0}}};
        });
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}}, {{60, 1, 20, 0}});
        m_tools->add(3, QStringLiteral("Tuvo-K2"), 2043)->program = programOf({{300, 0, 1, 0}});
        // The current gauge is the one whose column is copied to a newcomer, so it is set before
        // gauge 3 joins.
        editor.setCurrentDevice(1);
        cell<QSpinBox>(editor, 3, 6)->setValue(600);

        // The new gauge gets the current gauge's column, held within its own rules.
        editor.setCurrentSelectedDevices({1, 2, 3});
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), (Steps{{60, 1, 600, 0}}));
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{60, 1, 20, 0}}));
        // Gauge 3 gets 600 from gauge 1 and is held to its own maximum of 20, while gauge 1 keeps
        // 600. The limit applies to the copy and not to the source.
        QCOMPARE(stepsOf(*editor.cyclograms().value(3)), (Steps{{60, 1, 20, 0}}));
        QCOMPARE(cell<QSpinBox>(editor, 3, 6)->value(), 600);
        QCOMPARE(cell<QSpinBox>(editor, 3, 12)->value(), 20);
        QCOMPARE(cell<QSpinBox>(editor, 3, 12)->maximum(), 20);

        // A gauge that goes takes only its own column away.
        editor.setCurrentSelectedDevices({2, 3});
        QCOMPARE(editor.cyclograms().keys(), (QList<IDeviceId>{2, 3}));
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{60, 1, 20, 0}}));
        QCOMPARE(tableOf(editor)->columnCount(), 11);
        // Gauge 2 has moved to the first group, so its interval is now in column 6, where gauge 1
        // showed 600.
        QCOMPARE(cell<QSpinBox>(editor, 3, 6)->value(), 20);

        // Without a gauge the program waits, and says so.
        editor.setCurrentSelectedDevices({});
        QCOMPARE(tableOf(editor)->rowCount(), 3);
        QVERIFY(editor.cyclograms().isEmpty());
        QCOMPARE(summaryOf(editor),
                 QStringLiteral("No gauge is selected. The program stays in the editor for the gauges you select: "
                                "1 step(s), 0 d 00:01:00."));

        // What gauge 1 holds by now does not replace the operator's program.
        m_tools->gauges.value(1)->program = programOf({{999, 0, 1, 0}});
        emit m_tools->gauges.value(1)->deviceUpdate(1);
        editor.setCurrentSelectedDevices({1});
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), (Steps{{60, 1, 20, 0}}));
        QCOMPARE(numbers(editor), QStringList{"1"});
        QCOMPARE(cell<QSpinBox>(editor, 3, 4)->value(), 1);
    }

    // 100 is the first value shown in red and 99 the last plain one. The 250 row shows that values
    // above 100 are printed as they are, not cut to 100.
    void memoryLineTurnsRedAtAHundred_data()
    {
        QTest::addColumn<int>("flash");
        QTest::addColumn<QString>("line");
        QTest::newRow("99") << 99 << "<br>Flash: 99 [%]";
        QTest::newRow("100") << 100 << "<br><b><font color=red>Flash: 100 [%]</font></b>";
        QTest::newRow("250") << 250 << "<br><b><font color=red>Flash: 250 [%]</font></b>";
    }

    void memoryLineTurnsRedAtAHundred()
    {
        QFETCH(int, flash);
        QFETCH(QString, line);
        CycloGrammaEditor editor;
        showTwo(editor, {{3600, 1, 10, 0}}, {{3600, 1, 10, 0}});
        FakeGauge* gauge = m_tools->gauges.value(2).data();
        gauge->flash = flash;
        gauge->state = 1;
        // The heading is refreshed on this signal; changing the fields of the fake gauge tells the
        // editor nothing.
        emit gauge->deviceUpdate(2);
        QCOMPARE(headerOf(editor, 8),
                 QStringLiteral("Tuvo-K2<br>SN: 2042<br><b><font color=green> [status Work] </font></b>"
                                "<br>Power: 1.0 [mA*H]")
                     + line);
        // Gauge 1 has its own figure, so the update of gauge 2 must not reach its heading.
        QVERIFY(headerOf(editor, 5).endsWith(QStringLiteral("<br>Flash: 0 [%]")));
    }

    void languageChangeReReadsColumnTitles()
    {
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}}, {{60, 1, 10, 0}});
        // Changed after the titles were first read, so only a fresh reading on the event can show
        // it. The interval cell must keep its value of 10 through the retranslation.
        m_tools->intervalCaption = QStringLiteral("Period");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&editor, &change);
        QCOMPARE(tableOf(editor)->item(2, 6)->text(), QStringLiteral("Period [s]"));
        QCOMPARE(tableOf(editor)->item(2, 9)->text(), QStringLiteral("Period [s]"));
        QCOMPARE(cell<QSpinBox>(editor, 3, 6)->value(), 10);
    }

    // The program lasts 3600 + 90061 = 93661 s, that is 1 d 02:01:01. The end falls at 12:01:01
    // UTC the next day, shown without seconds, and at 17:01 in a zone five hours ahead.
    void summaryShowsDurationAndEnd_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("endAfterEdit");

        // Started 2026-03-01 10:00:00 UTC, 1 d 02:01:01 later; an hour more after the edit.
        QTest::newRow("UTC") << "UTC"
                             << "2026-03-02 12:01 UTC+00:00"
                             << "2026-03-02 13:01 UTC+00:00";
        QTest::newRow("named") << "Asia/Yekaterinburg"
                               << "2026-03-02 17:01 Asia/Yekaterinburg, UTC+05:00"
                               << "2026-03-02 18:01 Asia/Yekaterinburg, UTC+05:00";
    }

    void summaryShowsDurationAndEnd()
    {
        QFETCH(QString, zone);
        QFETCH(QString, end);
        QFETCH(QString, endAfterEdit);
        TimeZoneChoice choice;
        QVERIFY(TimeZoneChoice::fromName(zone, &choice));
        CycloGrammaEditor editor;
        // Fixes the time taken as now; with the real clock the expected end would change from run
        // to run.
        editor.setClock([] { return QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC).toSecsSinceEpoch(); });
        editor.setTimeZone(choice);
        showTwo(editor, {{3600, 1, 10, 0}, {90061, 0, 60, 0}}, {{3600, 0, 20, 1}, {90061, 1, 30, 0}});
        QCOMPARE(summaryOf(editor),
                 QStringLiteral("Tuvo-K1 SN 1701: program 1 d 02:01:01, ends %1 if started now\n"
                                "Tuvo-K2 SN 2042: program 1 d 02:01:01, ends %1 if started now")
                     .arg(end));

        // Raises the hours of step 1 from 1 to 2, which moves both the total and the end by an
        // hour without a new selection.
        cell<QSpinBox>(editor, 3, 3)->setValue(2);
        QVERIFY(summaryOf(editor).startsWith(
            QStringLiteral("Tuvo-K1 SN 1701: program 1 d 03:01:01, ends %1 if started now").arg(endAfterEdit)));
    }

    void loadingAGoodFileAppliesItWithinTheRules()
    {
        // The driver allows intervals up to 20 s only: a longer one is held there, as if typed.
        m_tools->rules = [](const CycloStep&) {
            return QMap<int, ParamRule>{
                {ParamOnOff, {true, 0, 0, 0}}, {ParamInterval, {true, 20, 1, 1}}, {ParamContinuous, {true, 0, 0, 0}}};
        };
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}}, {{60, 1, 10, 0}});
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        dialogs.file = writeFile(folder, QStringLiteral("well.txt"), "1h on 600 off\n30m off\n2h on 5 on\n");
        ProgramFileActions actions(&editor, &editor, [&dialogs]() -> UserDialogs& { return dialogs; });
        actions.loadAction()->trigger();

        QVERIFY(dialogs.criticals.isEmpty());
        // The file's 600 is held to 20, as the rules allow no more. "30m off" names no interval
        // and gets 1. Both gauges receive the same program, and it replaces their single step.
        const Steps loaded{{3600, 1, 20, 0}, {1800, 0, 1, 0}, {7200, 1, 5, 1}};
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), loaded);
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), loaded);
        QCOMPARE(numbers(editor), (QStringList{"1", "2", "3"}));
        QCOMPARE(cell<QSpinBox>(editor, 3, 6)->value(), 20);
        QCOMPARE(cell<QSpinBox>(editor, 5, 3)->value(), 2);
        QCOMPARE(cell<QCheckBox>(editor, 5, 10)->isChecked(), true);
    }

    void loadingABadFileShowsItsLineAndChangesNothing()
    {
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}}, {{60, 0, 1, 0}});
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        dialogs.file = writeFile(folder, QStringLiteral("bad.txt"), "1h on 10 off\n# pause\n2h maybe\n");
        ProgramFileActions actions(&editor, &editor, [&dialogs]() -> UserDialogs& { return dialogs; });
        actions.loadAction()->trigger();

        QCOMPARE(dialogs.criticals.size(), 1);
        QVERIFY2(
            dialogs.criticals.first().text.endsWith(QStringLiteral("line 3: sampling is \"maybe\", not on or off")),
            qPrintable(dialogs.criticals.first().text));
        QCOMPARE(stepsOf(*editor.cyclograms().value(1)), (Steps{{60, 1, 10, 0}}));
        QCOMPARE(stepsOf(*editor.cyclograms().value(2)), (Steps{{60, 0, 1, 0}}));
        QCOMPARE(numbers(editor), QStringList{"1"});
    }

    // An existing file costs one question, and No leaves its old bytes in place. The new file is
    // written without asking, so the answer set in that row plays no part.
    void savingAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("written");

        QTest::newRow("new file") << false << false << 0 << true;
        QTest::newRow("existing, No") << true << false << 1 << false;
        QTest::newRow("existing, Yes") << true << true << 1 << true;
    }

    void savingAsksBeforeReplacing()
    {
        QFETCH(bool, exists);
        QFETCH(bool, yes);
        QFETCH(int, questions);
        QFETCH(bool, written);
        CycloGrammaEditor editor;
        // The two columns differ, so the file read back tells which one was saved; it must be that
        // of gauge 2, the current gauge.
        showTwo(editor, {{9000, 1, 10, 0}, {86400, 0, 1, 0}}, {{9000, 1, 20, 0}, {86400, 1, 5, 1}});
        editor.setCurrentDevice(2);
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        dialogs.yes = yes;
        dialogs.saveFile = folder.filePath(QStringLiteral("program.txt"));
        const QByteArray before = "1m on 1 off\n";
        if (exists)
            QVERIFY(!writeFile(folder, QStringLiteral("program.txt"), before).isEmpty());
        ProgramFileActions actions(&editor, &editor, [&dialogs]() -> UserDialogs& { return dialogs; });
        actions.saveAction()->trigger();

        QVERIFY(dialogs.criticals.isEmpty());
        QCOMPARE(dialogs.cautiousQuestions.size(), questions);
        if (!written) {
            QCOMPARE(readFile(dialogs.saveFile), before);
            return;
        }
        // The braces matter: with parentheses this line would declare a function instead of an
        // object.
        CyclogramFile saved{ProgramLimits()};
        QVERIFY2(saved.load(dialogs.saveFile), qPrintable(saved.errorString()));
        QCOMPARE(stepsOf(saved.cyclogram()), (Steps{{9000, 1, 20, 0}, {86400, 1, 5, 1}}));
    }

    // A cyclogram file holds one program: gauges whose columns would write
    // different files make the operator choose whose is saved.
    void savingDifferentColumnsAsksWhose_data()
    {
        QTest::addColumn<Steps>("second");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("questions");
        QTest::addColumn<Steps>("saved");

        const Steps first{{9000, 1, 10, 0}, {86400, 0, 1, 0}};
        QTest::newRow("same columns") << first << 0 << 0 << first;
        // A step sampling off is written without its interval.
        QTest::newRow("differ where the file cannot tell")
            << Steps{{9000, 1, 10, 0}, {86400, 0, 30, 0}} << 0 << 0 << first;
        QTest::newRow("differ, first chosen") << Steps{{9000, 1, 20, 0}, {86400, 1, 5, 1}} << 0 << 1 << first;
        QTest::newRow("differ, second chosen")
            << Steps{{9000, 1, 20, 0}, {86400, 1, 5, 1}} << 1 << 1 << Steps{{9000, 1, 20, 0}, {86400, 1, 5, 1}};
        QTest::newRow("differ, cancelled") << Steps{{9000, 1, 20, 0}, {86400, 1, 5, 1}} << -1 << 1 << Steps{};
    }

    void savingDifferentColumnsAsksWhose()
    {
        QFETCH(Steps, second);
        QFETCH(int, pick);
        QFETCH(int, questions);
        QFETCH(Steps, saved);
        CycloGrammaEditor editor;
        showTwo(editor, {{9000, 1, 10, 0}, {86400, 0, 1, 0}}, second);
        // Gauge 2 is current, yet picking 0 must save gauge 1: the operator's choice decides, not
        // the current gauge.
        editor.setCurrentDevice(2);
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        dialogs.pick = pick;
        dialogs.saveFile = folder.filePath(QStringLiteral("program.txt"));
        ProgramFileActions actions(&editor, &editor, [&dialogs]() -> UserDialogs& { return dialogs; });
        actions.saveAction()->trigger();

        QVERIFY(dialogs.criticals.isEmpty());
        QCOMPARE(dialogs.choiceLabels.size(), questions);
        if (questions > 0) {
            QVERIFY(dialogs.choiceLabels.first().contains(QStringLiteral("not saved")));
            QCOMPARE(dialogs.choiceItems, (QStringList{"Tuvo-K1 SN 1701", "Tuvo-K2 SN 2042"}));
        }
        // Without a chosen program the target must not exist at all, not even as an empty file.
        if (saved.isEmpty()) {
            QVERIFY(!QFileInfo::exists(dialogs.saveFile));
            return;
        }
        CyclogramFile file{ProgramLimits()};
        QVERIFY2(file.load(dialogs.saveFile), qPrintable(file.errorString()));
        QCOMPARE(stepsOf(file.cyclogram()), saved);
    }

    // A bare dot counts as no suffix and is not doubled, so "prog1." becomes "prog1.txt". A suffix
    // the operator typed is kept, even when it is not the one in the filter.
    void savingAddsTheSuffixWhenNoneIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "prog1"
                                   << "prog1.txt";
        QTest::newRow("a bare dot") << "prog1."
                                    << "prog1.txt";
        QTest::newRow("the filter's") << "prog1.txt"
                                      << "prog1.txt";
        QTest::newRow("another one typed") << "prog1.cyc"
                                           << "prog1.cyc";
    }

    void savingAddsTheSuffixWhenNoneIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}}, {{60, 1, 10, 0}});
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        dialogs.saveFile = folder.filePath(typed);
        ProgramFileActions actions(&editor, &editor, [&dialogs]() -> UserDialogs& { return dialogs; });
        actions.saveAction()->trigger();

        QVERIFY(dialogs.criticals.isEmpty());
        QCOMPARE(dialogs.lastFilter, QStringLiteral("Cyclogram files (*.txt)"));
        // Lists the whole folder, so a second file left under the typed name would also fail.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});

        // Saved again under the same typed name: the file with the suffix is the one replaced.
        dialogs.yes = false;
        actions.saveAction()->trigger();
        QCOMPARE(dialogs.cautiousQuestions.size(), 1);
        QVERIFY(dialogs.cautiousQuestions.first().contains(written));
    }

    // Load and Save start where a program was last saved or loaded, not
    // where data files were opened.
    void programFolderIsRememberedApartFromTheDataFolder()
    {
        CycloGrammaEditor editor;
        showTwo(editor, {{60, 1, 10, 0}}, {{60, 1, 10, 0}});
        QTemporaryDir folder;
        // Both folders are made here because neither writeFile() nor an open for writing creates
        // them.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("saved")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("loaded")));
        const QString data = folder.filePath(QStringLiteral("data"));
        AppSettings::setLastFolder(data);
        ScriptedDialogs dialogs;
        ProgramFileActions actions(&editor, &editor, [&dialogs]() -> UserDialogs& { return dialogs; });

        // No program has been saved or loaded yet, so the dialog starts in the documents folder
        // although a data folder is already set.
        actions.loadAction()->trigger();
        QCOMPARE(dialogs.lastStart, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

        dialogs.saveFile = folder.filePath(QStringLiteral("saved/prog1.txt"));
        actions.saveAction()->trigger();
        // Run only to see where the dialog starts after a save.
        actions.loadAction()->trigger();
        QCOMPARE(dialogs.lastStart, folder.filePath(QStringLiteral("saved")));

        dialogs.file = writeFile(folder, QStringLiteral("loaded/prog2.txt"), "1h on 10 off\n");
        actions.loadAction()->trigger();
        actions.saveAction()->trigger();
        QCOMPARE(dialogs.lastStart, folder.filePath(QStringLiteral("loaded")));
        // Neither the save nor the load has moved the data folder.
        QCOMPARE(AppSettings::lastFolder(), data);
    }

    // The real plug-ins' rules over simulated gauges of both models.
    void continuousModeNarrowsTheIntervalOnRealGauges()
    {
        QTemporaryDir ports;
        QVERIFY(ports.isValid());
        qputenv("VANDREL_PORTS_DIR", ports.path().toUtf8());
        const std::unique_ptr<ToolManager> managed = simulatedGaugeTools(
            [&ports] {
                QStringList links;
                // Takes only symbolic links whose target exists: exists() follows the link, so one
                // left behind by a simulator that is gone is dropped.
                for (const QFileInfo& entry : QDir(ports.path()).entryInfoList(QDir::System | QDir::Files)) {
                    if (entry.isSymLink() && entry.exists())
                        links << entry.absoluteFilePath();
                }
                return links;
            },
            0.2);
        QVERIFY(managed);
        ToolManager& tools = *managed;
        // The editor takes its tools from the application context, so the simulated manager goes
        // in before the editor is built.
        appContext.setToolManager(&tools);

        std::vector<std::unique_ptr<SimProcess>> sims;
        QList<IDeviceId> ids;
        // One simulator at a time, each awaited before the next starts. ids therefore holds the k1
        // gauge first and the k2 gauge second, and the loop over the columns below counts on that
        // order.
        for (const QString model : {"k1", "k2"}) {
            sims.push_back(SimProcess::start(ports.path(), model, model, {"--record-length", "86400"}));
            QVERIFY(sims.back());
            // Listens before refresh() so that the signal cannot be missed. The first argument of
            // deviceFound is the gauge id.
            QSignalSpy found(&tools, &IToolManager::deviceFound);
            tools.refresh();
            QVERIFY(found.wait(15000));
            ids << found.first().first().toInt();
        }

        CycloGrammaEditor editor;
        editor.resize(900, 500);
        editor.show();
        editor.setCurrentSelectedDevices(ids);
        // Both simulators carry the same well-test program, so their programs agree.
        QVERIFY(tableOf(editor)->rowCount() > 3);
        QCOMPARE(tableOf(editor)->item(2, 6)->text(), QStringLiteral("Interval [s]"));
        QCOMPARE(tableOf(editor)->item(2, 10)->text(), QStringLiteral("Continuous [On/Off]"));

        // The on/off columns of the first and second gauge; ids are in the same order as the
        // column groups, so 5 belongs to index 0 and 8 to index 1.
        for (int first : {5, 8}) {
            const IDeviceId id = ids.at(first == 5 ? 0 : 1);
            auto* onOff = cell<QCheckBox>(editor, 3, first);
            auto* interval = cell<QSpinBox>(editor, 3, first + 1);
            auto* continuous = cell<QCheckBox>(editor, 3, first + 2);
            // Brings both boxes to a known state first, as the simulator's own program decides
            // what they show at the start. With sampling off the interval cannot be edited.
            continuous->setChecked(false);
            onOff->setChecked(false);
            QVERIFY(!interval->isEnabled());

            onOff->setChecked(true);
            // 10 lies within 2..30, which is needed for the continuous box to be enabled a few
            // lines further on.
            interval->setValue(10);
            QVERIFY(interval->isEnabled());
            QCOMPARE(interval->minimum(), 1);
            QCOMPARE(interval->maximum(), 65535);
            QVERIFY(continuous->isEnabled());

            continuous->setChecked(true);
            QCOMPARE(interval->minimum(), 2);
            QCOMPARE(interval->maximum(), 30);
            QCOMPARE(editor.cyclograms().value(id)->at(0).params.value(ParamContinuous).value(), 1);
            // The spin box limits 500 to its maximum, and the program must receive the limited
            // value of 30, not the number that was set.
            interval->setValue(500);
            QCOMPARE(editor.cyclograms().value(id)->at(0).params.value(ParamInterval).value(), 30);

            continuous->setChecked(false);
            // The full range comes back with continuous mode off, so 60 is accepted now although
            // it would have been cut to 30 before.
            QCOMPARE(interval->maximum(), 65535);
            interval->setValue(60);
            // Outside 2..30 continuous mode cannot be switched on.
            QVERIFY(!continuous->isEnabled());
        }
        // The simulated manager is destroyed when this function returns, so the context goes back
        // to the tools of the test.
        appContext.setToolManager(m_tools.get());
    }
};

// Creates the application object that the widgets need and runs the slots. The class is declared
// in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestCycloEditor)
#include "tst_cycloeditor.moc"
