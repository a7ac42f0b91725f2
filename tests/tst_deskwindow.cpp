// The window at the desk: what it names after opening, several logs on one
// plot, files dropped on it, the recent files across a restart, the clock
// correction of a read record (and the records not believed) and the letters
// that stay out of text fields.
#include "import/ReadRecord.h"
#include "import/ReadRecordCheck.h"
#include "plot/CombinedPlot.h"
#include "program/AppContext.h"
#include "tests/PrivateDataHome.h"
#include "tests/WindowFixtures.h"
#include "ui/TuvoApp.h"
#include "ui/aboutDlg.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <atomic>
#include <memory>

namespace {

// gaugeLog's first sample: 2023-11-14 22:13:20 UTC, 01:13:20 in Moscow.
constexpr double First = 1700000000.0;

// Gauge files that open only when the test lets them, telling how far they
// are: what the window does meanwhile can be seen.
class HeldTools : public FakeTools
{
public:
    // Starts true, so an open runs straight through until a test clears this flag. Atomic because
    // the test changes it on the window's thread while logOpenTaken polls it on another.
    std::atomic_bool release{true};
    std::atomic_bool entered{false};

    // `*taken` is settled before anything is reported: a path missing from `files` returns a null
    // log with no title, no percentage and `entered` untouched. For a known path it stays true
    // even when the open is cancelled and the result is null, so a caller can tell "cancelled"
    // from "not mine".
    QSharedPointer<IDataLog> logOpenTaken(const QString& fileName, bool* taken, const OpenProgress& progress) override
    {
        *taken = files.contains(fileName);
        if (!*taken)
            return {};
        // Title and percentage go out before `entered` is set and before the wait begins, so the
        // status strip has something definite to show for as long as the open is held: this text
        // and 40 percent.
        progress.title(QStringLiteral("Reading data from file"));
        progress.percent(40);
        entered = true;
        // Bounded, so that a window that waited for the open fails the test
        // instead of hanging it.
        QElapsedTimer held;
        held.start();
        // Three ways out: the test sets `release`, the user cancels, or 20 seconds pass.
        // Cancelling is polled every 5 ms, so a click on Cancel ends the wait without `release`
        // ever being set.
        while (!release && !progress.isCancelled() && held.elapsed() < 20000)
            QThread::msleep(5);
        return progress.isCancelled() ? QSharedPointer<IDataLog>() : files.value(fileName);
    }
};

// A log whose export waits until the test lets it: while held, its
// channels' names are held on any thread but the window's, and the writers
// ask for them first.
class HeldLog : public DataLog
{
public:
    // Set this before the export is triggered. The writer stops at the first channel name it asks
    // for and goes on when the flag is cleared, or after the 20 second limit in name().
    std::atomic_bool hold{false};
    // Tells the test that a writer has arrived in name(). It is mutable because name() is const,
    // and nothing in this class clears it, so a test that holds a second export has to reset it
    // first.
    mutable std::atomic_bool entered{false};

    HeldLog()
        : DataLog(QStringLiteral("Tuvo-K1"))
    {
    }

    QString name(int channel) const override
    {
        // The window's thread passes straight through. It asks for channel names too, to label
        // curves for instance, and blocking it would freeze the very window whose answers the test
        // wants to see.
        if (hold && QThread::currentThread() != qApp->thread()) {
            entered = true;
            QElapsedTimer held;
            held.start();
            while (hold && held.elapsed() < 20000)
                QThread::msleep(5);
        }
        return DataLog::name(channel);
    }
};

} // namespace

// Qt Test calls the private slots in the order they are declared, with init() and cleanup() around
// each test and each data row. A test therefore gets fresh settings and a fresh FakeTools, while
// the files in m_dir stay until the whole run ends.
class TestDeskWindow : public QObject
{
    Q_OBJECT

private:
    // First, so that nothing archives before it is in place.
    PrivateDataHome m_dataHome;
    // Shared by all the tests. Some file names are used by more than one of them, so the tests
    // that write a read record remove it again; left behind, it would be found beside the data
    // file of the next test that uses the same name.
    QTemporaryDir m_dir;
    // Owned here, while appContext is only given the plain pointer. The pointer has to be taken
    // back from appContext before this object goes, which is what cleanup() does.
    std::unique_ptr<FakeTools> m_tools;
    // Not owned. It is filled in by makeWindow(), so a test can script its answers (file, files,
    // yes) only after it has made its window, and making another window sets it anew.
    ScriptedDialogs* m_dialogs = nullptr;

    std::unique_ptr<TuvoApp> makeWindow() { return shownWindow(m_dialogs); }

    // Puts a one-byte file on disk and, for `samples` of zero or more, registers a log of that
    // many samples under the same path. With -1 the file exists but m_tools does not know it,
    // which serves both as a file no tool opens and as a file whose log the test registers by
    // itself.
    QString dataFile(const QString& name, int samples)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        if (samples >= 0)
            m_tools->files.insert(path, gaugeLog(samples));
        return path;
    }

    // Writes the JSON where ReadRecord will look for it, replacing a record already there. A
    // QVERIFY that fails in here marks the test as failed but returns from this helper alone, so
    // the calling test still runs on.
    void writeRecord(const QString& dataPath, const QByteArray& json)
    {
        QFile file(ReadRecord::pathFor(dataPath));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dataHome.isValid());
        QVERIFY(m_dir.isValid());
        // Has to come before the first init(), because init() clears whatever store QSettings
        // points to at that moment.
        keepSettingsIn(m_dir);
    }

    void init()
    {
        // Settings outlive a window on purpose, so they would also outlive a test. The zone UTC
        // that titleAndHeaderNameWhatIsShown leaves in app/timezone would change the local times
        // other tests expect in the header.
        QSettings().clear();
        m_tools = std::make_unique<FakeTools>();
        appContext.setToolManager(m_tools.get());
    }

    void cleanup()
    {
        // Taken out of appContext before the object is destroyed, so that no pointer to a dead
        // tool manager is left between two tests.
        appContext.setToolManager(nullptr);
        m_tools.reset();
    }

    void readRecord_data()
    {
        // A record is believed as a whole or not at all. Several of the refused rows carry a good
        // offset of 3 beside one bad key, and still expect 0.0: the offset of a refused record is
        // not used either.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("offset");
        QTest::newRow("whole") << QByteArray(R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": -2.5})")
                               << true << -2.5;
        // A key the reader does not know leaves the record valid, so records with additional keys
        // can still be read. The whole number 3 is accepted as an offset just as -2.5 is.
        QTest::newRow("more keys") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 3, "x": 1})")
                                   << true << 3.0;
        QTest::newRow("offset as text") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": "3"})")
                                        << false << 0.0;
        QTest::newRow("vendor id in capitals")
            << QByteArray(R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 3, "usbVendorId": "0A83"})")
            << false << 0.0;
        QTest::newRow("pages below zero")
            << QByteArray(R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 3, "pagesRead": -4})") << false
            << 0.0;
        QTest::newRow("resumed as text") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 3, "resumed": "yes"})")
                                         << false << 0.0;
        QTest::newRow("step without params") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 3, "cyclogram": [{"interval": 60}]})")
                                             << false << 0.0;
        QTest::newRow("short digest") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 3, "dataFileSha256": "9f86"})")
                                      << false << 0.0;
        QTest::newRow("no readAt") << QByteArray(R"({"clockOffsetSeconds": 3})") << false << 0.0;
        QTest::newRow("not JSON") << QByteArray("readAt=2024") << false << 0.0;
        QTest::newRow("an array") << QByteArray("[1, 2]") << false << 0.0;
    }

    void readRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(double, offset);
        const QString data = m_dir.filePath(QStringLiteral("Tuvo-K1-1701_2024-03-14_12-00-05.kdt"));
        // The record has the data file's name with .kdt replaced by .json, in the same folder. The
        // rest of the name, dashes and underscores included, has to survive unchanged.
        QCOMPARE(ReadRecord::pathFor(data), m_dir.filePath(QStringLiteral("Tuvo-K1-1701_2024-03-14_12-00-05.json")));
        writeRecord(data, json);
        const ReadRecord record = ReadRecord::beside(data);
        QCOMPARE(record.isValid(), valid);
        QCOMPARE(record.clockOffsetSeconds(), offset);
        if (valid)
            QCOMPARE(record.readAt(), QDateTime(QDate(2024, 3, 14), QTime(9, 0, 5), Qt::UTC));
        // With the file gone the same call returns an invalid record, so a data file without a
        // record is an ordinary case that callers recognise by isValid().
        QFile::remove(ReadRecord::pathFor(data));
        QVERIFY(!ReadRecord::beside(data).isValid());
    }

    void readRecordKeepsEveryKey()
    {
        // The serial is 17/01 in the record and 17_01 in the file name, since a slash cannot stand
        // in a file name. Further down serial() is expected to give the form with the slash, so it
        // has to come from the JSON and not from the name.
        const QString data = m_dir.filePath(QStringLiteral("Tuvo-K1-17_01_2024-03-14_12-00-05.kdt"));
        writeRecord(data,
                    QByteArray(R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 4, "software": "Vandrel",
            "softwareVersion": "2.0", "model": "Tuvo-K1", "serial": "17/01", "port": "/dev/ttyACM0",
            "usbVendorId": "0483", "usbProductId": "", "gaugeClockAt": "2024-03-14T09:00:09Z",
            "recordedPages": 400, "pagesRead": 104, "resumed": true, "resumedFromPage": 301,
            "cyclogram": [{"interval": 3600, "params": {"0": 1, "1": 10, "2": 0}}],
            "dataFileBytes": 5120,
            "dataFileSha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"})"));
        const ReadRecord record = ReadRecord::beside(data);
        QVERIFY(record.isValid());
        QCOMPARE(record.software(), QStringLiteral("Vandrel"));
        QCOMPARE(record.model(), QStringLiteral("Tuvo-K1"));
        QCOMPARE(record.port(), QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(record.serial(), QStringLiteral("17/01"));
        QCOMPARE(record.usbVendorId(), QStringLiteral("0483"));
        // An empty product id is accepted and comes back empty. It does not make the record
        // invalid, unlike the id in capitals in readRecord_data.
        QCOMPARE(record.usbProductId(), QString());
        // The gauge clock minus the read time, 09:00:09 less 09:00:05, gives 4 seconds, the same
        // as clockOffsetSeconds. A positive offset thus means that the gauge clock runs ahead.
        QCOMPARE(record.readAt().secsTo(record.gaugeClockAt()), qint64(4));
        QCOMPARE(record.recordedPages(), qint64(400));
        QCOMPARE(record.pagesRead(), qint64(104));
        QVERIFY(record.resumed());
        QCOMPARE(record.resumedFromPage(), qint64(301));
        QCOMPARE(record.cyclogram().size(), 1);
        QCOMPARE(record.cyclogram().at(0).interval.value(), 3600u);
        // The JSON names the parameters by their number written as text. ParamInterval has to find
        // the 10 stored under "1", not the 1 under "0" or the 0 under "2".
        QCOMPARE(record.cyclogram().at(0).params.value(ParamInterval).value(), 10);
        QCOMPARE(record.dataFileBytes(), qint64(5120));
        QCOMPARE(record.dataFileSha256().size(), 64);
        QFile::remove(ReadRecord::pathFor(data));
    }

    // A record is checked against itself and against the data file beside
    // it; %BYTES% and %SHA% stand for the file's own size and digest.
    void readRecordCheck_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<int>("disagreements");
        // Kept as a template because the rows are built before the data file exists.
        // readRecordCheck() puts in the real size and digest once it has written the file.
        const QByteArray facts = "\"dataFileBytes\": %BYTES%, \"dataFileSha256\": \"%SHA%\"";
        QTest::newRow("consistent") << (R"({"readAt": "2024-03-14T09:00:05Z", "gaugeClockAt": "2024-03-14T09:00:09Z",
            "clockOffsetSeconds": 4, )" + facts
                                        + "}")
                                    << true << 0;
        QTest::newRow("older record, no clock or file facts")
            << QByteArray(R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": -2.5})") << true << 0;
        // The clocks are 4 seconds apart and the record says 5. A difference of one second is let
        // pass, so a comparison for equality would break this row.
        QTest::newRow("offset a second off the clocks") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "gaugeClockAt": "2024-03-14T09:00:09Z", "clockOffsetSeconds": 5})")
                                                        << true << 0;
        QTest::newRow("offset against the clocks") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "gaugeClockAt": "2024-03-14T09:00:06Z", "clockOffsetSeconds": 30})")
                                                   << true << int(ReadRecordCheck::OffsetAgainstClocks);
        // Two findings at once: 1e12 is far from the 1 second between the clocks, and it is also
        // beyond belief taken alone. The flags are combined with a bitwise or, so neither may hide
        // the other.
        QTest::newRow("offset of 1e12 s, clocks 1 s apart") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "gaugeClockAt": "2024-03-14T09:00:06Z", "clockOffsetSeconds": 1e12})")
                                                            << true
                                                            << int(ReadRecordCheck::OffsetAgainstClocks
                                                                   | ReadRecordCheck::OffsetImplausible);
        // 2e8 seconds are 2314 days, 19 hours, 33 minutes and 20 seconds, which leads from the
        // read time exactly to the gauge time given here. The offset therefore agrees with the
        // clocks, and only its size is objected to.
        QTest::newRow("offset of years, as the clocks say") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "gaugeClockAt": "2030-07-16T04:33:25Z", "clockOffsetSeconds": 2e8})")
                                                            << true << int(ReadRecordCheck::OffsetImplausible);
        // Without a gauge clock there is nothing to compare with, yet the size of the offset is
        // still judged, and a negative one is judged like a positive one.
        QTest::newRow("offset of years, older record")
            << QByteArray(R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": -2e8})") << true
            << int(ReadRecordCheck::OffsetImplausible);
        QTest::newRow("size wrong") << QByteArray(
            R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 4, "dataFileBytes": 4096, "dataFileSha256": "%SHA%"})")
                                    << true << int(ReadRecordCheck::FileBytes);
        // The digest is wrong but has its full 64 characters. A shorter one would make the record
        // invalid on reading, as the "short digest" row of readRecord_data shows, and the
        // comparison with the file would not be reached.
        QTest::newRow("digest wrong") << (R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 4,
            "dataFileBytes": %BYTES%, "dataFileSha256": )"
                                          + ('"' + QByteArray(64, '0') + '"') + "}")
                                      << true << int(ReadRecordCheck::FileSha256);
        // A file that cannot be read gives the one finding FileUnreadable. Its size and digest are
        // not reported as wrong on top of that.
        QTest::newRow("data file gone") << (R"({"readAt": "2024-03-14T09:00:05Z", "clockOffsetSeconds": 4, )" + facts
                                            + "}")
                                        << false << int(ReadRecordCheck::FileUnreadable);
    }

    void readRecordCheck()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fileThere);
        QFETCH(int, disagreements);
        const QString data = m_dir.filePath(QStringLiteral("Tuvo-K1-1701_2024-03-14_12-00-05.kdt"));
        // Twelve characters forty times over make 480 bytes, which is the number put in for
        // %BYTES%. The "size wrong" row claims 4096 and so has to disagree.
        const QByteArray content = QByteArray("gauge pages ").repeated(40);
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
        file.close();
        json.replace("%BYTES%", QByteArray::number(content.size()));
        json.replace("%SHA%", QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        writeRecord(data, json);
        const ReadRecord record = ReadRecord::beside(data);
        QVERIFY(record.isValid());
        // The file is removed only after the record has been read and found valid, so the row
        // tests the check and not the reading of the record.
        if (!fileThere)
            QVERIFY(QFile::remove(data));

        const ReadRecordCheck check = ReadRecordCheck::of(record, data);
        // Each finding is one bit of the number, so the number of ones in its binary form is the
        // number of texts expected below. No finding gives no text; an offset that is both
        // implausible and against the clocks gives two.
        QCOMPARE(int(check.disagreements()), disagreements);
        QCOMPARE(check.agrees(), disagreements == 0);
        // One text for each disagreement, all of them in the summary.
        QCOMPARE(check.texts().size(), QString::number(disagreements, 2).count(QLatin1Char('1')));
        for (const QString& text : check.texts())
            QVERIFY(check.summary().contains(text));
        QFile::remove(data);
        QFile::remove(ReadRecord::pathFor(data));
    }

    // What disagrees is named above the plot, and Correct clock leaves
    // that log where its own times put it.
    void recordThatDisagreesIsNotApplied_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("named");
        QTest::newRow("offset of 1e12 s, clocks 1 s apart") << QByteArray(
            R"({"readAt": "2023-11-14T22:14:00Z", "gaugeClockAt": "2023-11-14T22:14:01Z", "clockOffsetSeconds": 1e12})")
                                                            << QStringLiteral(
                                                                   "is not the gauge clock minus the read time");
        // The fixture's data file is one byte long.
        QTest::newRow("size wrong") << QByteArray(
            R"({"readAt": "2023-11-14T22:14:00Z", "clockOffsetSeconds": 2.5, "dataFileBytes": 4096})")
                                    << QStringLiteral("the data file has 1 bytes, the record says 4096");
    }

    void recordThatDisagreesIsNotApplied()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, named);
        const QString path = dataFile(QStringLiteral("Tuvo-K1-1701_2023-11-15_01-14-00.kdt"), 30);
        writeRecord(path, json);
        auto window = makeWindow();
        m_dialogs->file = path;
        window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        QVERIFY(openingDone(*window));
        const QString header = window->findChild<QLabel*>(QStringLiteral("plotHeader"))->text();
        QVERIFY2(header.contains(QStringLiteral("the read record disagrees, its clock offset is not applied: ")),
                 qPrintable(header));
        QVERIFY2(header.contains(named), qPrintable(header));

        auto* correct = window->findChild<QAction*>(QStringLiteral("actionCorrectClock"));
        QVERIFY(!correct->isEnabled());
        // Checking from code works on a disabled action, where a trigger would be ignored. The
        // axis has to stay at the log's own first sample even so, which shows that the offset
        // itself is withheld and not merely the menu entry.
        correct->setChecked(true);
        QCOMPARE(window->plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound(), First * 1000.0);
        QFile::remove(ReadRecord::pathFor(path));
    }

    // Values no gauge records are named above the plot, as the other
    // remarks on an opened file are: here a clock that was never set.
    void implausibleValuesAreNamedAboveThePlot()
    {
        const QString path = m_dir.filePath(QStringLiteral("Tuvo-K1-1701_1970-01-01_03-00-00.kdt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // Registered by hand because dataFile() has no way to pass a start time. With 0.0 the 30
        // samples begin at 1970-01-01T00:00:00Z, so each one lies before the year 2000 and the
        // remark has to count all 30.
        m_tools->files.insert(path, gaugeLog(30, 0.0));
        auto window = makeWindow();
        m_dialogs->file = path;
        window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        QVERIFY(openingDone(*window));
        const QString named = QStringLiteral(
            "values no gauge records, kept as stored: Time: 30 sample(s) outside 2000-01-01T00:00:00Z to "
            "2100-01-01T00:00:00Z, the first at 1970-01-01T00:00:00Z");
        const QString header = window->findChild<QLabel*>(QStringLiteral("plotHeader"))->text();
        QVERIFY2(header.contains(named), qPrintable(header));
    }

    void titleAndHeaderNameWhatIsShown()
    {
        const QString path = dataFile(QStringLiteral("Tuvo-K1-1701_2023-11-15_01-14-00.kdt"), 30);
        writeRecord(path, R"({"readAt": "2023-11-14T22:14:00Z", "clockOffsetSeconds": 2.5})");
        auto window = makeWindow();
        QCOMPARE(window->windowTitle(), QCoreApplication::applicationName());
        m_dialogs->file = path;
        window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        QVERIFY(openingDone(*window));

        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Tuvo-K1-1701_2023-11-15_01-14-00.kdt — ") + QCoreApplication::applicationName());
        auto* header = window->findChild<QLabel*>(QStringLiteral("plotHeader"));
        QVERIFY(header->isVisible());
        // The 30 samples are one second apart, so the last is 29 seconds after the first: 01:13:20
        // becomes 01:13:49. The read time 22:14:00 UTC is shown in the same zone, as 01:14:00 on
        // the following day.
        QCOMPARE(header->text(),
                 QStringLiteral("Tuvo-K1 1701: 15.11.2023 01:13:20 – 15.11.2023 01:13:49 (UTC+03:00); "
                                "read 15.11.2023 01:14:00, clock offset 2.5 s"));

        // The gauge clock ran 2.5 s ahead: corrected, the curves start earlier.
        QCOMPARE(window->plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound(), First * 1000.0);
        window->findChild<QAction*>(QStringLiteral("actionCorrectClock"))->trigger();
        // The offset is subtracted, and the axis counts in milliseconds: 1700000000 less 2.5
        // seconds puts its lower bound at 1699999997500.
        QCOMPARE(window->plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound(), (First - 2.5) * 1000.0);

        TimeZoneChoice zone;
        QVERIFY(TimeZoneChoice::fromName(QStringLiteral("UTC"), &zone));
        // Changing the zone has to rewrite the label already on screen, which is why the pointer
        // fetched earlier is read again. The choice is stored at once, without the window being
        // closed.
        window->setTimeZone(zone);
        QVERIFY2(header->text().contains(QStringLiteral("14.11.2023 22:13:20 – 14.11.2023 22:13:49 (UTC+00:00)")),
                 qPrintable(header->text()));
        QCOMPARE(QSettings().value(QStringLiteral("app/timezone")).toString(), QStringLiteral("UTC"));
    }

    void severalFilesOnePlotAndOneMessage()
    {
        const QString first = dataFile(QStringLiteral("Tuvo-K1-1701_a.kdt"), 40);
        const QString second = dataFile(QStringLiteral("Tuvo-K1-1702_b.kdt"), 20);
        const QString broken = dataFile(QStringLiteral("broken.kdt"), -1);
        const QString alsoBroken = dataFile(QStringLiteral("also-broken.kdt"), -1);
        auto window = makeWindow();
        // The files that cannot be opened stand between and after the good ones, so a failure must
        // not end the opening of those that follow it.
        m_dialogs->files = QStringList{first, broken, second, alsoBroken};
        window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        QVERIFY(openingDone(*window));

        QCOMPARE(window->logs().size(), 2);
        // The first file opened becomes the window's source and the others become extra logs
        // counted from 0. Two logs therefore mean one extra, and extraCurves(0) belongs to the
        // second file.
        QCOMPARE(window->source().fileName, first);
        QCOMPARE(window->plot()->extraLogCount(), 1);
        QCOMPARE(window->plot()->extraCurves(0).last()->title().text(), QStringLiteral("Tuvo-K1 1702: Pressure"));
        QCOMPARE(m_dialogs->criticals.size(), 1);
        QVERIFY(m_dialogs->criticals.first().text.contains(QStringLiteral("broken.kdt")));
        QVERIFY(m_dialogs->criticals.first().text.contains(QStringLiteral("also-broken.kdt")));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Tuvo-K1-1701_a.kdt, Tuvo-K1-1702_b.kdt — ")));

        auto* difference = window->findChild<QAction*>(QStringLiteral("actionDifference"));
        QVERIFY(difference->isEnabled());
        difference->trigger();
        QCOMPARE(window->plot()->differenceCurves().size(), 1);

        // Closing the source moves the remaining log up into its place. It stops being an extra,
        // and with a single log left there is nothing to take a difference from, so the action
        // goes grey.
        window->closeLog(first);
        QCOMPARE(window->logs().size(), 1);
        QCOMPARE(window->source().fileName, second);
        QCOMPARE(window->plot()->extraLogCount(), 0);
        QVERIFY(!difference->isEnabled());
    }

    // An opening runs beside the window: its progress is in the status bar,
    // the window answers meanwhile, and Cancel leaves the logs shown as they
    // were.
    void openingRunsBesideTheWindow()
    {
        HeldTools held;
        appContext.setToolManager(&held);
        // The -1 keeps both files out of m_tools, which this test does not use. Their logs go into
        // `held`, the tool manager that appContext points to until the end of the test.
        const QString shown = dataFile(QStringLiteral("shown.kdt"), -1);
        const QString slow = dataFile(QStringLiteral("slow.kdt"), -1);
        held.files.insert(shown, gaugeLog(20));
        held.files.insert(slow, gaugeLog(30));
        auto window = makeWindow();
        QVERIFY(openAndWait(*window, {shown}));

        // Cleared only after the first file is open, so that the window already shows a log when
        // the slow open begins. That log is what Cancel has to leave in place.
        held.release = false;
        QSignalSpy opened(window.get(), &TuvoApp::filesOpened);
        window->openFiles({slow}, false);
        QTRY_VERIFY(held.entered);
        auto* strip = window->findChild<QWidget*>(QStringLiteral("openStrip"));
        QTRY_COMPARE(window->findChild<QProgressBar*>(QStringLiteral("openStripBar"))->value(), 40);
        QVERIFY(strip->isVisible());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("openStripText"))->text(),
                 QStringLiteral("slow.kdt: Reading data from file"));
        QVERIFY(window->isEnabled());
        window->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
        QVERIFY(window->about()->isVisible());
        QCOMPARE(window->source().fileName, shown);

        window->findChild<QPushButton*>(QStringLiteral("openStripCancel"))->click();
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toBool(), false);
        QVERIFY(!strip->isVisible());
        QCOMPARE(window->logs().size(), 1);
        QCOMPARE(window->source().fileName, shown);
        QVERIFY(window->source().log);
        // Cancelling is the user's wish and not an error, so no message box may appear. The status
        // bar alone tells of it.
        QVERIFY(m_dialogs->criticals.isEmpty());
        QVERIFY2(window->statusBar()->currentMessage().contains(QStringLiteral("cancelled")),
                 qPrintable(window->statusBar()->currentMessage()));
        // `held` lives on this function's stack. The window, which may still use the tool manager,
        // goes first, and then appContext is given back the pointer that cleanup() expects, before
        // `held` itself is destroyed.
        window.reset();
        appContext.setToolManager(m_tools.get());
    }

    // An export goes on beside the window, the log it writes outlives its
    // closing, and one cancelled (from the status bar, or not by closing
    // the window) leaves the file of that name as it was.
    void exportRunsBesideTheWindow()
    {
        const QString source = dataFile(QStringLiteral("held.kdt"), -1);
        auto held = QSharedPointer<HeldLog>::create();
        fillGaugeLog(*held, 30);
        m_tools->files.insert(source, held);
        const QString written = m_dir.filePath(QStringLiteral("held.LAS"));
        QFile::remove(written);
        auto window = makeWindow();
        QVERIFY(openAndWait(*window, {source}));
        auto* las = window->findChild<QAction*>(QStringLiteral("actionSave_as_LAS_file"));
        auto* strip = window->findChild<QWidget*>(QStringLiteral("exportStrip"));
        m_dialogs->waitForExport = false;
        QSignalSpy exported(window.get(), &TuvoApp::exportFinished);

        held->hold = true;
        las->trigger();
        // From here on the writer is known to stand still inside the log, so the checks that
        // follow see an export in progress and not one that has not started or has already ended.
        QTRY_VERIFY(held->entered);
        QVERIFY(window->isExporting());
        QVERIFY(strip->isVisible());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("exportStripText"))->text(), QStringLiteral("held.LAS"));
        QVERIFY(!las->isEnabled());
        window->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
        QVERIFY(window->about()->isVisible());
        window->about()->close();
        // The window lets go of its log while the writer still reads from it. The export has to
        // finish with success all the same, so closing must neither cancel it nor take the log
        // away from it.
        window->closeLog(source);
        QVERIFY(window->logs().isEmpty());
        held->hold = false;
        QTRY_COMPARE(exported.size(), 1);
        QCOMPARE(exported.first().first().toBool(), true);
        QVERIFY(!strip->isVisible());
        QVERIFY(window->statusBar()->currentMessage().contains(QDir::toNativeSeparators(written)));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        file.close();
        QVERIFY(first.startsWith("~VERSION"));

        // Left true by the first export. Without this reset the wait for the second one would be
        // over before its writer had reached the log.
        held->entered = false;
        QVERIFY(openAndWait(*window, {source}));
        QVERIFY(las->isEnabled());
        held->hold = true;
        las->trigger();
        QTRY_VERIFY(held->entered);
        // The answer no to the question about the running export makes close() return false: the
        // window stays and the export goes on. The question has to name the file being written.
        m_dialogs->yes = false;
        QVERIFY(!window->close());
        QCOMPARE(m_dialogs->cautiousQuestions.size(), 1);
        QVERIFY2(m_dialogs->cautiousQuestions.first().contains(QStringLiteral("held.LAS")),
                 qPrintable(m_dialogs->cautiousQuestions.first()));
        QVERIFY(window->isVisible());
        QVERIFY(window->isExporting());
        // Cancel is pressed while the writer is still held, and only then is the writer let go.
        // The other way round it could finish the file before the cancellation reached it.
        window->findChild<QPushButton*>(QStringLiteral("exportStripCancel"))->click();
        held->hold = false;
        QTRY_COMPARE(exported.size(), 2);
        QCOMPARE(exported.last().first().toBool(), false);
        QVERIFY(m_dialogs->criticals.isEmpty());
        QVERIFY2(window->statusBar()->currentMessage().contains(QStringLiteral("cancelled")),
                 qPrintable(window->statusBar()->currentMessage()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte with the result of the first export: a cancelled export must not
        // shorten, empty or remove the file that already had this name.
        QCOMPARE(file.readAll(), first);
        QVERIFY(las->isEnabled());
    }

    void droppedFiles()
    {
        const QString data = dataFile(QStringLiteral("dropped.kdt"), 10);
        const QString text = dataFile(QStringLiteral("notes.txt"), -1);
        auto window = makeWindow();
        QVERIFY(window->acceptDrops());
        // One data file, one file no tool takes and a folder. The data file has to open regardless
        // of its companions, and the other two are named in the status bar.
        window->openDropped({QUrl::fromLocalFile(data), QUrl::fromLocalFile(text), QUrl::fromLocalFile(m_dir.path())});
        QVERIFY(openingDone(*window));
        QCOMPARE(window->logs().size(), 1);
        QCOMPARE(window->source().fileName, data);
        const QString status = window->statusBar()->currentMessage();
        QVERIFY2(status.contains(QStringLiteral("notes.txt")) && status.contains(QFileInfo(m_dir.path()).fileName()),
                 qPrintable(status));
    }

    void recentFilesOutliveTheWindow()
    {
        const QString older = dataFile(QStringLiteral("older.kdt"), 10);
        const QString newer = dataFile(QStringLiteral("newer.kdt"), 10);
        {
            // The inner block destroys the first window before the second is made, which stands in
            // for a restart. What the second one lists must therefore come from what was stored.
            auto window = makeWindow();
            m_dialogs->file = older;
            window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
            QVERIFY(openingDone(*window));
            m_dialogs->file = newer;
            window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
            QVERIFY(openingDone(*window));
        }
        auto window = makeWindow();
        QVERIFY(window->logs().isEmpty());
        auto* recent = window->findChild<QMenu*>(QStringLiteral("menuRecent"));
        QCOMPARE(recent->actions().size(), 2);
        // The file opened last comes first. Triggering the second entry then shows that an entry
        // opens its own file and not simply the latest.
        QVERIFY(recent->actions().at(0)->text().endsWith(QStringLiteral("newer.kdt")));
        QVERIFY(recent->actions().at(1)->text().endsWith(QStringLiteral("older.kdt")));
        recent->actions().at(1)->trigger();
        QVERIFY(openingDone(*window));
        QCOMPARE(window->source().fileName, older);
    }

    void lettersStayInTextFields()
    {
        auto window = makeWindow();
        auto* field = new QLineEdit(window.get());
        // A read-only field does not take typed letters for itself, so the key press could travel
        // on to the window. That makes it a harder case than a field one can write in.
        field->setReadOnly(true);
        field->show();
        QApplication::setActiveWindow(window.get());
        field->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(field, Qt::Key_O);
        QVERIFY2(m_dialogs->lastCaption.isEmpty(), "O in a text field opened the file dialog");
        // The counterpart to the check above: with Ctrl the same key does open the dialog. Without
        // this, the first check would also pass if the window answered no keys at all.
        window->setFocus();
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(!m_dialogs->lastCaption.isEmpty());
    }
};

// Builds a QApplication, which the widgets need, and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_MAIN(TestDeskWindow)
#include "tst_deskwindow.moc"
