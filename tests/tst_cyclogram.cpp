/*
 * Checks the program model: editing steps, copying, two grades of comparison, splitting a duration
 * and the debug texts. The helpers build programs from plain numbers, so a test reads as a list of
 * steps. Qt's log output is captured too, because a comparison that finds differing parameter
 * values is expected to report them there. The handler is installed before each test run and
 * removed after it, and the captured list is emptied first, so a count of messages belongs to a
 * single data row.
 */
#include "model/Cyclogramma.h"
#include "model/DurationParts.h"

#include <QtTest>

namespace {

// Shared by the handler and the tests; a message handler is a plain function pointer without
// state, so the list has to live outside the test class.
QStringList logLines;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines << message;
}

// Parameters go in through setParam, which files each under its own id, so the result holds three
// entries that tests can change or remove one by one.
CycloStep makeStep(quint32 seconds, int onOff, int interval, int continuous)
{
    CycloStep step;
    step.interval.setValue(seconds);
    ParamValue p0(ParamOnOff);
    p0.setValue(onOff);
    ParamValue p1(ParamInterval);
    p1.setValue(interval);
    ParamValue p2(ParamContinuous);
    p2.setValue(continuous);
    step.setParam(p0);
    step.setParam(p1);
    step.setParam(p2);
    return step;
}

Cyclogramma makeProgram(std::initializer_list<CycloStep> steps)
{
    Cyclogramma program;
    for (const CycloStep& s : steps)
        program.append(s);
    return program;
}

} // namespace

// Lets whole programs be stored in the columns of a data table; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Cyclogramma)

class TestCyclogram : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        logLines.clear();
        qInstallMessageHandler(collect);
    }

    // A null handler brings back Qt's default output, so messages logged between runs do not land
    // in the list.
    void cleanup() { qInstallMessageHandler(nullptr); }

    // Both -1 and size() lie just outside the valid indexes and must be ignored. The valid index 0
    // then takes away the 60 s step and leaves the one of 120 s.
    void removeAtOutsideTheListChangesNothing()
    {
        Cyclogramma program = makeProgram({makeStep(60, 1, 10, 0), makeStep(120, 0, 10, 0)});
        program.removeAt(-1);
        program.removeAt(program.size());
        QCOMPARE(program.size(), 2);
        program.removeAt(0);
        QCOMPARE(program.size(), 1);
        QCOMPARE(program.at(0).interval.value(), 120u);
    }

    // The step already has an interval of 10, so storing 30 under the same id must keep the count
    // at three and bring the new text along.
    void setParamReplacesTheEntryOfItsId()
    {
        CycloStep step = makeStep(60, 1, 10, 0);
        ParamValue replacement(ParamInterval);
        replacement.setValue(30);
        replacement.appendText(QStringLiteral("x"));
        step.setParam(replacement);
        QCOMPARE(step.params.size(), 3);
        QCOMPARE(step.params.value(ParamInterval).value(), 30);
        QCOMPARE(step.params.value(ParamInterval).textCount(), 1);
        // An absent id reads as a default parameter.
        QCOMPARE(step.params.value(9).value(), 0);
        QCOMPARE(step.params.value(9).id(), 0);
    }

    void copiesAreIndependent()
    {
        Cyclogramma original = makeProgram({makeStep(60, 1, 10, 0)});
        Cyclogramma copy = original;
        copy.step(0).interval.setValue(5);
        copy.append(makeStep(1, 1, 1, 0));
        QCOMPARE(original.size(), 1);
        QCOMPARE(original.at(0).interval.value(), 60u);
    }

    // With steps of 1 and 3 s, index 1 puts the 2 s step between them, and an index equal to the
    // size appends the 4 s one. The durations then run 1, 2, 3, 4, which is what the loop compares
    // with i + 1.
    void insertPlacesBeforeIndexOrAppends()
    {
        Cyclogramma program = makeProgram({makeStep(1, 1, 1, 0), makeStep(3, 1, 1, 0)});
        program.insert(1, makeStep(2, 1, 1, 0));
        program.insert(program.size(), makeStep(4, 1, 1, 0));
        QCOMPARE(program.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(program.at(i).interval.value(), quint32(i + 1));
    }

    // The operator == looks at step count and durations, while isEqual also wants the same
    // parameter ids and values. Display texts count for neither. A log record is expected just
    // where two values of the same id differ.
    void equalityAndIsEqual_data()
    {
        QTest::addColumn<Cyclogramma>("left");
        QTest::addColumn<Cyclogramma>("right");
        QTest::addColumn<bool>("sameDurations");
        QTest::addColumn<bool>("fullyEqual");
        QTest::addColumn<int>("logRecords");

        const Cyclogramma base = makeProgram({makeStep(60, 1, 10, 0), makeStep(3600, 0, 10, 1)});
        QTest::newRow("identical") << base << base << true << true << 0;
        QTest::newRow("both empty") << Cyclogramma() << Cyclogramma() << true << true << 0;

        Cyclogramma otherValue = base;
        // Step 1 goes from 10 to 20 while its duration stays, so == still holds; the step's index
        // and both values are looked for in the message.
        otherValue.step(1).params[ParamInterval].setValue(20);
        QTest::newRow("one parameter value") << base << otherValue << true << false << 1;

        Cyclogramma otherText = base;
        otherText.step(0).params[ParamOnOff].appendText(QStringLiteral("on"));
        QTest::newRow("only texts differ") << base << otherText << true << true << 0;

        Cyclogramma otherInterval = base;
        otherInterval.step(0).interval.setValue(61);
        QTest::newRow("one duration") << base << otherInterval << false << false << 0;

        Cyclogramma missingId = base;
        // An id present on one side alone makes isEqual fail, but without a log record, unlike a
        // differing value.
        missingId.step(1).params.remove(ParamContinuous);
        QTest::newRow("id sets differ") << base << missingId << true << false << 0;

        Cyclogramma shorter = base;
        shorter.removeAt(1);
        QTest::newRow("step count") << base << shorter << false << false << 0;
    }

    void equalityAndIsEqual()
    {
        QFETCH(Cyclogramma, left);
        QFETCH(Cyclogramma, right);
        QFETCH(bool, sameDurations);
        QFETCH(bool, fullyEqual);
        QFETCH(int, logRecords);

        QCOMPARE(left == right, sameDurations);
        QCOMPARE(left.isEqual(right), fullyEqual);
        // Counts messages from both comparisons above. A wrong count ends the test here, so
        // first() below is not called on an empty list.
        QCOMPARE(logLines.size(), logRecords);
        if (logRecords) {
            QVERIFY(logLines.first().startsWith(QStringLiteral("bool Cyclogramma::isEqual(const Cyclogramma&) const")));
            QVERIFY(logLines.first().contains(QStringLiteral("params is not equal: ")));
            QVERIFY(logLines.first().contains(QStringLiteral(" 1 ")));
            QVERIFY(logLines.first().contains(QStringLiteral("10")));
            QVERIFY(logLines.first().contains(QStringLiteral("20")));
        }
    }

    void splitDuration_data()
    {
        QTest::addColumn<quint32>("seconds");
        QTest::addColumn<quint32>("days");
        QTest::addColumn<quint32>("hours");
        QTest::addColumn<quint32>("minutes");
        QTest::addColumn<quint32>("secs");
        QTest::newRow("zero") << 0u << 0u << 0u << 0u << 0u;
        QTest::newRow("one of each") << quint32(86400 + 3600 + 60 + 1) << 1u << 1u << 1u << 1u;
        QTest::newRow("just below a day") << 86399u << 0u << 23u << 59u << 59u;
        // The top of the 32-bit range: 49710 days take 4294944000 s, and the remaining 23295 s are
        // 6 h, 28 min and 15 s.
        QTest::newRow("largest") << 4294967295u << 49710u << 6u << 28u << 15u;
    }

    void splitDuration()
    {
        QFETCH(quint32, seconds);
        // The leading :: is needed because this method has the same name and would hide the free
        // function.
        const DurationParts parts = ::splitDuration(seconds);
        QTEST(parts.days, "days");
        QTEST(parts.hours, "hours");
        QTEST(parts.minutes, "minutes");
        QTEST(parts.seconds, "secs");
    }

    void debugTexts()
    {
        IntervalValue interval;
        interval.setValue(60);
        QCOMPARE(interval.toString(), QStringLiteral("IntervalValue( 60 )"));

        // Once a parameter has texts, they are printed in brackets in place of the number; without
        // texts, as with onOff below, the value is printed.
        ParamValue withTexts(2);
        withTexts.appendText(QStringLiteral("a"));
        withTexts.appendText(QStringLiteral("b"));
        QCOMPARE(withTexts.toString(), QStringLiteral("ParamValue( id: 2 , [a, b] )"));

        CycloStep step;
        step.interval.setValue(5);
        ParamValue onOff(ParamOnOff);
        onOff.setValue(1);
        step.setParam(onOff);
        QCOMPARE(step.toString(), QStringLiteral("CycloStep( IntervalValue( 5 ), 0: ParamValue( id: 0 , 1 ) )"));

        Cyclogramma program;
        program.append(step);
        // A default step has duration 0 and no parameters, so its text ends right after the
        // interval.
        program.append(CycloStep());
        QCOMPARE(program.toString(),
                 QStringLiteral("Cyclogramma( CycloStep( IntervalValue( 5 ), 0: ParamValue( id: 0 , 1 ) ), "
                                "CycloStep( IntervalValue( 0 ) ) )"));
    }
};

QTEST_GUILESS_MAIN(TestCyclogram)
#include "tst_cyclogram.moc"
