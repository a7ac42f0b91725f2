/*
 * Tests the job manager against gauges whose behaviour is scripted by operation name. A test sets
 * up a Bench with two gauges, starts a job and waits for its end; the manager calls the gauges,
 * which note each call and answer from a later event with deviceUpdate, timeOut or nothing. Checks
 * then compare the calls noted, the signals caught by the spies, the logged lines and the final
 * JobReport. A held answer stops a job at a known point, where the test can cancel it, unplug a
 * gauge or send another request.
 */
#include "jobs/DeviceJobManager.h"
#include "jobs/GaugeLines.h"
#include "model/IDeviceExtension.h"
#include "model/InterfaceText.h"
#include "tests/EventDrain.h"
#include "tests/FakeGauges.h"

#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// Global because a Qt message handler is a plain function with no object to store into. init()
// empties it, so counts cover one test row.
QStringList logLines;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines << message;
}

// Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
int logCount(const QString& part)
{
    int count = 0;
    for (const QString& line : qAsConst(logLines))
        count += line.contains(part) ? 1 : 0;
    return count;
}

// The defaults make a program that the jobs accept: one step of 3600 s. Zero steps, zero duration
// or too many steps make the faulty programs that the checks before an erase must refuse.
Cyclogramma program(int steps = 1, quint32 duration = 3600)
{
    Cyclogramma cyclogram;
    for (int i = 0; i < steps; ++i) {
        CycloStep step;
        step.interval.setValue(duration);
        ParamValue onOff(ParamOnOff);
        onOff.setValue(1);
        ParamValue interval(ParamInterval);
        interval.setValue(10);
        step.setParam(onOff);
        step.setParam(interval);
        step.setParam(ParamValue(ParamContinuous));
        cyclogram.append(step);
    }
    return cyclogram;
}

} // namespace

// A gauge that answers as the drivers do: one deviceUpdate per operation from
// a later event (an erase or dump sends closeProgress right before it). The
// test scripts how each operation goes by its name.
class ScriptedGauge : public FakeGauge, public FakeReadControls
{
    Q_OBJECT
    Q_INTERFACES(IDeviceExtension)
public:
    // Chosen per operation through the answers map; an operation without an entry there gets
    // Answers.
    enum Answer {
        Answers,
        // Five unanswered requests: timeOut, then deviceUpdate.
        StopsAnswering,
        // The port cannot be opened: timeOut inside the call, nothing else.
        CannotStart,
        // Nothing at all until the test releases it (or unplugs the gauge).
        Held,
    };

    // A flash value of 10 passes the check made before a start, while a test that sets 100 is
    // refused. The port is built from the serial number, so timeOut signals from two gauges can be
    // told apart.
    ScriptedGauge(IDeviceId id, const QString& serial)
        : m_id(id)
        , m_serial(serial)
    {
        info.name = QStringLiteral("Tuvo-K1");
        info.serial = serial;
        port = QStringLiteral("/dev/fake") + serial;
        flash = 10;
    }

    // The stored copy plays the program read back from the gauge. While badReadbacks is above
    // zero, the first step comes back one unit longer, so 3600 reads as 3601 and the comparison
    // fails. This needs a cyclogram with at least one step.
    void writeCyclogramma(const Cyclogramma& cyclogram) override
    {
        run(QStringLiteral("writeCyclogramma"), [this, cyclogram] {
            program = cyclogram;
            if (badReadbacks > 0) {
                --badReadbacks;
                program.step(0).interval.setValue(cyclogram.at(0).interval.value() + 1);
            }
        });
    }
    // Has no effect of its own: the state is taken from workState(), which follows the recording
    // flag.
    void readStatus() override
    {
        run(QStringLiteral("readStatus"), [] {});
    }
    void readData(const QString& folder) override
    {
        // Cleared at the call and not in the reply, so a copy that falls silent cannot leave the
        // file name of an earlier one behind.
        m_lastFileName.clear();
        run(QStringLiteral("readData"), [this, folder] { writeFile(folder, QStringLiteral("kdt")); });
    }
    void startWork() override
    {
        // With startsRecording false the gauge answers the start normally and still does not
        // record, which differs from not answering at all.
        run(QStringLiteral("startWork"), [this] { recording = startsRecording; });
    }
    void stopWork() override
    {
        // With keepsRecording true the stop is answered but has no effect, so the job has to look
        // at the state and not just at the answer.
        run(QStringLiteral("stopWork"), [this] { recording = keepsRecording; });
    }
    void eraseMemory() override
    {
        // The last argument makes closeProgress go out just before deviceUpdate, giving the job
        // two signals for one operation.
        run(
            QStringLiteral("eraseMemory"), [] {}, true);
    }
    void syncTime() override
    {
        // Each call uses up one offset, and an empty list gives the exact time. With {-6, 0} the
        // first clock is 6 s behind and the second is right. The time is taken when the reply
        // runs, not when it is requested.
        run(QStringLiteral("syncTime"), [this] {
            m_rtcTime = QDateTime::currentSecsSinceEpoch() + (clockOffsets.isEmpty() ? 0 : clockOffsets.takeFirst());
        });
    }
    void readDump(const QString& folder) override
    {
        m_lastFileName.clear();
        run(
            QStringLiteral("readDump"), [this, folder] { writeFile(folder, QStringLiteral("bin")); }, true);
    }
    void fixStopTime() override
    {
        // Does not go through run(): the call is noted, but no answer can be scripted for it and
        // the script sends no signal.
        calls << QStringLiteral("fixStopTime");
        IDevice::fixStopTime();
    }
    void setId(IDeviceId id) override { m_id = id; }
    // Replies use the id held at the time they run, so one that runs after this carries -1.
    void interfaceRemoved() override { m_id = -1; }
    int workState() const override { return recording ? 1 : 0; }
    QString lastError() const override { return m_lastError; }
    bool lastCopyCancelled() const override { return m_cancelled; }
    qint64 memoryFileBytes() const override { return fileBytes; }
    QString lastDamage() const override { return damage; }
    // The jobs name no files themselves; the zone is the command line's business.
    bool setFileNameTimeZone(const QByteArray&) override { return true; }
    double resentShare() const override { return resent; }
    // A cancelled copy ends as the drivers end it: like a gauge fallen
    // silent, saying it was cancelled, with endError as its last error.
    void cancel() override
    {
        // A gauge that finishes keeps its pending reply, and the test has to release it. In the
        // other two cases the reply is dropped, so a later release() does nothing, and the copy
        // ends from a later event as a time-out.
        FakeReadControls::cancel();
        calls << QStringLiteral("cancel");
        if (onCancel == Finishes)
            return;
        m_pending = nullptr;
        QTimer::singleShot(0, this, [this] {
            m_cancelled = onCancel == EndsCancelled;
            endSilent(endError);
        });
    }

    // Decides what cancel() does to a held copy. EndsCancelled and FallsSilent send the same
    // signals and differ in what lastCopyCancelled() returns afterwards.
    enum CancelAnswer {
        EndsCancelled,
        // The gauge falls silent before the cancel reaches it.
        FallsSilent,
        // The copy is already complete: it ends as if never cancelled.
        Finishes,
    };

    // Must match the gauge name in a report letter for letter, since tests compare the two: for
    // example "Tuvo-K1 0001 (/dev/fake0001)".
    QString label() const { return QStringLiteral("Tuvo-K1 %1 (%2)").arg(m_serial, port); }
    int count(const QString& operation) const { return calls.count(operation); }

    // Answers what was held back, as the gauge would have.
    void release()
    {
        // Taken out and cleared before it is called, because the reply may lead the job to start
        // another held operation; clearing afterwards would lose that new reply.
        const auto pending = m_pending;
        m_pending = nullptr;
        if (pending)
            pending();
    }

    // Operations in the order received, including fixStopTime and cancel, and including those that
    // then fail to start.
    QStringList calls;
    // Looked up when an operation is called. Removing an entry later affects the calls that
    // follow, not a reply already held.
    QMap<QString, Answer> answers;
    bool recording = false;
    bool keepsRecording = false;
    bool startsRecording = true;
    // How many of the next cyclogram writes read back wrong; each write that is answered takes one
    // off.
    int badReadbacks = 0;
    // Seconds the clock is off after each successive syncTime, negative when it is behind.
    QList<qint64> clockOffsets;
    // What a read or dump finds: a file is written unless nothing is
    // recorded or fileError says why it could not be.
    bool recorded = true;
    QString fileError;
    qint64 fileBytes = 0;
    QString damage;
    double resent = 0.0;
    // Reported during a read, in percent; none when negative.
    int readProgress = -1;
    CancelAnswer onCancel = EndsCancelled;
    // What lastError() says after a sequence that ended in a time-out.
    QString endError;

private:
    // The call is noted first, so an operation whose port cannot be opened still appears in calls.
    // That failure is sent inside the call itself, whereas other answers wait for the event loop,
    // as the job must cope with both.
    void run(const QString& operation, const std::function<void()>& effect, bool closes = false)
    {
        calls << operation;
        const Answer answer = answers.value(operation, Answers);
        if (answer == CannotStart) {
            emit timeOut(port);
            return;
        }
        // Holds copies of the answer and the effect because it runs after run() has returned. The
        // effect comes before the signals, so a slot that reacts to deviceUpdate already sees the
        // new state. A held reply counts as a normal answer once released.
        const auto reply = [this, answer, effect, closes] {
            if (answer == StopsAnswering) {
                endSilent(endError);
                return;
            }
            effect();
            if (closes)
                emit closeProgress(m_id);
            emit deviceUpdate(m_id);
        };
        if (answer == Held) {
            m_pending = reply;
            return;
        }
        // Passing this as the context drops the reply if the gauge is destroyed first.
        QTimer::singleShot(0, this, reply);
    }

    // The error is stored before the signals, since a slot may ask for lastError() at once. It
    // replaces the earlier text even when it is empty. timeOut carries the port, deviceUpdate the
    // id.
    void endSilent(const QString& error)
    {
        m_lastError = error;
        emit timeOut(port);
        emit deviceUpdate(m_id);
    }

    // Creates no file; it only sets the name a driver would report. The error and cancel mark of
    // an earlier copy are cleared first. fileError wins over recorded, and with neither the name
    // stays empty, which the job reports as an empty gauge.
    void writeFile(const QString& folder, const QString& suffix)
    {
        m_lastError.clear();
        m_cancelled = false;
        if (readProgress >= 0)
            emit valueProgress(m_id, static_cast<uint32_t>(readProgress));
        if (!fileError.isEmpty())
            m_lastError = fileError;
        else if (recorded)
            m_lastFileName = folder + QStringLiteral("/") + m_serial + QStringLiteral(".") + suffix;
    }

    IDeviceId m_id;
    QString m_serial;
    QString m_lastError;
    bool m_cancelled = false;
    // Room for one held reply; holding a second operation would replace the first.
    std::function<void()> m_pending;
};

// Two gauges, 0 and 1, a job manager over them and spies on its signals.
struct Bench
{
    // The order of these members matters: they are constructed from top to bottom, and the spies
    // below take the address of jobs. On destruction the spies go first, then jobs, then tools.
    InstalledTools tools;
    DeviceJobManager jobs;
    // Both are plain pointers that own nothing; the gauges are created as shared pointers and
    // handed to tools.
    ScriptedGauge* first = nullptr;
    ScriptedGauge* second = nullptr;
    QSignalSpy finished{&jobs, &IJobManager::jobFinished};
    QSignalSpy closed{&jobs, &IJobManager::closeProgress};
    QSignalSpy progress{&jobs, &IJobManager::valueProgress};
    QSignalSpy titles{&jobs, &IJobManager::titleProgress};

    Bench()
    {
        first = tools.plug(0, QSharedPointer<ScriptedGauge>::create(0, QStringLiteral("0001")));
        second = tools.plug(1, QSharedPointer<ScriptedGauge>::create(1, QStringLiteral("0002")));
    }

    // Each gauge gets its own copy of the cyclogram, so the entries share no object.
    IJobManager::Cyclograms programs(const Cyclogramma& cyclogram, const QList<IDeviceId>& ids) const
    {
        IJobManager::Cyclograms map;
        for (IDeviceId id : ids)
            map.insert(id, QSharedPointer<Cyclogramma>::create(cyclogram));
        return map;
    }

    // Waits for the end of the job, then delivers whatever it left waiting
    // so that a second end would show.
    bool waitForEnd()
    {
        // The drain stands first in the return expression so that it runs even when the wait has
        // timed out. A job that has already ended makes the wait return at once, so a test that
        // runs a second job has to wait for a count instead.
        const bool ended = QTest::qWaitFor([this] { return !finished.isEmpty(); }, 5000);
        return EventDrain::run() && ended;
    }

    // The latest report, or an empty one when no job has ended. After two jobs the earlier report
    // is reached only through the spy.
    JobReport report() const { return finished.isEmpty() ? JobReport() : finished.last().at(0).value<JobReport>(); }
};

// The folder the read and dump jobs write into: one that exists and can be
// written, since a job checks that before it asks any gauge.
static QString dataFolder()
{
    // Static, so one folder serves all the tests and is removed when the program exits.
    static QTemporaryDir folder;
    return folder.path();
}

class TestJobs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row, which keeps the log of one row out of the counts of
    // the next.
    void init()
    {
        logLines.clear();
        qInstallMessageHandler(collect);
    }

    // A null handler brings back Qt's own output.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void readStopsTheRecordingGaugeFirst()
    {
        Bench bench;
        bench.first->recording = true;
        bench.jobs.readData({0, 1}, dataFolder());
        QVERIFY(bench.waitForEnd());

        // One recording gauge sends both through the stop step, but stopWork goes only to the one
        // that records. The second readStatus confirms the state before any data is read.
        QCOMPARE(bench.first->calls, QStringList({"readStatus", "fixStopTime", "stopWork", "readStatus", "readData"}));
        QCOMPARE(bench.second->calls, QStringList({"readStatus", "fixStopTime", "readStatus", "readData"}));
        QCOMPARE(bench.titles.first().at(0).toString(), InterfaceText::ReadData);
        QCOMPARE(bench.finished.count(), 1);
        QCOMPARE(bench.closed.count(), 1);
        const JobReport report = bench.report();
        QCOMPARE(report.job, JobReport::Read);
        QVERIFY(report.succeeded());
        QCOMPARE(report.files(), QStringList({dataFolder() + "/0001.kdt", dataFolder() + "/0002.kdt"}));
        QVERIFY(!bench.jobs.currentJob());
        // One line for the whole stop step, not one per gauge.
        QCOMPARE(logCount(QStringLiteral(" stop devices")), 1);
    }

    void readRefusesAFolderItCannotFillBeforeStoppingAnyGauge_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<QString>("reason");

        // Static because the rows keep only paths: a local folder would be deleted before the test
        // reads them.
        static QTemporaryDir places;
        const QString file = places.filePath(QStringLiteral("plain"));
        // Opening for writing creates the empty file, and the temporary object closes it at the
        // end of the statement.
        QFile(file).open(QIODevice::WriteOnly);
        QString locked = places.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        // The superuser writes through permissions: a folder of /proc takes no file.
        if (QFileInfo(locked).isWritable() && ::geteuid() == 0)
            locked = QStringLiteral("/proc/sys");
        QTest::newRow("missing") << places.filePath(QStringLiteral("gone")) << qint64(0) << "no such folder";
        QTest::newRow("a file") << file << qint64(0) << "is a file, not a folder";
        QTest::newRow("not writable") << locked << qint64(0) << "cannot be written";
        // 2 to the power of 60 bytes is more than a billion gibibytes, so the free space cannot
        // suffice whatever disk the test runs on.
        QTest::newRow("no room") << places.path() << (qint64(1) << 60) << "MiB free";
    }

    void readRefusesAFolderItCannotFillBeforeStoppingAnyGauge()
    {
        QFETCH(QString, folder);
        QFETCH(qint64, fileBytes);
        QFETCH(QString, reason);

        Bench bench;
        bench.first->recording = true;
        bench.first->fileBytes = fileBytes;
        bench.jobs.readData({0, 1}, folder);
        QVERIFY(bench.waitForEnd());

        // Not even the status is asked for, so the recording gauge goes on recording when the
        // folder is no good.
        QVERIFY(bench.first->calls.isEmpty());
        QVERIFY(bench.second->calls.isEmpty());
        const JobReport report = bench.report();
        QVERIFY(!report.succeeded());
        // Both gauges carry the reason, although a single folder is at fault and only the first
        // has a file size set.
        for (const GaugeResult& result : report.gauges) {
            QCOMPARE(int(result.outcome), int(GaugeResult::FileNotWritten));
            QVERIFY2(result.text.contains(reason) && result.text.contains(folder), qPrintable(result.text));
        }
    }

    void readReportsEachGauge_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QString>("fileError");
        QTest::addColumn<bool>("keepsRecording");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("succeeded");

        // A gauge with nothing recorded gives no file and still counts as a success; the other two
        // rows make the job fail.
        QTest::newRow("nothing recorded")
            << false << QString() << false << int(GaugeResult::Empty) << InterfaceText::ToolIsEmpty << true;
        QTest::newRow("file not written")
            << true << "/data/0002.kdt: Permission denied" << false << int(GaugeResult::FileNotWritten)
            << "File not written: /data/0002.kdt: Permission denied" << false;
        QTest::newRow("does not stop") << true << QString() << true << int(GaugeResult::NotStopped)
                                       << "The tool does not stop recording" << false;
    }

    void readReportsEachGauge()
    {
        QFETCH(bool, recorded);
        QFETCH(QString, fileError);
        QFETCH(bool, keepsRecording);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(bool, succeeded);

        Bench bench;
        bench.second->recorded = recorded;
        bench.second->fileError = fileError;
        bench.second->recording = keepsRecording;
        bench.second->keepsRecording = keepsRecording;
        bench.jobs.readData({0, 1}, dataFolder());
        QVERIFY(bench.waitForEnd());

        const JobReport report = bench.report();
        QCOMPARE(report.succeeded(), succeeded);
        const GaugeResult second = report.result(1);
        QCOMPARE(int(second.outcome), outcome);
        QCOMPARE(second.text, text);
        QCOMPARE(second.gauge, bench.second->label());
        if (keepsRecording) {
            // The stop is tried the full number of times before the job gives up. The other gauge
            // had stopped or was idle, but it is not read and ends as NotDone.
            QCOMPARE(bench.second->count(QStringLiteral("stopWork")), IJobState::MaxAttempts);
            QCOMPARE(bench.first->count(QStringLiteral("readData")), 0);
            QCOMPARE(int(report.result(0).outcome), int(GaugeResult::NotDone));
        } else {
            QCOMPARE(report.result(0).fileName, dataFolder() + QStringLiteral("/0001.kdt"));
        }
    }

    void startJob_data()
    {
        QTest::addColumn<int>("badReadbacks");
        QTest::addColumn<QList<qint64>>("clockOffsets");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("startsRecording");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");

        // The shortest complete start, one call per step. Rows that need a repeat add calls to it,
        // and rows that fail cut it short.
        const QStringList once{"readStatus", "eraseMemory", "writeCyclogramma", "syncTime", "startWork"};
        QTest::newRow("verified at once")
            << 0 << QList<qint64>() << false << true << once << int(GaugeResult::Done) << "Done";
        QTest::newRow("cyclogram differs once")
            << 1 << QList<qint64>() << false << true
            << QStringList{"readStatus", "eraseMemory", "writeCyclogramma", "writeCyclogramma", "syncTime", "startWork"}
            << int(GaugeResult::Done) << "Done";
        // Five wrong readbacks exceed the attempts allowed: after the third write the job ends,
        // and the clock is never set.
        QTest::newRow("cyclogram never verifies")
            << 5 << QList<qint64>() << false << true
            << QStringList{"readStatus", "eraseMemory", "writeCyclogramma", "writeCyclogramma", "writeCyclogramma"}
            << int(GaugeResult::CyclogramNotVerified) << InterfaceText::CycloWriteError;
        // Five seconds is the last accepted difference. The next row lies one second beyond it, on
        // the other side, and the clock is written a second time.
        QTest::newRow("clock 5 s ahead is accepted")
            << 0 << QList<qint64>{5} << false << true << once << int(GaugeResult::Done) << "Done";
        QTest::newRow("clock 6 s behind is written again")
            << 0 << QList<qint64>{-6, 0} << false << true
            << QStringList{"readStatus", "eraseMemory", "writeCyclogramma", "syncTime", "syncTime", "startWork"}
            << int(GaugeResult::Done) << "Done";
        QTest::newRow("clock refused three times")
            << 0 << QList<qint64>{-100, -100, -100} << false << true
            << QStringList{"readStatus", "eraseMemory", "writeCyclogramma", "syncTime", "syncTime", "syncTime"}
            << int(GaugeResult::ClockNotVerified) << InterfaceText::TimeSinchronizeError;
        // The calls are the same as in a successful start; only the state afterwards shows that
        // the gauge is not recording.
        QTest::newRow("does not record after the start")
            << 0 << QList<qint64>() << false << false << once << int(GaugeResult::NotStarted)
            << InterfaceText::ToolHasNotBeenProgrammed;
        // The refusal comes right after the status, before the erase, so the recorded data is
        // kept.
        QTest::newRow("recording gauge is refused") << 0 << QList<qint64>() << true << true << QStringList{"readStatus"}
                                                    << int(GaugeResult::Recording) << InterfaceText::ToolIsWork;
    }

    void startJob()
    {
        QFETCH(int, badReadbacks);
        QFETCH(QList<qint64>, clockOffsets);
        QFETCH(bool, recording);
        QFETCH(bool, startsRecording);
        QFETCH(QStringList, calls);
        QFETCH(int, outcome);
        QFETCH(QString, text);

        Bench bench;
        ScriptedGauge* gauge = bench.first;
        gauge->badReadbacks = badReadbacks;
        gauge->clockOffsets = clockOffsets;
        gauge->recording = recording;
        gauge->startsRecording = startsRecording;
        bench.jobs.startWork(bench.programs(program(), {0}));
        QVERIFY(bench.waitForEnd());

        QCOMPARE(gauge->calls, calls);
        QCOMPARE(bench.finished.count(), 1);
        QCOMPARE(bench.closed.count(), 1);
        const GaugeResult result = bench.report().result(0);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.text, text);
        QCOMPARE(result.gauge, gauge->label());
        // Each step is told once it is known to have taken: the program once
        // read back (the clock is set next), the clock once checked (the
        // start follows), whatever the outcome.
        QStringList done;
        // The expected actions follow from the calls: reaching a step proves the one before it.
        // When the cyclogram never verifies, no syncTime is seen and the erase alone is told.
        if (calls.contains(QStringLiteral("eraseMemory")))
            done << GaugeResult::erasedText();
        if (calls.contains(QStringLiteral("syncTime")))
            done << GaugeResult::programWrittenText();
        if (calls.contains(QStringLiteral("startWork")))
            done << GaugeResult::clockSetText();
        QCOMPARE(result.actions, done);
        QCOMPARE(bench.report().succeeded(), outcome == GaugeResult::Done);
        // With five bad readbacks the log still has no more lines than there are attempts, since
        // the job stops writing.
        QCOMPARE(logCount(QStringLiteral(" cyclogramma is not equal")), qMin(badReadbacks, IJobState::MaxAttempts));
    }

    void startWithOneRecordingGaugeTouchesNeither()
    {
        Bench bench;
        bench.second->recording = true;
        bench.jobs.startWork(bench.programs(program(), {0, 1}));
        QVERIFY(bench.waitForEnd());

        // Both states are known before either memory is erased. The idle gauge therefore stays as
        // it was and is reported as NotDone, not as failed.
        QCOMPARE(bench.first->calls, QStringList({"readStatus"}));
        QCOMPARE(bench.second->calls, QStringList({"readStatus"}));
        const JobReport report = bench.report();
        QCOMPARE(int(report.result(0).outcome), int(GaugeResult::NotDone));
        QCOMPARE(int(report.result(1).outcome), int(GaugeResult::Recording));
        QCOMPARE(logCount(QStringLiteral(" devices is work")), 1);
    }

    void programsAreCheckedBeforeAnythingIsErased_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<quint32>("duration");
        QTest::addColumn<int>("flash");
        QTest::addColumn<QString>("text");

        // Each row spoils one thing about the second gauge: no steps, steps of zero length, a
        // flash value of 100, or 17 steps.
        QTest::newRow("empty program") << 0 << 60u << 10 << InterfaceText::CycloTableNotFilled;
        QTest::newRow("step without duration") << 2 << 0u << 10 << InterfaceText::DurationShouldNotBeZero;
        QTest::newRow("memory full") << 1 << 60u << 100 << InterfaceText::CycloTableNotFilled;
        QTest::newRow("more steps than the gauge takes") << 17 << 60u << 10 << InterfaceText::CycloTableNotFilled;
    }

    void programsAreCheckedBeforeAnythingIsErased()
    {
        QFETCH(int, steps);
        QFETCH(quint32, duration);
        QFETCH(int, flash);
        QFETCH(QString, text);

        Bench bench;
        bench.second->flash = flash;
        // The first gauge has a good program and the second a faulty one, so the test shows that
        // one bad program holds back both.
        IJobManager::Cyclograms programs = bench.programs(program(), {0});
        programs.insert(1, QSharedPointer<Cyclogramma>::create(program(steps, duration)));
        bench.jobs.startWork(programs);
        QVERIFY(bench.waitForEnd());

        QVERIFY(bench.first->calls.isEmpty());
        QVERIFY(bench.second->calls.isEmpty());
        const JobReport report = bench.report();
        QCOMPARE(int(report.result(1).outcome), int(GaugeResult::ProgramRejected));
        QCOMPARE(report.result(1).text, text);
        QCOMPARE(int(report.result(0).outcome), int(GaugeResult::NotDone));
        QCOMPARE(bench.closed.count(), 1);
    }

    void silentGaugeIsNamedAndEndsTheJob_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<int>("answer");
        // The last call the second gauge gets. It shows whether a step was given to both gauges
        // before the first one's silence ended the job.
        QTest::addColumn<QString>("secondStopsAfter");

        // Kept as int because the data column has that type; the test casts it back to Answer.
        const int silent = ScriptedGauge::StopsAnswering;
        const int closed = ScriptedGauge::CannotStart;
        QTest::newRow("start: status") << "start"
                                       << "readStatus" << false << silent << "readStatus";
        QTest::newRow("start: erase") << "start"
                                      << "eraseMemory" << false << silent << "eraseMemory";
        QTest::newRow("start: cyclogram") << "start"
                                          << "writeCyclogramma" << false << silent << "writeCyclogramma";
        QTest::newRow("start: clock") << "start"
                                      << "syncTime" << false << silent << "syncTime";
        QTest::newRow("start: start") << "start"
                                      << "startWork" << false << silent << "startWork";
        QTest::newRow("read: status") << "read"
                                      << "readStatus" << false << silent << "readStatus";
        // Only the first gauge records, so the second gets no stopWork. Its last call is
        // fixStopTime, and the status read after the stop is never reached.
        QTest::newRow("read: stop") << "read"
                                    << "stopWork" << true << silent << "fixStopTime";
        QTest::newRow("read: data") << "read"
                                    << "readData" << false << silent << "readData";
        QTest::newRow("erase: erase") << "erase"
                                      << "eraseMemory" << false << silent << "eraseMemory";
        QTest::newRow("dump: dump") << "dump"
                                    << "readDump" << false << silent << "readDump";
        // The port of the first gauge cannot be opened: the second is not asked.
        QTest::newRow("read: port closed") << "read"
                                           << "readStatus" << false << closed << "";
        // This failure arrives inside the call to the first gauge, before the second has been
        // asked to erase, so the second stays at its status read.
        QTest::newRow("start: port closed at erase") << "start"
                                                     << "eraseMemory" << false << closed << "readStatus";
    }

    void silentGaugeIsNamedAndEndsTheJob()
    {
        QFETCH(QString, job);
        QFETCH(QString, operation);
        QFETCH(bool, recording);
        QFETCH(int, answer);
        QFETCH(QString, secondStopsAfter);

        Bench bench;
        bench.first->answers.insert(operation, ScriptedGauge::Answer(answer));
        bench.first->recording = recording;
        if (job == QLatin1String("start"))
            bench.jobs.startWork(bench.programs(program(), {0, 1}));
        else if (job == QLatin1String("read"))
            bench.jobs.readData({0, 1}, dataFolder());
        else if (job == QLatin1String("erase"))
            bench.jobs.eraseMemory({0, 1});
        else
            bench.jobs.dumpMemory({0, 1}, dataFolder());
        QVERIFY(bench.waitForEnd());

        QCOMPARE(bench.finished.count(), 1);
        QCOMPARE(bench.closed.count(), 1);
        QCOMPARE(bench.first->calls.last(), operation);
        // A gauge that was never called gives a null string, which compares equal to the empty
        // text in the port closed row.
        QCOMPARE(bench.second->calls.isEmpty() ? QString() : bench.second->calls.last(), secondStopsAfter);
        const JobReport report = bench.report();
        QVERIFY(!report.succeeded());
        const GaugeResult failed = report.result(0);
        QCOMPARE(int(failed.outcome), int(GaugeResult::NoAnswer));
        QCOMPARE(failed.text, QStringLiteral("No answer"));
        QCOMPARE(report.failures().first().deviceId, 0);
        // What a start did before it stopped is said of both gauges: the
        // silent one had its memory erased all the same. A program or clock
        // counts once it read back right, which the step the first gauge fell
        // silent in never got to check; an erase needs no check.
        if (job == QLatin1String("start")) {
            const QStringList steps{
                GaugeResult::erasedText(), GaugeResult::programWrittenText(), GaugeResult::clockSetText()};
            const QStringList order{
                QStringLiteral("eraseMemory"), QStringLiteral("writeCyclogramma"), QStringLiteral("syncTime")};
            // The number of steps already confirmed when the gauge fell silent: 0 at eraseMemory,
            // 1 at writeCyclogramma, 2 at syncTime and 3 at startWork. readStatus is not in the
            // list, so indexOf gives -1 and qMax turns it into 0.
            const int before = operation == QLatin1String("startWork") ? 3 : qMax(0, int(order.indexOf(operation)));
            const bool closedPort = answer == ScriptedGauge::CannotStart;
            QCOMPARE(failed.actions, steps.mid(0, before));
            // Confirmed steps follow the outcome, separated by semicolons; with none the text ends
            // after "No answer".
            QCOMPARE(failed.toString(),
                     bench.first->label() + QStringLiteral(": No answer")
                         + (before > 0 ? QStringLiteral("; ") + steps.mid(0, before).join(QStringLiteral("; "))
                                       : QString()));
            // The second gauge did answer the erase in which the first fell silent, so it has at
            // least that one action. For writeCyclogramma and syncTime both gauges have the same
            // confirmed steps. With the port closed the second was never asked to erase.
            if (operation != QLatin1String("readStatus") && operation != QLatin1String("startWork") && !closedPort)
                QCOMPARE(report.result(1).actions, steps.mid(0, qMax(before, 1)));
        }
    }

    void lastStepSettlesTheGaugesThatAnswered()
    {
        Bench bench;
        // Reading is the last step of the job, so the gauge that answered has nothing left to do
        // and keeps its file and its Done, although the job as a whole fails.
        bench.second->answers.insert(QStringLiteral("readData"), ScriptedGauge::StopsAnswering);
        bench.jobs.readData({0, 1}, dataFolder());
        QVERIFY(bench.waitForEnd());

        const JobReport report = bench.report();
        QCOMPARE(int(report.result(0).outcome), int(GaugeResult::Done));
        QCOMPARE(report.files(), QStringList({dataFolder() + "/0001.kdt"}));
        QCOMPARE(int(report.result(1).outcome), int(GaugeResult::NoAnswer));
    }

    void progressOfTwoGaugesWithOneSilent()
    {
        Bench bench;
        bench.first->readProgress = 40;
        bench.jobs.readData({0, 1}, dataFolder());
        QVERIFY(bench.waitForEnd());

        QCOMPARE(bench.progress.count(), 1);
        // The first gauge reports 40 and the second reports no progress. The expected 70 is the
        // mean when the second counts as complete: (40 + 100) / 2.
        QCOMPARE(bench.progress.first().at(0).value<uint32_t>(), 70u);
    }

    void unpluggedGaugeIsNotWaitedFor_data()
    {
        QTest::addColumn<QString>("heldOperation");
        QTest::addColumn<QStringList>("firstCalls");

        // Neither gauge records, so the stop step with its fixStopTime and second readStatus is
        // left out, and readData follows the first status directly.
        QTest::newRow("during the status read") << "readStatus" << QStringList{"readStatus", "readData"};
        QTest::newRow("during the read") << "readData" << QStringList{"readStatus", "readData"};
    }

    void unpluggedGaugeIsNotWaitedFor()
    {
        QFETCH(QString, heldOperation);
        QFETCH(QStringList, firstCalls);

        Bench bench;
        bench.second->answers.insert(heldOperation, ScriptedGauge::Held);
        bench.jobs.readData({0, 1}, dataFolder());
        QVERIFY(QTest::qWaitFor([&] { return bench.second->count(heldOperation) == 1; }, 5000));
        // With the queue emptied and still no end, the job is known to be waiting for the held
        // gauge, so the end seen later comes from the unplugging.
        QVERIFY(EventDrain::run());
        QVERIFY(bench.finished.isEmpty());

        bench.tools.unplug(1);
        QVERIFY(bench.waitForEnd());
        QCOMPARE(bench.first->calls, firstCalls);
        const JobReport report = bench.report();
        QCOMPARE(report.files(), QStringList({dataFolder() + "/0001.kdt"}));
        QCOMPARE(int(report.result(1).outcome), int(GaugeResult::Gone));
        // The report can still name the gauge after it has gone.
        QCOMPARE(report.result(1).gauge, bench.second->label());
        QVERIFY(!report.succeeded());
        QCOMPARE(bench.closed.count(), 1);
    }

    void jobWhoseGaugesAreAllGoneEnds()
    {
        Bench bench;
        // Both answers are held, so no reply can end the job and unplugging is the one thing left
        // that can.
        bench.first->answers.insert(QStringLiteral("eraseMemory"), ScriptedGauge::Held);
        bench.second->answers.insert(QStringLiteral("eraseMemory"), ScriptedGauge::Held);
        bench.jobs.eraseMemory({0, 1});
        QVERIFY(QTest::qWaitFor([&] { return bench.second->count(QStringLiteral("eraseMemory")) == 1; }, 5000));

        bench.tools.unplug(0);
        bench.tools.unplug(1);
        QVERIFY(bench.waitForEnd());
        QCOMPARE(bench.closed.count(), 1);
        const JobReport report = bench.report();
        QCOMPARE(int(report.result(0).outcome), int(GaugeResult::Gone));
        QCOMPARE(int(report.result(1).outcome), int(GaugeResult::Gone));
    }

    void unknownGaugeEndsTheJobAtOnce()
    {
        Bench bench;
        // No gauge has the number 7. The job still ends with a report and does not wait for an
        // answer that cannot come.
        bench.jobs.eraseMemory({7});
        QVERIFY(bench.waitForEnd());
        QCOMPARE(int(bench.report().result(7).outcome), int(GaugeResult::Gone));
        QVERIFY(!bench.report().succeeded());
    }

    // The erase answers with closeProgress and deviceUpdate; the second must
    // not count as the answer to the cyclogram write that follows.
    void lateSecondAnswerIsIgnored()
    {
        Bench bench;
        ScriptedGauge* gauge = bench.first;
        // Holding the write gives a stray signal from the erase time to be delivered. If it were
        // taken as the answer, further calls would appear behind writeCyclogramma.
        gauge->answers.insert(QStringLiteral("writeCyclogramma"), ScriptedGauge::Held);
        bench.jobs.startWork(bench.programs(program(), {0}));
        QVERIFY(QTest::qWaitFor([&] { return gauge->count(QStringLiteral("writeCyclogramma")) == 1; }, 5000));
        QVERIFY(EventDrain::run());
        QCOMPARE(gauge->calls, QStringList({"readStatus", "eraseMemory", "writeCyclogramma"}));

        gauge->answers.remove(QStringLiteral("writeCyclogramma"));
        gauge->release();
        QVERIFY(bench.waitForEnd());
        QCOMPARE(int(bench.report().result(0).outcome), int(GaugeResult::Done));
        // A single write shows that the early signal did not trigger a comparison and a repeat.
        QCOMPARE(gauge->count(QStringLiteral("writeCyclogramma")), 1);
    }

    void answersAfterTheEndChangeNothing()
    {
        Bench bench;
        bench.jobs.eraseMemory({0});
        QVERIFY(bench.waitForEnd());
        // Two gauges are plugged in, but the report covers just the one the job was asked for.
        QCOMPARE(bench.report().gauges.size(), 1);
        QVERIFY(bench.report().succeeded());

        // All three signals a gauge can end with are sent by hand after the job; none may produce
        // a second end or close.
        emit bench.first->closeProgress(0);
        emit bench.first->deviceUpdate(0);
        emit bench.first->timeOut(bench.first->interfaceName());
        QVERIFY(EventDrain::run());
        QCOMPARE(bench.finished.count(), 1);
        QCOMPARE(bench.closed.count(), 1);
    }

    void readWithoutFolderStartsNothingUntilReplaced()
    {
        Bench bench;
        bench.jobs.readData({0}, QString());
        QVERIFY(EventDrain::run());
        QVERIFY(bench.first->calls.isEmpty());
        QVERIFY(bench.finished.isEmpty());
        // The job exists but has not begun, so it neither ends nor blocks: the dump requested next
        // takes its place.
        QVERIFY(bench.jobs.currentJob());

        bench.jobs.dumpMemory({0}, dataFolder());
        QVERIFY(bench.waitForEnd());
        QCOMPARE(bench.report().job, JobReport::Dump);
        QCOMPARE(bench.report().files(), QStringList({dataFolder() + "/0001.bin"}));
        QCOMPARE(bench.titles.last().at(0).toString(), InterfaceText::ReadDumpOfMemory);
    }

    // The running job is not replaced: its gauges are not left half-way and
    // reported silent, and the request is refused with a reason.
    void requestWhileAJobRunsIsRefused()
    {
        Bench bench;
        QSignalSpy refused(&bench.jobs, &IJobManager::jobRefused);
        bench.second->answers.insert(QStringLiteral("readData"), ScriptedGauge::Held);
        bench.jobs.readData({0, 1}, dataFolder());
        QVERIFY(QTest::qWaitFor([&] { return bench.second->count(QStringLiteral("readData")) == 1; }, 5000));
        QVERIFY(bench.jobs.isBusy());

        // Each refusal is sent within the call, so all three can be counted before any event is
        // processed.
        bench.jobs.eraseMemory({0, 1});
        bench.jobs.startWork(bench.programs(program(), {0}));
        bench.jobs.dumpMemory({1}, dataFolder());
        QCOMPARE(refused.count(), 3);
        QCOMPARE(refused.first().at(0).toString(), IJobManager::busyText());
        // Still the title of the read: a refused request must not rename the progress shown for
        // the running job.
        QCOMPARE(bench.titles.count(), 1);
        QVERIFY(EventDrain::run());
        QVERIFY(bench.finished.isEmpty());

        bench.second->answers.remove(QStringLiteral("readData"));
        bench.second->release();
        QVERIFY(bench.waitForEnd());
        QCOMPARE(bench.finished.count(), 1);
        const JobReport report = bench.report();
        QCOMPARE(report.job, JobReport::Read);
        QVERIFY(report.succeeded());
        QCOMPARE(report.files(), QStringList({dataFolder() + "/0001.kdt", dataFolder() + "/0002.kdt"}));
        // None of the refused operations may reach a gauge, neither while the read runs nor after
        // it ends.
        for (ScriptedGauge* gauge : {bench.first, bench.second}) {
            QCOMPARE(gauge->count(QStringLiteral("eraseMemory")), 0);
            QCOMPARE(gauge->count(QStringLiteral("writeCyclogramma")), 0);
            QCOMPARE(gauge->count(QStringLiteral("readDump")), 0);
        }
        QVERIFY(!bench.jobs.isBusy());

        // Once it has ended, the next request runs.
        bench.jobs.eraseMemory({0});
        // waitForEnd() would return at once here because the first end is already recorded, so the
        // second is awaited by its count.
        QVERIFY(QTest::qWaitFor([&] { return bench.finished.count() == 2; }, 5000));
        QCOMPARE(bench.report().job, JobReport::Erase);
        QCOMPARE(refused.count(), 3);
    }

    void cancelEndsTheCopyWithTheGaugesNamedCancelled_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("heldOperation");
        // The total over both gauges; the test halves it, so 2 means one cancel for each.
        QTest::addColumn<int>("cancelsSent");

        // Both gauges are copying: each is told to stop.
        QTest::newRow("read, copying") << "read"
                                       << "readData" << 2;
        QTest::newRow("dump, copying") << "dump"
                                       << "readDump" << 2;
        // Nothing is copied yet: the status read is waited for, then the job ends.
        QTest::newRow("read, reading the status") << "read"
                                                  << "readStatus" << 0;
    }

    void cancelEndsTheCopyWithTheGaugesNamedCancelled()
    {
        QFETCH(QString, job);
        QFETCH(QString, heldOperation);
        QFETCH(int, cancelsSent);

        Bench bench;
        for (ScriptedGauge* gauge : {bench.first, bench.second})
            gauge->answers.insert(heldOperation, ScriptedGauge::Held);
        if (job == QLatin1String("read"))
            bench.jobs.readData({0, 1}, dataFolder());
        else
            bench.jobs.dumpMemory({0, 1}, dataFolder());
        QVERIFY(QTest::qWaitFor([&] { return bench.second->count(heldOperation) == 1; }, 5000));

        // Cancelling twice is accepted both times, but each gauge is told only once, as the counts
        // below check.
        QVERIFY(bench.jobs.cancel());
        QVERIFY(bench.jobs.cancel());
        // No copy is running in this case, so the gauges are not told. The status has to be
        // answered before the job can end, and the entry is removed first so that later operations
        // are not held.
        if (cancelsSent == 0) {
            for (ScriptedGauge* gauge : {bench.first, bench.second}) {
                gauge->answers.remove(heldOperation);
                gauge->release();
            }
        }
        QVERIFY(bench.waitForEnd());

        QCOMPARE(bench.finished.count(), 1);
        QCOMPARE(bench.closed.count(), 1);
        const JobReport report = bench.report();
        QVERIFY(!report.succeeded());
        QVERIFY(report.files().isEmpty());
        for (ScriptedGauge* gauge : {bench.first, bench.second}) {
            QCOMPARE(gauge->count(QStringLiteral("cancel")), cancelsSent / 2);
            // With no copy under way the status read stays the last call, which shows that the job
            // did not go on to read data after the cancel.
            QCOMPARE(gauge->calls.last(), cancelsSent ? QStringLiteral("cancel") : heldOperation);
        }
        for (IDeviceId id : {0, 1}) {
            const GaugeResult result = report.result(id);
            QCOMPARE(int(result.outcome), int(GaugeResult::Cancelled));
            // Only the start is compared, which leaves room for a detail after the word.
            QVERIFY2(result.toString().startsWith(result.gauge + QStringLiteral(": Cancelled")),
                     qPrintable(result.toString()));
        }
        // With the job over there is nothing left to cancel, and the call says so by returning
        // false.
        QVERIFY(!bench.jobs.cancel());
    }

    // What the device says of a copy that ended without a file reaches the
    // gauge's result: whether the cancel stopped it, and what went wrong.
    void copyEndingTakesTheDeviceError_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("silentAt");
        QTest::addColumn<int>("onCancel");
        QTest::addColumn<QString>("endError");
        QTest::addColumn<QString>("fileError");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");

        // Marks the rows without a cancel; in these the gauge falls silent by itself at the
        // operation named in silentAt.
        const int none = -1;
        const int cancelled = ScriptedGauge::EndsCancelled;
        const int silent = ScriptedGauge::FallsSilent;
        const int finishes = ScriptedGauge::Finishes;
        const QString notKept =
            QStringLiteral("the pages read could not be kept: /data/0001.partial.kdt: No space left on device");
        // Stands for an error left by an earlier copy. The row that uses it expects plain "No
        // answer", so the error text is added for a copy and not for a status read.
        const QString markOfAnEarlierCancel = QStringLiteral("/dev/fake0001: cancelled");
        QTest::newRow("read cancelled") << "read" << QString() << cancelled << QString() << QString()
                                        << int(GaugeResult::Cancelled) << "Cancelled";
        // The outcome stays Cancelled; the device's error is added after a colon and does not turn
        // it into another kind of failure.
        QTest::newRow("read cancelled, pages not kept") << "read" << QString() << cancelled << notKept << QString()
                                                        << int(GaugeResult::Cancelled) << "Cancelled: " + notKept;
        QTest::newRow("dump cancelled") << "dump" << QString() << cancelled << QString() << QString()
                                        << int(GaugeResult::Cancelled) << "Cancelled";
        QTest::newRow("silent before the cancel arrived")
            << "read" << QString() << silent << QString() << QString() << int(GaugeResult::NoAnswer) << "No answer";
        QTest::newRow("silent before the cancel, pages not kept")
            << "read" << QString() << silent << notKept << QString() << int(GaugeResult::NoAnswer)
            << "No answer: " + notKept;
        QTest::newRow("silent read, pages not kept")
            << "read"
            << "readData" << none << notKept << QString() << int(GaugeResult::NoAnswer) << "No answer: " + notKept;
        QTest::newRow("silent dump") << "dump"
                                     << "readDump" << none << QString() << QString() << int(GaugeResult::NoAnswer)
                                     << "No answer";
        // A status read does not clear what the previous copy left.
        QTest::newRow("silent status read after a cancelled copy")
            << "read"
            << "readStatus" << none << markOfAnEarlierCancel << QString() << int(GaugeResult::NoAnswer) << "No answer";
        // The copy was complete before the cancel took effect, so the result tells how the file
        // fared and does not mention the cancel.
        QTest::newRow("complete read, file not written, cancel too late")
            << "read" << QString() << finishes << QString() << "/data/0001.kdt: Permission denied"
            << int(GaugeResult::FileNotWritten) << "File not written: /data/0001.kdt: Permission denied";
    }

    void copyEndingTakesTheDeviceError()
    {
        QFETCH(QString, job);
        QFETCH(QString, silentAt);
        QFETCH(int, onCancel);
        QFETCH(QString, endError);
        QFETCH(QString, fileError);
        QFETCH(int, outcome);
        QFETCH(QString, text);

        Bench bench;
        ScriptedGauge* gauge = bench.first;
        const QString copy = job == QLatin1String("read") ? QStringLiteral("readData") : QStringLiteral("readDump");
        gauge->endError = endError;
        gauge->fileError = fileError;
        // A row with a cancel holds the copy so that the cancel arrives while it runs. The others
        // script the silence in advance and need no further step from the test.
        if (onCancel >= 0) {
            gauge->onCancel = ScriptedGauge::CancelAnswer(onCancel);
            gauge->answers.insert(copy, ScriptedGauge::Held);
        } else {
            gauge->answers.insert(silentAt, ScriptedGauge::StopsAnswering);
        }
        if (job == QLatin1String("read"))
            bench.jobs.readData({0}, dataFolder());
        else
            bench.jobs.dumpMemory({0}, dataFolder());
        if (onCancel >= 0) {
            QVERIFY(QTest::qWaitFor([&] { return gauge->count(copy) == 1; }, 5000));
            QVERIFY(bench.jobs.cancel());
            // In this case cancel() leaves the reply pending, and without the release the job
            // would wait until the test times out.
            if (onCancel == ScriptedGauge::Finishes) {
                gauge->answers.remove(copy);
                gauge->release();
            }
        }
        QVERIFY(bench.waitForEnd());

        QCOMPARE(bench.finished.count(), 1);
        const GaugeResult result = bench.report().result(0);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.text, text);
        QCOMPARE(result.toString(), gauge->label() + QStringLiteral(": ") + text);
    }

    // An erase or start stopped half-way would leave a gauge neither as it
    // was nor as asked.
    void eraseIsNotCancelled()
    {
        Bench bench;
        bench.first->answers.insert(QStringLiteral("eraseMemory"), ScriptedGauge::Held);
        bench.jobs.eraseMemory({0});
        QVERIFY(QTest::qWaitFor([&] { return bench.first->count(QStringLiteral("eraseMemory")) == 1; }, 5000));
        // The request is turned down at once and the gauge hears nothing of it; the erase then
        // ends normally.
        QVERIFY(!bench.jobs.cancel());
        bench.first->answers.remove(QStringLiteral("eraseMemory"));
        bench.first->release();
        QVERIFY(bench.waitForEnd());
        QCOMPARE(bench.first->count(QStringLiteral("cancel")), 0);
        QVERIFY(bench.report().succeeded());
    }

    void resumedReadIsToldOncePerGauge()
    {
        Bench bench;
        QSignalSpy resumed(&bench.jobs, &IJobManager::readResumed);
        // Set on the first gauge only, while both report progress. One signal therefore shows that
        // progress alone is not taken for a resumed read.
        bench.first->resumedFrom = 120;
        bench.first->readProgress = 40;
        bench.second->readProgress = 40;
        bench.jobs.readData({0, 1}, dataFolder());
        QVERIFY(bench.waitForEnd());
        QCOMPARE(resumed.count(), 1);
        QCOMPARE(resumed.first().at(0).toInt(), 0);
        QCOMPARE(resumed.first().at(1).toLongLong(), qint64(120));

        // A dump copies the memory whole: it resumes nothing.
        bench.jobs.dumpMemory({0}, dataFolder());
        // Waits for the second end by its count, as the first one is already in the spy.
        QVERIFY(QTest::qWaitFor([&] { return bench.finished.count() == 2; }, 5000));
        QCOMPARE(resumed.count(), 1);
    }

    // The lines a confirmation to erase lists, in the window and the CLI.
    void confirmationLinesSayWhatEachGaugeHolds_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("line");

        // Recording comes before the contents: the pages and seconds are given but do not appear
        // in the line.
        QTest::newRow("recording") << true << qint64(124) << qint64(7500) << "Tuvo-K1 0001: recording";
        QTest::newRow("empty") << false << qint64(0) << qint64(0) << "Tuvo-K1 0001: empty";
        // 7500 s is 2 x 3600 + 5 x 60, hence 2 h 5 min.
        QTest::newRow("hours") << false << qint64(124) << qint64(7500)
                               << "Tuvo-K1 0001: 124 page(s), 2 h 5 min of data";
        // The 59 s left over are dropped and not rounded up. The minutes are shown even when they
        // are zero.
        QTest::newRow("days") << false << qint64(9000) << qint64(3 * 86400 + 4 * 3600 + 59)
                              << "Tuvo-K1 0001: 9000 page(s), 3 d 4 h 0 min of data";
        QTest::newRow("minutes") << false << qint64(1) << qint64(900) << "Tuvo-K1 0001: 1 page(s), 15 min of data";
        QTest::newRow("seconds") << false << qint64(1) << qint64(40) << "Tuvo-K1 0001: 1 page(s), 40 s of data";
        // Pages with a time of zero mean that the length is unknown, so the line leaves it out and
        // does not say 0 s.
        QTest::newRow("time unknown") << false << qint64(7) << qint64(0) << "Tuvo-K1 0001: 7 page(s) of data";
    }

    void confirmationLinesSayWhatEachGaugeHolds()
    {
        QFETCH(bool, recording);
        QFETCH(qint64, pages);
        QFETCH(qint64, seconds);
        QFETCH(QString, line);

        Bench bench;
        bench.first->recording = recording;
        bench.first->pages = pages;
        bench.first->seconds = seconds;
        // A basic FakeGauge without the scripted read controls: nothing can be said of its memory,
        // and the line has to admit that.
        FakeGauge* plain = bench.tools.add(4, QStringLiteral("Tuvo-K2"), 77);
        plain->info.serial = QStringLiteral("#00077");
        // Three kinds of id in one list: 0 is the scripted gauge, 4 the basic one and 9 is not
        // plugged in. The last is named by its number, and the lines keep the order of the ids.
        QCOMPARE(GaugeLines::confirmation(bench.tools, {0, 4, 9}),
                 QStringList({line,
                              QStringLiteral("Tuvo-K2 #00077: contents unknown"),
                              QStringLiteral("#9: ") + GaugeResult::describe(GaugeResult::Gone)}));
    }
};

// The jobs need an event loop but no windows, so this runs without a display.
QTEST_GUILESS_MAIN(TestJobs)
#include "tst_jobs.moc"
