/*
 * Tests reading and writing cyclograms as text, one step per line: duration, sampling, interval
 * and continuous. Text goes through parse or load under a given set of limits, and the resulting
 * steps are flattened into short strings for comparison. Refused input is checked in three ways:
 * the line number, a part of the message, and a program left empty. Further tables vary the limits
 * themselves and feed load with things that are not program files, such as devices, FIFOs and
 * folders.
 */
#include "jobs/CyclogramFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Allows a set of limits to be a column of a data table, fetched again by its type.
Q_DECLARE_METATYPE(ProgramLimits)

namespace {

// What the Tuvo gauges' drivers give: 16 steps, intervals up to a day,
// continuous from 2 to 30 s.
ProgramLimits gaugeLimits()
{
    // The least interval is not set here and keeps the default of ProgramLimits; an interval of 0
    // is still refused under these limits.
    ProgramLimits limits;
    limits.maxSteps = 16;
    limits.maxInterval = 86400;
    limits.minContinuousInterval = 2;
    limits.maxContinuousInterval = 30;
    return limits;
}

// Five integers in a row: the compiler will not notice swapped arguments, so keep the order of
// steps, interval range, continuous range.
ProgramLimits limitsOf(int maxSteps, int minInterval, int maxInterval, int minContinuous, int maxContinuous)
{
    ProgramLimits limits;
    limits.maxSteps = maxSteps;
    limits.minInterval = minInterval;
    limits.maxInterval = maxInterval;
    limits.minContinuousInterval = minContinuous;
    limits.maxContinuousInterval = maxContinuous;
    return limits;
}

// "duration/sampling/interval/continuous" per step, the way the table reads.
QStringList describe(const Cyclogramma& cyclogram)
{
    QStringList steps;
    for (int i = 0; i < cyclogram.size(); ++i) {
        const CycloStep& step = cyclogram.at(i);
        // A line such as "2h30m on 60 off" comes out as "9000/1/60/0": the duration in seconds,
        // and the two switches as 1 or 0.
        steps << QStringLiteral("%1/%2/%3/%4")
                     .arg(step.interval.value())
                     .arg(step.params.value(ParamOnOff).value())
                     .arg(step.params.value(ParamInterval).value())
                     .arg(step.params.value(ParamContinuous).value());
    }
    return steps;
}

// Joins without a trailing newline, so splitting the result at newlines gives exactly count
// entries and a further line can be added with one "\n".
QString lines(int count, const QString& line)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << line;
    return all.join(QLatin1Char('\n'));
}

} // namespace

class TestCyclogramFile : public QObject
{
    Q_OBJECT

private slots:
    // Written text parses back to the same steps, whatever the parts of a duration.
    void writtenProgramsReadBack_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("one step") << "3600 on 10 off";
        QTest::newRow("several") << "2h30m on 60 off\n45s on 1 off\n1d1s on 600 off";
        QTest::newRow("sampling off") << "1h off\n10m on 5 off\n2d off";
        QTest::newRow("continuous") << "10m on 2 on\n1h on 30 on";
        // The first step has the longest duration 32 bits can hold together with the longest
        // interval allowed, so both must survive writing and reading.
        QTest::newRow("long durations") << "4294967295 on 86400 off\n400d off\n3d23h59m59s on 7 off";
    }

    // Goes from text to steps, to written text and back to steps. The steps are compared, not the
    // texts, so write is free to spell a duration differently from the input. The second parse
    // uses a fresh object, and a failure prints the written text along with the error.
    void writtenProgramsReadBack()
    {
        QFETCH(QString, text);
        CyclogramFile original(gaugeLimits());
        QVERIFY2(original.parse(text), qPrintable(original.errorString()));
        const QString written = CyclogramFile::write(original.cyclogram());
        CyclogramFile again(gaugeLimits());
        QVERIFY2(again.parse(written), qPrintable(again.errorString() + QStringLiteral("\n") + written));
        QCOMPARE(describe(again.cyclogram()), describe(original.cyclogram()));
    }

    void goodPrograms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");

        QTest::newRow("seconds") << "3600 on 10 off" << QStringList{"3600/1/10/0"};
        QTest::newRow("hours and minutes") << "2h30m on 60 off" << QStringList{"9000/1/60/0"};
        // 86400 + 7200 + 180 + 4 = 93784 seconds.
        QTest::newRow("every part") << "1d2h3m4s on 1 off" << QStringList{"93784/1/1/0"};
        QTest::newRow("upper-case units and switches") << "1H ON 5 Off" << QStringList{"3600/1/5/0"};
        QTest::newRow("continuous") << "10m on 2 on\n10m on 30 on" << QStringList{"600/1/2/1", "600/1/30/1"};
        // With sampling off the interval has no effect, so the 600 given is dropped and 1 is
        // stored. The short form with two fields, in the next row, ends up the same.
        QTest::newRow("sampling off gets interval 1") << "1h off 600 off" << QStringList{"3600/0/1/0"};
        QTest::newRow("sampling off, short") << "1d off" << QStringList{"86400/0/1/0"};
        // A # starts a comment at the beginning of a line or after a step; spaces and tabs in
        // front and the CR before each newline are ignored as well.
        QTest::newRow("comments, blank lines, CR LF")
            << "# well test\r\n\r\n  60 on 1 off   # warm-up\r\n\t# pause\r\n2h off\r\n"
            << QStringList{"60/1/1/0", "7200/0/1/0"};
        // The limit of 86400 applies to the sampling interval, not to the duration, which may fill
        // 32 bits.
        QTest::newRow("largest duration") << "4294967295 on 86400 off" << QStringList{"4294967295/1/86400/0"};
        QTest::newRow("sixteen steps") << lines(16, QStringLiteral("1m on 1 off")) << lines(16, "60/1/1/0").split('\n');
    }

    void goodPrograms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, steps);

        CyclogramFile file(gaugeLimits());
        QVERIFY2(file.parse(text), qPrintable(file.errorString()));
        QCOMPARE(describe(file.cyclogram()), steps);
        QVERIFY(file.errorString().isEmpty());
    }

    void badPrograms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");

        QTest::newRow("nothing but comments") << "# empty\n\n" << 0 << "the program has no step";
        QTest::newRow("word as duration") << "60 on 1 off\nsoon on 1 off" << 2 << "duration \"soon\"";
        // Each part of a duration is valid by itself, but the units must run from larger to
        // smaller.
        QTest::newRow("parts out of order") << "30m2h on 1 off" << 1 << "duration \"30m2h\"";
        QTest::newRow("number without unit") << "1h30 on 1 off" << 1 << "duration \"1h30\"";
        QTest::newRow("negative duration") << "-60 on 1 off" << 1 << "duration \"-60\"";
        QTest::newRow("zero duration") << "# first\n0 on 1 off" << 2 << "must not be zero";
        QTest::newRow("zero in parts") << "0h0m on 1 off" << 1 << "must not be zero";
        // One second more than an unsigned 32-bit number can hold. The next row gets there by
        // multiplication: 49711 days are 4295030400 s, so the sum of the parts has to be checked
        // and not just each number.
        QTest::newRow("too long") << "4294967296 on 1 off" << 1 << "too long";
        QTest::newRow("too long in parts") << "49711d on 1 off" << 1 << "too long";
        QTest::newRow("sampling missing") << "60" << 1 << "sampling on or off is missing";
        QTest::newRow("bad sampling") << "60 yes 1 off" << 1 << "sampling is \"yes\"";
        // The fields after the switch can be left out when sampling is off; with sampling on, all
        // four are required.
        QTest::newRow("sampling on, short") << "60 on" << 1 << "expected 4 fields";
        QTest::newRow("extra field") << "60 on 1 off 5" << 1 << "expected 4 fields";
        QTest::newRow("interval zero") << "\n\n60 on 0 off" << 3 << "interval \"0\"";
        QTest::newRow("interval too large") << "60 on 86401 off" << 1 << "interval \"86401\"";
        QTest::newRow("interval not a number") << "60 on 1s off" << 1 << "interval \"1s\"";
        QTest::newRow("bad continuous") << "60 on 1 maybe" << 1 << "continuous is \"maybe\"";
        QTest::newRow("continuous without sampling") << "60 off 5 on" << 1 << "needs sampling on";
        QTest::newRow("continuous interval too short") << "60 on 1 on" << 1 << "from 2 to 30 seconds";
        QTest::newRow("continuous interval too long") << "60 on 31 on" << 1 << "from 2 to 30 seconds";
        QTest::newRow("seventeen steps") << "# header\n" + lines(17, QStringLiteral("1m on 1 off")) << 18
                                         << "at most 16 steps";
    }

    void badPrograms()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, reason);

        CyclogramFile file(gaugeLimits());
        QVERIFY(!file.parse(text));
        QCOMPARE(file.errorLine(), line);
        const QString error = file.errorString();
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(error.startsWith(QStringLiteral("line %1: ").arg(line)), line > 0);
        QVERIFY(file.cyclogram().isEmpty());
    }

    void loadsFromFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("well.txt"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("# two steps\n2h30m on 10 off\n1d off\n");
        // QFile buffers its writes; closing puts the bytes on disk before load opens the same
        // path.
        out.close();

        CyclogramFile file(gaugeLimits());
        QVERIFY2(file.load(path), qPrintable(file.errorString()));
        QCOMPARE(describe(file.cyclogram()), QStringList({"9000/1/10/0", "86400/0/1/0"}));

        // The same object is used again on purpose: a failed load must not leave the two steps of
        // the previous one behind.
        QVERIFY(!file.load(folder.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(file.errorLine(), 0);
        QCOMPARE(file.errorString(), QStringLiteral("no such file"));
        QVERIFY(file.cyclogram().isEmpty());
    }

    // The limits are the drivers' to give: the same text is read against
    // another model's, or the narrower of two, or none at all.
    void stepsAndIntervalsKeepToTheLimitsGiven_data()
    {
        QTest::addColumn<ProgramLimits>("limits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");

        // At most 3 steps, intervals from 5 to 600 s, and from 4 to 10 s when continuous.
        const ProgramLimits small = limitsOf(3, 5, 600, 4, 10);
        QTest::newRow("as many steps as taken") << small << lines(3, QStringLiteral("1m on 5 off")) << 0 << "";
        QTest::newRow("one step more") << small << lines(4, QStringLiteral("1m on 5 off")) << 4 << "at most 3 steps";
        QTest::newRow("interval at both ends") << small << "1m on 5 off\n1m on 600 off" << 0 << "";
        QTest::newRow("interval below") << small << "1m on 4 off" << 1 << "from 5 to 600";
        QTest::newRow("interval above") << small << "1m on 601 off" << 1 << "from 5 to 600";
        // The lower row uses 5 rather than 4, because 5 is the shortest interval that lies in both
        // the general and the continuous range.
        QTest::newRow("continuous at both ends") << small << "1m on 5 on\n1m on 10 on" << 0 << "";
        QTest::newRow("continuous above") << small << "1m on 11 on" << 1 << "from 4 to 10 seconds";
        // A step without sampling is stored with interval 1, which is below the minimum of 5 and
        // must still be accepted.
        QTest::newRow("sampling off ignores the interval limits") << small << "1h off" << 0 << "";

        // Narrowing keeps the stricter side of each limit: 8 steps from 16 and 8, intervals from 2
        // to 86400, and continuous from 2 to 20, since the larger minimum and the smaller maximum
        // win.
        const ProgramLimits both = gaugeLimits().narrowed(limitsOf(8, 2, 100000, 1, 20));
        QTest::newRow("narrowed: fewer steps")
            << both << lines(9, QStringLiteral("1m on 2 off")) << 9 << "at most 8 steps";
        QTest::newRow("narrowed: higher least interval") << both << "1m on 1 off" << 1 << "from 2 to 86400";
        QTest::newRow("narrowed: lower longest interval") << both << "1m on 86401 off" << 1 << "from 2 to 86400";
        QTest::newRow("narrowed: continuous range") << both << "1m on 21 on" << 1 << "from 2 to 20 seconds";

        // Default limits put no bound on these 41 steps, on an interval of 1000000 or on a
        // continuous interval of 99.
        QTest::newRow("none given") << ProgramLimits()
                                    << lines(40, QStringLiteral("1m on 1000000 off")) + "\n1m on 99 on" << 0 << "";
    }

    void stepsAndIntervalsKeepToTheLimitsGiven()
    {
        QFETCH(ProgramLimits, limits);
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, reason);

        CyclogramFile file(limits);
        // An empty reason marks a row whose text must be accepted; a row that names one must be
        // refused.
        QCOMPARE(file.parse(text), reason.isEmpty());
        QCOMPARE(file.errorLine(), line);
        QVERIFY2(file.errorString().contains(reason), qPrintable(file.errorString()));
    }

    void filesThatHoldNoProgramAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");

        // Reading this device never reaches an end, so it has to be turned away by its type before
        // any attempt to read it whole.
        QTest::newRow("endless device") << "/dev/zero" << QByteArray() << 0 << "is not a regular file";
        // Opening a FIFO for reading normally blocks until a writer appears, and none does here,
        // so a load that opened it first would hang the test.
        QTest::newRow("FIFO") << "fifo" << QByteArray() << 0 << "is not a regular file";
        QTest::newRow("folder") << "folder" << QByteArray() << 0 << "is a folder";
        // One byte over the size limit, which the message must quote.
        QTest::newRow("too large") << "file" << QByteArray(CyclogramFile::MaxFileBytes + 1, '#') << 0
                                   << "at most 65536";
        // The explicit length of 34 is needed because QByteArray would otherwise stop at the NUL
        // inside the third line.
        QTest::newRow("NUL byte") << "file" << QByteArray("1h on 10 off\n# note\n1h o\0n 10 off\n", 34) << 3
                                  << "NUL byte";
        // The two bytes cannot occur in UTF-8, and they sit in a comment: the encoding is checked
        // for the whole text, not just for the fields.
        QTest::newRow("not UTF-8") << "file" << QByteArray("1h on 10 off\n1h on 10 off # \xff\xfe\n") << 2
                                   << "not UTF-8";
        // The literal is split in two because a hex escape takes in every hex digit that follows,
        // so a 1 right after \xfe would become part of it.
        QTest::newRow("UTF-16") << "file"
                                << QByteArray(
                                       "\xff\xfe"
                                       "1\0h\0")
                                << 1 << "";
        // 50000 days are 4320000000 s, beyond the 32-bit range, though the number of days itself
        // is small.
        QTest::newRow("step longer than a gauge takes")
            << "file" << QByteArray("1h on 10 off\n50000d off\n") << 2 << "too long";
    }

    // Creates what the row's kind asks for under a temporary folder, which is removed with its
    // contents when the test ends, then expects load to refuse it.
    void filesThatHoldNoProgramAreRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, reason);

        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("program"));
        if (kind == QLatin1String("file")) {
            // Local to this block, so its destructor closes and flushes the file before load reads
            // it.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // Any other kind is itself the path to load, as with the device row.
            path = kind;
        }

        CyclogramFile file(gaugeLimits());
        QVERIFY(!file.load(path));
        QCOMPARE(file.errorLine(), line);
        QVERIFY2(file.errorString().contains(reason), qPrintable(file.errorString()));
        QVERIFY(file.cyclogram().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCyclogramFile)
#include "tst_cyclogramfile.moc"
