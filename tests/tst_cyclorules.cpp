/*
 * Exercises the rules object that holds one program per gauge and edits them. Fake tools take the
 * place of the tool manager and supply each gauge's header, parameter rules and step limit.
 * Entering a parameter value concerns one gauge's program, whereas inserting, deleting and
 * emptying act on all of them, so the tests look at both programs after an edit. Results are
 * turned back into lists of four numbers, duration, sampling, interval and continuous, to be
 * compared with the tables.
 */
#include "tests/FakeGauges.h"
#include "tests/ProgramSteps.h"
#include "ui/CycloProgramRules.h"

#include <QtTest>

#include <limits>

// The cyclogram's editing rules without a window: the drivers' limits, how
// entered values are held within them, and inserting and deleting steps of
// programs shared by several gauges.
class TestCycloRules : public QObject
{
    Q_OBJECT

private:
    // As the drivers do: continuous sampling narrows the interval to 2..30 s,
    // and may be switched on only while the interval is within that.
    static QMap<int, ParamRule> continuousRules(const CycloStep& step)
    {
        const bool continuous = step.params.value(ParamContinuous).value() != 0;
        const int interval = step.params.value(ParamInterval).value();
        // In ParamRule the maximum comes before the minimum, so {true, 30, 2, 1} means 2 to 30.
        // The two rules depend on each other: with an interval of 60 and continuous off, the
        // interval may go up to 86400 but the continuous switch is disabled.
        return {{ParamOnOff, {true, 0, 0, 0}},
                {ParamInterval, continuous ? ParamRule{true, 30, 2, 1} : ParamRule{true, 86400, 1, 1}},
                {ParamContinuous, {interval >= 2 && interval <= 30, 0, 0, 0}}};
    }

    // Gauges 1 and 2 with the same program, the second accepting secondLimit steps.
    static CycloProgramRules twoGauges(FakeTools& tools, const Steps& steps, int secondLimit = 16)
    {
        // The tools are the caller's and their address is handed to the rules, so each test
        // declares them first and they outlive the rules.
        tools.add(1, QStringLiteral("Tuvo-K1"), 1701);
        // The limit is set on the fake gauge before the rules get to know it. Gauge 1 keeps the
        // fake's own limit, which the tests take to be 16.
        tools.add(2, QStringLiteral("Tuvo-K2"), 2042)->stepLimit = secondLimit;
        CycloProgramRules rules(&tools);
        for (IDeviceId id : {1, 2})
            rules.addGauge(id, programOf(steps), tools.CycloHeader(id));
        return rules;
    }

private slots:
    void clampHoldsWithinTheRule_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("held");
        QTest::newRow("within") << 2 << 30 << 17 << 17;
        QTest::newRow("at the minimum") << 2 << 30 << 2 << 2;
        QTest::newRow("at the maximum") << 2 << 30 << 30 << 30;
        QTest::newRow("below") << 2 << 30 << 1 << 2;
        QTest::newRow("above") << 2 << 30 << 500 << 30;
        QTest::newRow("negative") << 1 << 86400 << -5 << 1;
        // When the range is inverted the minimum wins: 7 held within minimum 10 and maximum 5
        // gives 10.
        QTest::newRow("maximum below minimum") << 10 << 5 << 7 << 10;
    }

    void clampHoldsWithinTheRule()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, held);
        QCOMPARE(CycloProgramRules::clamp(ParamRule{true, maximum, minimum, 1}, value), held);
    }

    // Each row starts from one step and enters a single value. The expected range and the
    // continuous permission are those that apply after the edit, for the value as stored and not
    // as typed.
    void enteredValuesFollowTheDriversRules_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("continuous");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("stored"); // interval, continuous
        QTest::addColumn<QList<int>>("range");  // interval's minimum, maximum
        QTest::addColumn<bool>("continuousAllowed");
        QTest::newRow("interval within range")
            << 10 << 0 << int(ParamInterval) << 20 << QList<int>{20, 0} << QList<int>{1, 86400} << true;
        // 0 is raised to 1, and since 1 is below 2 the continuous switch becomes unavailable; a
        // typed 90000 ends at 86400 with the same effect.
        QTest::newRow("interval below minimum")
            << 10 << 0 << int(ParamInterval) << 0 << QList<int>{1, 0} << QList<int>{1, 86400} << false;
        QTest::newRow("interval above maximum")
            << 10 << 0 << int(ParamInterval) << 90000 << QList<int>{86400, 0} << QList<int>{1, 86400} << false;
        QTest::newRow("long interval forbids continuous")
            << 10 << 0 << int(ParamInterval) << 60 << QList<int>{60, 0} << QList<int>{1, 86400} << false;
        // Switching continuous on changes a second parameter: 500 no longer fits 2 to 30 and is
        // lowered to 30, and in the next row 1 is raised to 2.
        QTest::newRow("continuous narrows a long interval")
            << 500 << 0 << int(ParamContinuous) << 1 << QList<int>{30, 1} << QList<int>{2, 30} << true;
        QTest::newRow("continuous narrows a short interval")
            << 1 << 0 << int(ParamContinuous) << 1 << QList<int>{2, 1} << QList<int>{2, 30} << true;
        // Switching it off widens the range again, but the interval of 30 stays; an earlier,
        // longer value does not come back.
        QTest::newRow("continuous off keeps the interval")
            << 30 << 1 << int(ParamContinuous) << 0 << QList<int>{30, 0} << QList<int>{1, 86400} << true;
    }

    void enteredValuesFollowTheDriversRules()
    {
        QFETCH(int, interval);
        QFETCH(int, continuous);
        QFETCH(int, param);
        QFETCH(int, value);
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, range);
        QFETCH(bool, continuousAllowed);
        FakeTools tools;
        // Makes the fake answer with the interdependent rules above; it has to be in place before
        // the value is entered.
        tools.rules = continuousRules;
        CycloProgramRules rules = twoGauges(tools, {{60, 1, interval, continuous}});

        // The interval cell shows what was entered into it, else the step's value.
        QMap<int, int> shown{{ParamInterval, param == ParamInterval ? value : interval}};
        // The map is passed by pointer and corrected in place, so the cell follows the stored
        // value: a shown 90000 becomes 86400, and a shown 500 becomes 30 although the entry was
        // made in the continuous column.
        const QMap<int, ParamRule> applied = rules.setParam(2, 0, param, value, &shown);

        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        QCOMPARE(stepsOf(*rules.program(2)), (Steps{{60, 1, stored.at(0), stored.at(1)}}));
        QCOMPARE(shown.value(ParamInterval), stored.at(0));
        QCOMPARE(applied.value(ParamInterval).minimum, range.at(0));
        QCOMPARE(applied.value(ParamInterval).maximum, range.at(1));
        QCOMPARE(applied.value(ParamContinuous).enabled, continuousAllowed);
        // The other gauge's program is its own.
        QCOMPARE(stepsOf(*rules.program(1)), (Steps{{60, 1, interval, continuous}}));
    }

    // Step 1 does not exist in a program of one step, and gauge 7 was not added. Both calls return
    // an empty rule map and leave the program as it was.
    void aStepThatIsNotThereIsNotEdited()
    {
        FakeTools tools;
        CycloProgramRules rules = twoGauges(tools, {{60, 1, 10, 0}});
        QMap<int, int> shown{{ParamInterval, 20}};
        QVERIFY(rules.setParam(1, 1, ParamInterval, 20, &shown).isEmpty());
        QVERIFY(rules.setParam(7, 0, ParamInterval, 20, &shown).isEmpty());
        QCOMPARE(stepsOf(*rules.program(1)), (Steps{{60, 1, 10, 0}}));
    }

    // Preparing a step gives it the parameters it lacks and returns the rules for its cells. The
    // bare step begins without any; the keys come out in ascending id order.
    void preparedStepHasEveryColumn()
    {
        FakeTools tools;
        tools.add(1, QStringLiteral("Tuvo-K1"), 1701);
        CycloProgramRules rules(&tools);
        Cyclogramma bare;
        bare.append(CycloStep());
        rules.addGauge(1, bare, tools.CycloHeader(1));
        const QMap<int, ParamRule> limits = rules.prepareStep(1, 0);
        QCOMPARE(rules.program(1)->at(0).params.keys(), (QList<qint32>{ParamOnOff, ParamInterval, ParamContinuous}));
        QCOMPARE(limits.value(ParamInterval).maximum, 86400);
    }

    // Inserting accepts indexes from 0 to the step count, deleting from 0 to one less. A refused
    // edit must leave both programs untouched, which is why such rows repeat the starting steps as
    // the result.
    void stepsAreInsertedAndDeletedInEveryProgram_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("secondLimit");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("done");
        QTest::addColumn<Steps>("after");
        const Steps three{{120, 0, 10, 0}, {240, 0, 10, 0}, {360, 0, 10, 0}};
        const QList<int> added{60, 1, 5, 0}; // a minute, the columns' defaults
        QTest::newRow("insert before the first")
            << three << 16 << true << 0 << true << Steps{added, three.at(0), three.at(1), three.at(2)};
        QTest::newRow("insert after the last")
            << three << 16 << true << 3 << true << Steps{three.at(0), three.at(1), three.at(2), added};
        QTest::newRow("insert into an empty program") << Steps{} << 16 << true << 0 << true << Steps{added};
        // Gauge 1 has room for more, but gauge 2 is full with three steps, so neither program gets
        // one; otherwise their durations would no longer match. With a limit of 4, in the next
        // row, there is room for exactly one.
        QTest::newRow("insert at the smaller step limit") << three << 3 << true << 1 << false << three;
        QTest::newRow("insert below the smaller step limit")
            << three << 4 << true << 1 << true << Steps{three.at(0), added, three.at(1), three.at(2)};
        QTest::newRow("delete the first") << three << 16 << false << 0 << true << Steps{three.at(1), three.at(2)};
        QTest::newRow("delete the last") << three << 16 << false << 2 << true << Steps{three.at(0), three.at(1)};
        QTest::newRow("delete past the end") << three << 16 << false << 3 << false << three;
        QTest::newRow("delete before the start") << three << 16 << false << -1 << false << three;
        // Deleting may not empty a program; a single step stays, although its index is valid.
        QTest::newRow("the only step stays") << Steps{three.at(0)} << 16 << false << 0 << false << Steps{three.at(0)};
        QTest::newRow("delete from an empty program") << Steps{} << 16 << false << 0 << false << Steps{};
    }

    void stepsAreInsertedAndDeletedInEveryProgram()
    {
        QFETCH(Steps, steps);
        QFETCH(int, secondLimit);
        QFETCH(bool, insert);
        QFETCH(int, index);
        QFETCH(bool, done);
        QFETCH(Steps, after);
        FakeTools tools;
        CycloProgramRules rules = twoGauges(tools, steps, secondLimit);
        // The smallest limit of the gauges applies to them all.
        QCOMPARE(rules.stepLimit(), qMin(16, secondLimit));
        QCOMPARE(insert ? rules.insertStep(index) : rules.removeStep(index), done);
        QCOMPARE(stepsOf(*rules.program(1)), after);
        QCOMPARE(stepsOf(*rules.program(2)), after);
        QCOMPARE(rules.stepCount(), after.size());
        // Checked after the edit: with a limit of 4, inserting into three steps succeeds and
        // leaves no room for another.
        QCOMPARE(rules.canInsert(), after.size() < qMin(16, secondLimit));
    }

    // Programs agree when they have the same number of steps with the same durations. Sampling,
    // interval and continuous may differ from gauge to gauge.
    void programsAreEditedTogetherOnlyWhenTheyAgree_data()
    {
        QTest::addColumn<Steps>("first");
        QTest::addColumn<Steps>("second");
        QTest::addColumn<bool>("agree");
        QTest::newRow("same durations, other parameters") << Steps{{60, 1, 5, 0}} << Steps{{60, 0, 20, 1}} << true;
        QTest::newRow("both empty") << Steps{} << Steps{} << true;
        QTest::newRow("step count") << Steps{{60, 1, 5, 0}} << Steps{{60, 1, 5, 0}, {60, 1, 5, 0}} << false;
        QTest::newRow("duration") << Steps{{60, 1, 5, 0}} << Steps{{120, 1, 5, 0}} << false;
        QTest::newRow("one has none") << Steps{} << Steps{{60, 1, 5, 0}} << false;
    }

    void programsAreEditedTogetherOnlyWhenTheyAgree()
    {
        QFETCH(Steps, first);
        QFETCH(Steps, second);
        QFETCH(bool, agree);
        FakeTools tools;
        CycloProgramRules rules(&tools);
        rules.addGauge(1, programOf(first), tools.CycloHeader(1));
        rules.addGauge(2, programOf(second), tools.CycloHeader(2));
        QCOMPARE(rules.programsAgree(), agree);
        // Emptying works whether or not the programs agree, and so gives differing programs a
        // common starting point.
        rules.emptyPrograms();
        QCOMPARE(rules.stepCount(), 0);
        QVERIFY(rules.program(2)->isEmpty());
    }

    // With no gauge there is nothing to compare, so the programs do not count as agreeing, edits
    // are refused, and the step limit is the largest int because no gauge lowers it.
    void withoutGaugesOrToolManagerNothingIsEdited()
    {
        CycloProgramRules rules;
        QVERIFY(!rules.programsAgree());
        QCOMPARE(rules.stepCount(), 0);
        QVERIFY(!rules.insertStep(0));
        QVERIFY(!rules.removeStep(0));
        QCOMPARE(rules.stepLimit(), std::numeric_limits<int>::max());
        // A gauge whose driver cannot be asked has no rules and no limit.
        rules.addGauge(1, programOf({{60, 1, 5, 0}}), {});
        // An empty rule map means that nothing is known about the parameters, not that everything
        // is forbidden: steps can still be inserted.
        QVERIFY(rules.limits(1, rules.program(1)->at(0)).isEmpty());
        QVERIFY(rules.insertStep(1));
        // The new step has the usual 60 s, but without a driver to name the columns its parameters
        // read as 0 instead of the defaults 1, 5, 0.
        QCOMPARE(stepsOf(*rules.program(1)), (Steps{{60, 1, 5, 0}, {60, 0, 0, 0}}));
    }
};

// Unlike the guiless variant, this one creates an application object with GUI support when the
// test is linked with Qt's GUI modules.
QTEST_MAIN(TestCycloRules)
#include "tst_cyclorules.moc"
