/*
 * Exercises the job file reader, the naming rules, the zip and checksum writers, the report and
 * the command-line tool against real files under one temporary folder. initTestCase() writes the
 * shared inputs (a gauge file with its read record, a table and a job file), and later tests reach
 * them through the member fields. Many tests come as a pair: a _data function supplies rows, and
 * the function of the same name runs once per row. Output goes to folders emptied by folder() and
 * is read back with the helpers at the top, which do not use the classes under test. Two rules
 * recur: a failed, refused or cancelled pack leaves its output folder empty, and a file already
 * there is not replaced.
 */
#include "gauges/ToolManager.h"
#include "report/DataPack.h"
#include "report/JobHeader.h"
#include "report/PackName.h"
#include "report/PackReport.h"
#include "report/ReportPlot.h"
#include "report/Sha256Sums.h"
#include "report/ZipWriter.h"
#include "tests/CliProcess.h"
#include "tests/GaugeBytes.h"
#include "tests/LineSourceWell.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <memory>
#include <zip.h>

namespace {

// 2026-12-01T00:00:00Z, when the synthetic gauges start recording.
constexpr quint32 Start = 1796083200;
// Written into the read record of the main gauge file and looked for later in the text of the
// report, so both ends must use this one constant.
const QString Serial = QStringLiteral("K1-4711");

// Every member of a zip by name, read back with libzip; empty names and
// contents when the zip cannot be read.
QMap<QString, QByteArray> unzip(const QString& path)
{
    // The map sorts by name, so keys() comes out in code order, not in the order the zip stores
    // its members. Lists compared with it must be sorted the same way.
    QMap<QString, QByteArray> members;
    int code = 0;
    // ZIP_CHECKCONS makes libzip cross-check the central directory against the local headers on
    // opening, so a zip with a damaged structure comes back as an empty map and not as a plausible
    // list. encodeName gives the bytes the file system expects for a name beyond ASCII.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return members;
    // A member that cannot be opened or read in full ends the loop. Those gathered so far are
    // still returned, so a test notices the failure through a missing key.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0
            || !(file = zip_fopen_index(archive, zip_uint64_t(i), 0)))
            break;
        // Sized from the uncompressed length in the directory, so that a single zip_fread can fill
        // it.
        QByteArray bytes(qsizetype(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // A short or failed read (-1) does not match the stated size. The half-filled buffer is
        // dropped before it can be taken for the member's contents.
        if (read != zip_int64_t(stat.size))
            break;
        // A second member of the same name would replace the first here, so the map alone cannot
        // show a duplicate.
        members.insert(QString::fromUtf8(stat.name), bytes);
    }
    // Reached from the early breaks as well, so the archive is released on those paths too.
    zip_close(archive);
    return members;
}

// Gives 64 lower-case hex digits, the form sha256sum prints, so results can be compared as text
// with the lines of SHA256SUMS.
QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Hidden entries are included on purpose: the pack's temporary folder has a name starting with a
// dot, and a leftover of it would otherwise go unseen. Sorting by name gives the tests a fixed
// order to compare with.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The client's data pack: the job file, the names of the pack and its
// members, the zip and its checksums, the report, and vandrel-cli pack.
class TestPack : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once in initTestCase() and handed to each DataPack::make call made in this process.
    // The runs of the command-line tool load their own drivers through --components.
    std::unique_ptr<ToolManager> m_tools;
    // This path and the two below are set in initTestCase() and then shared. Tests that need
    // another gauge write it under another name, so the order of the tests does not change these
    // inputs.
    QString m_gaugeFile;
    QString m_otherFile;
    QString m_jobFile;

    // Returns a folder of this name below m_dir, emptied first, because the rows of one test ask
    // for the same name again and then expect to find nothing in it. Asking for a parent also
    // deletes its children, so a parent must be asked for before the folders inside it.
    QString folder(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

    // A Tuvo-K1 data file of 20 pages a sample a second, calibrated, its
    // pressure falling then rising, and its read record.
    QString writeGaugeFile(const QString& path, const QString& serial)
    {
        using namespace GaugeBytes;
        // The calibration goes into the data file itself, between the header block and the pages,
        // so the gauge file can be turned into pressures without a second input.
        const QByteArray calibrationBlock = calibration(1790000000, {{0, 1, {{0.05, {1}}}}, {1, 2, {{0.01, {1, 0}}}}});
        QByteArray memory;
        // Page p covers Start + 30p up to and including Start + 30p + 29. The 20 pages therefore
        // follow each other without a gap or an overlap, and the last sample lies at Start + 599.
        quint32 time = Start;
        for (int p = 0; p < 20; ++p) {
            // The raw pressure level steps down by 100 a page and then up again: 3000 on page 0,
            // 2100 on page 9, 2000 on page 10 and 2900 on page 19.
            const quint32 level = 2000 + quint32(p < 10 ? 100 * (10 - p) : 100 * (p - 10));
            memory += page(time, time + 29, 0, 3600, samples(30, 1000 + quint32(p), level));
            time += 30;
        }
        // The whole file is built in memory first, because the read record below has to state the
        // size and the SHA-256 of exactly these bytes.
        const QByteArray bytes =
            dataFile(3, 3, k1CycloBlock({record(864000, 1, 1, 1)}) + calibrationSection(calibrationBlock) + memory);
        // An empty path tells the caller that writing failed. QVERIFY cannot be used here, as it
        // returns without a value, so the tests check the result with isEmpty().
        if (!writeFile(path, bytes))
            return QString();
        // The record has to agree with the file: 20 pages as in the loop above, the size and
        // digest taken from the bytes just written, and an offset of 3 seconds between the two
        // clock times. The report test relies on that match when it looks for the sentence about
        // the SHA-256.
        const QJsonObject record{{QStringLiteral("software"), QStringLiteral("Vandrel")},
                                 {QStringLiteral("model"), QStringLiteral("Tuvo-K1")},
                                 {QStringLiteral("serial"), serial},
                                 {QStringLiteral("readAt"), QStringLiteral("2026-12-03T10:00:00Z")},
                                 {QStringLiteral("gaugeClockAt"), QStringLiteral("2026-12-03T10:00:03Z")},
                                 {QStringLiteral("clockOffsetSeconds"), 3.0},
                                 {QStringLiteral("recordedPages"), 20},
                                 {QStringLiteral("pagesRead"), 20},
                                 {QStringLiteral("dataFileBytes"), double(bytes.size())},
                                 {QStringLiteral("dataFileSha256"), sha256(bytes)}};
        // The record lies beside the data file under the same base name. completeBaseName cuts
        // just the last suffix, so "g.kdt" gets "g.json" and dots earlier in a name would survive.
        QFileInfo info(path);
        if (!writeFile(info.dir().filePath(info.completeBaseName() + QStringLiteral(".json")),
                       QJsonDocument(record).toJson()))
            return QString();
        return path;
    }

    // The usual request: both shared inputs, the shared job and UTC, so that times do not depend
    // on the zone of the machine. Callers change the returned copy, for instance its files or
    // well, without touching other tests.
    DataPack::Request request(const QString& out) const
    {
        DataPack::Request request;
        request.files = QStringList{m_gaugeFile, m_otherFile};
        request.folder = out;
        request.zone = TimeZoneChoice::utc();
        QString error;
        // A helper that returns a value cannot fail the test with QVERIFY, so an unreadable job
        // file is only logged here. It would then show up in the tests that expect the job's well
        // in the pack's name.
        if (!JobHeader::read(m_jobFile, &request.job, &error))
            qWarning() << error;
        return request;
    }

private slots:
    // QtTest calls this once before the other tests and runs none of them if it fails, so the
    // later tests can take the inputs for granted.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tools = std::make_unique<ToolManager>(ToolManager::Options::filesOnly(QStringLiteral(PLUGIN_DIR)));
        // Without a driver no gauge file could be read, and stopping here gives one clear failure
        // instead of one in each pack test.
        QVERIFY(!m_tools->loadedDrivers().isEmpty());
        QDir().mkpath(m_dir.filePath(QStringLiteral("in")));
        // The inputs go to a subfolder of their own, apart from the output folders, so that
        // entries() on an output folder lists nothing but what the pack put there.
        m_gaugeFile = writeGaugeFile(m_dir.filePath(QStringLiteral("in/Tuvo-K1-4711_2026-12-03.kdt")), Serial);
        QVERIFY(!m_gaugeFile.isEmpty());
        // Another gauge's table: a day's flow and a day's build-up.
        m_otherFile = m_dir.filePath(QStringLiteral("in/other gauge.csv"));
        QVERIFY(LineSourceWell().writeCsv(m_otherFile, Start, 60, 48.0));
        m_jobFile = m_dir.filePath(QStringLiteral("in/job.json"));
        // A shut-in at 24h after 24 production hours fits the table above, with its day of flow
        // and day of build-up. The gauge file ends 600 seconds after Start, long before that
        // shut-in, which is why the report test can expect both a build-up and a "not analysed" in
        // one report.
        QVERIFY(GaugeBytes::writeFile(m_jobFile, R"({"company": "Corvane Oil", "well": "Well 12", "field": "North",
            "location": "Pad 3", "engineer": "A. Petrova", "serviceCompany": "Vandrel Services",
            "jobStart": "2026-12-01", "jobEnd": "2026-12-03",
            "analysis": {"shutIn": "24h", "productionHours": 24}})"));
    }

    // An empty refusal stands for success, so a single column carries both the expected result and
    // the text to look for. Apart from the first two rows, each row breaks one rule, and the
    // refusal has to point at the key at fault.
    void jobFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Empty when the file is read; else a word the refusal names.
        QTest::addColumn<QString>("refusal");
        // The two times use both accepted forms, an ISO time for shutIn and hours for "to", and
        // the production hours are a fraction.
        QTest::newRow("every key") << QByteArray(R"({"company": "C", "well": "W", "field": "F", "location": "L",
            "engineer": "E", "serviceCompany": "S", "jobStart": "2026-12-01", "jobEnd": "2026-12-02",
            "analysis": {"shutIn": "2026-12-01T12:00:00Z", "to": "30h", "productionHours": 12.5}})")
                                   << QString();
        // No key is required: a job may be left blank, and the pack names then fall back on other
        // words.
        QTest::newRow("empty object") << QByteArray("{}") << QString();
        QTest::newRow("well as a number") << QByteArray(R"({"well": 12})") << QStringLiteral("\"well\"");
        QTest::newRow("company as a list") << QByteArray(R"({"company": ["a"]})") << QStringLiteral("\"company\"");
        // The raw string leaves \n for the JSON parser, which turns it into a real line break. In
        // a LAS file, which is read line by line, the rest of such a value would stand as a header
        // row of its own.
        QTest::newRow("well over two lines") << QByteArray(R"({"well": "12\nWELL.  x"})") << QStringLiteral("\"well\"");
        QTest::newRow("unknown key") << QByteArray(R"({"wel": "12"})") << QStringLiteral("\"wel\"");
        QTest::newRow("date not ISO") << QByteArray(R"({"jobStart": "01.12.2026"})") << QStringLiteral("jobStart");
        // Both dates are valid by themselves. The refusal comes from comparing them and is put on
        // jobEnd.
        QTest::newRow("end before start")
            << QByteArray(R"({"jobStart": "2026-12-02", "jobEnd": "2026-12-01"})") << QStringLiteral("jobEnd");
        QTest::newRow("analysis as text") << QByteArray(R"({"analysis": "24h"})") << QStringLiteral("\"analysis\"");
        QTest::newRow("shut-in no time") << QByteArray(R"({"analysis": {"shutIn": "noon", "productionHours": 2}})")
                                         << QStringLiteral("analysis.shutIn");
        QTest::newRow("hours as text") << QByteArray(R"({"analysis": {"shutIn": "2h", "productionHours": "2"}})")
                                       << QStringLiteral("analysis.productionHours");
        QTest::newRow("hours zero") << QByteArray(R"({"analysis": {"shutIn": "2h", "productionHours": 0}})")
                                    << QStringLiteral("analysis.productionHours");
        // A shut-in given without production hours is refused, although an analysis may be left
        // out altogether.
        QTest::newRow("no hours") << QByteArray(R"({"analysis": {"shutIn": "2h"}})")
                                  << QStringLiteral("productionHours");
        QTest::newRow("unknown analysis key")
            << QByteArray(R"({"analysis": {"shutIn": "2h", "productionHours": 1, "rate": 5}})")
            << QStringLiteral("analysis.rate");
        // Valid JSON, but not an object, so it is refused with a different reason from the text
        // below, which does not parse at all.
        QTest::newRow("an array") << QByteArray("[1]") << QStringLiteral("object");
        QTest::newRow("not JSON") << QByteArray("well = 12") << QStringLiteral("not a job file");
    }

    void jobFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, refusal);
        JobHeader job;
        // A marker value. If fromJson filled in fields before it had checked the whole text, a
        // refused row would overwrite it, and the last check would fail.
        job.well = QStringLiteral("before");
        QString error;
        const bool read = JobHeader::fromJson(json, &job, &error);
        QCOMPARE(read, refusal.isEmpty());
        // What toJson writes for an accepted job has to be accepted again. The "empty object" row
        // matters here: its unset dates and analysis must not come out as values that fromJson
        // refuses.
        if (read)
            QVERIFY(JobHeader::fromJson(QJsonDocument(job.toJson()).toJson(), &job, &error));
        else
            QVERIFY2(error.contains(refusal), qPrintable(error));
        // A refused file changes nothing.
        if (!read)
            QCOMPARE(job.well, QStringLiteral("before"));
    }

    // Goes once through the disk, file to job to file to job, and compares whole jobs with
    // operator==. It then checks which LAS mnemonic each job field ends up under.
    void jobFileRoundTripAndLasRows()
    {
        JobHeader job;
        QString error;
        QVERIFY2(JobHeader::read(m_jobFile, &job, &error), qPrintable(error));
        QCOMPARE(job.well, QStringLiteral("Well 12"));
        QCOMPARE(job.jobStart, QDate(2026, 12, 1));
        QVERIFY(job.hasAnalysis());
        QCOMPARE(job.analysis.productionHours, 24.0);
        const QString copy = m_dir.filePath(QStringLiteral("job copy.json"));
        QVERIFY2(job.write(copy, &error), qPrintable(error));
        JobHeader again;
        QVERIFY2(JobHeader::read(copy, &again, &error), qPrintable(error));
        QVERIFY(again == job);

        // Gathered by mnemonic, so the checks do not depend on the order of the rows.
        QMap<QString, QString> values;
        for (const LasRow& row : job.toLasRows())
            values.insert(row.mnemonic, row.value);
        QCOMPARE(values.value(QStringLiteral("COMP")), QStringLiteral("Corvane Oil"));
        QCOMPARE(values.value(QStringLiteral("WELL")), QStringLiteral("Well 12"));
        QCOMPARE(values.value(QStringLiteral("FLD")), QStringLiteral("North"));
        QCOMPARE(values.value(QStringLiteral("LOC")), QStringLiteral("Pad 3"));
        QCOMPARE(values.value(QStringLiteral("SRVC")), QStringLiteral("Vandrel Services"));
        // The rows a job does not fill stay, empty, as a reader expects them.
        QVERIFY(values.contains(QStringLiteral("API")));
        // value() also gives an empty string for a mnemonic that is not there, so this comparison
        // proves something only together with the contains() check before it.
        QCOMPARE(values.value(QStringLiteral("API")), QString());
    }

    // Three inputs that must give an error and not a blank job: a path with no file, a file over
    // the size limit and a folder in place of a file.
    void jobFileRefusedAsOutsideInput()
    {
        JobHeader job;
        QString error;
        QVERIFY(!JobHeader::read(m_dir.filePath(QStringLiteral("no such job.json")), &job, &error));
        QVERIFY(error.contains(QStringLiteral("no such job.json")));
        const QString large = m_dir.filePath(QStringLiteral("large job.json"));
        // One byte over MaxFileBytes, the smallest size that breaks the limit.
        QVERIFY(GaugeBytes::writeFile(large, QByteArray(int(JobHeader::MaxFileBytes) + 1, ' ')));
        QVERIFY(!JobHeader::read(large, &job, &error));
        QVERIFY(!JobHeader::read(m_dir.path(), &job, &error));
    }

    // The second column is the exact expected name. "fallback" is the text safeNames() passes in
    // for the case where nothing usable is left.
    void safeNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Well 12") << QStringLiteral("Well 12");
        // The slash turns into an underscore and the leading dots are dropped, leaving "_x". With
        // the dots alone, as in the next row, nothing remains and the fallback is used.
        QTest::newRow("parent") << QStringLiteral("../x") << QStringLiteral("_x");
        QTest::newRow("only dots") << QStringLiteral("..") << QStringLiteral("fallback");
        QTest::newRow("folders") << QStringLiteral("a/b") << QStringLiteral("a_b");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QStringLiteral("_etc_passwd");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a_b");
        QTest::newRow("line break") << QStringLiteral("a\nb\r") << QStringLiteral("a_b_");
        // Characters are replaced one for one and runs are not merged: the five after the "c" give
        // five underscores.
        QTest::newRow("FAT refuses") << QStringLiteral("a:b*c?\"<>|") << QStringLiteral("a_b_c_____");
        // Leading blanks and dots go together, in whatever mix they come. The next row shows the
        // same at the end of a name.
        QTest::newRow("hidden") << QStringLiteral(" .hidden") << QStringLiteral("hidden");
        QTest::newRow("trailing dot") << QStringLiteral("name. ") << QStringLiteral("name");
        QTest::newRow("empty") << QString() << QStringLiteral("fallback");
        QTest::newRow("Cyrillic kept") << QStringLiteral("Скважина 7") << QStringLiteral("Скважина 7");
        QTest::newRow("long") << QString(300, QLatin1Char('w')) << QString(PackName::MaxBytes, QLatin1Char('w'));
        // Three bytes each in UTF-8: cut by bytes, not characters.
        QTest::newRow("long CJK") << QString(120, QChar(0x4E95)) << QString(PackName::MaxBytes / 3, QChar(0x4E95));
        // Four bytes each: a cut keeps whole surrogate pairs.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        // The letter takes one byte, so (MaxBytes - 1) / 4 whole characters fit after it, rounded
        // down. It also shifts the four-byte characters off a multiple of four, so the limit need
        // not fall neatly between two of them.
        QTest::newRow("long, outside the BMP")
            << QLatin1Char('a') + face.repeated(60) << QLatin1Char('a') + face.repeated((PackName::MaxBytes - 1) / 4);
        // The cut at MaxBytes falls just after the dot, which was not at the end of the text
        // before. Trimming has to come after the cut, or the name would end in a dot.
        QTest::newRow("cut then trimmed") << QString(PackName::MaxBytes - 1, QLatin1Char('w')) + QStringLiteral(". x")
                                          << QString(PackName::MaxBytes - 1, QLatin1Char('w'));
    }

    void safeNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(PackName::safe(text, QStringLiteral("fallback")), name);
    }

    // Rows without a jobStart expect the log's date, which packNames() passes as a fixed value.
    // Rows with one expect the job's own date to win over it.
    void packNames_data()
    {
        QTest::addColumn<QString>("well");
        QTest::addColumn<QDate>("jobStart");
        QTest::addColumn<QString>("name");
        QTest::newRow("well and start") << QStringLiteral("Well 12") << QDate(2026, 12, 1)
                                        << QStringLiteral("Well 12 2026-12-01");
        QTest::newRow("well, the log's date")
            << QStringLiteral("Well 12") << QDate() << QStringLiteral("Well 12 2026-11-30");
        QTest::newRow("no well") << QString() << QDate() << QStringLiteral("Data pack 2026-11-30");
        QTest::newRow("no well, a start") << QString() << QDate(2026, 12, 1) << QStringLiteral("Data pack 2026-12-01");
        // The leading dots are dropped and both slashes become underscores. The inner ".." may
        // stay, because with no separator left beside it, it is part of a plain name.
        QTest::newRow("well escaping") << QStringLiteral("../../etc") << QDate(2026, 12, 1)
                                       << QStringLiteral("_.._etc 2026-12-01");
        // A blank and the ten characters of an ISO date make 11 bytes. The well is cut to MaxBytes
        // - 11, so the date survives whole and the full name comes to exactly MaxBytes.
        QTest::newRow("long well keeps the date")
            << QString(200, QLatin1Char('w')) << QDate(2026, 12, 1)
            << QString(PackName::MaxBytes - 11, QLatin1Char('w')) + QStringLiteral(" 2026-12-01");
        // At three bytes a character the division rounds down, so the name may end up a byte or
        // two short of the limit but does not hold a broken character.
        QTest::newRow("long CJK well keeps the date")
            << QString(120, QChar(0x4E95)) << QDate(2026, 12, 1)
            << QString((PackName::MaxBytes - 11) / 3, QChar(0x4E95)) + QStringLiteral(" 2026-12-01");
    }

    void packNames()
    {
        QFETCH(QString, well);
        QFETCH(QDate, jobStart);
        QFETCH(QString, name);
        JobHeader job;
        job.well = well;
        job.jobStart = jobStart;
        QCOMPARE(PackName::forJob(job, QDate(2026, 11, 30)), name);
        // The first candidate is the plain name, and numbers appear from the second on, as in
        // "name (3).zip" for 3. ZipWriter's commit walks through these until it finds a free one.
        QCOMPARE(PackName::candidate(name, QStringLiteral("zip"), 1), name + QStringLiteral(".zip"));
        QCOMPARE(PackName::candidate(name, QStringLiteral("zip"), 3), name + QStringLiteral(" (3).zip"));
    }

    void sha256Sums()
    {
        // sha256sum -c reads these lines, so the text must be 64 digits, two blanks, the name and
        // a line feed. Lines keep the order in which they were added.
        const QString digest = sha256("abc");
        Sha256Sums sums;
        // An upper-case digest is accepted and written in lower case, as the comparison of the
        // text shows.
        QVERIFY(sums.add(QStringLiteral("logs/a b.las"), digest.toUpper()));
        QVERIFY(sums.add(QStringLiteral("SHA"), digest));
        QCOMPARE(sums.text(), QByteArray(digest.toLatin1() + "  logs/a b.las\n" + digest.toLatin1() + "  SHA\n"));
        // One digit short. The next line has the right length of 64 but ends in a letter that is
        // no hex digit, so both the length and the digits have to be checked.
        QVERIFY(!sums.add(QStringLiteral("x"), digest.left(63)));
        QVERIFY(!sums.add(QStringLiteral("x"), digest.left(63) + QLatin1Char('g')));
        QVERIFY(!sums.add(QStringLiteral("/x"), digest));
        // A line break in a name would split its entry in two and spoil the list for sha256sum.
        QVERIFY(!sums.add(QStringLiteral("a\nb"), digest));
        QVERIFY(!sums.add(QString(), digest));
        // A refused line is not half added.
        QCOMPARE(sums.text().count('\n'), 2);
    }

    // Each name is tried in three places: as a file in a zip, as bytes in a zip and as a line of
    // the checksum list. All three have to give the answer in the second column.
    void memberNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("in a folder") << QStringLiteral("logs/a b.las") << true;
        // Two dots count as a way out of the folder when they are a whole segment of the path.
        // Inside a name they are ordinary characters.
        QTest::newRow("dots within a name") << QStringLiteral("data/a..b.csv") << true;
        QTest::newRow("beyond ASCII") << QStringLiteral("data/Скважина.csv") << true;
        QTest::newRow("parent segment") << QStringLiteral("logs/../../a.las") << false;
        QTest::newRow("parent alone") << QStringLiteral("..") << false;
        QTest::newRow("leading slash") << QStringLiteral("/etc/a.las") << false;
        // Some unpackers take a backslash as a folder separator, so it is refused here and not
        // turned into an underscore as PackName::safe does.
        QTest::newRow("backslash") << QStringLiteral("logs\\a.las") << false;
        QTest::newRow("tab") << QStringLiteral("a\tb.las") << false;
        QTest::newRow("line break") << QStringLiteral("a\nb.las") << false;
        QTest::newRow("empty") << QString() << false;
    }

    // A member's name that would leave the folder it is unpacked to, or
    // that the checksum list cannot carry, is refused by the zip and the
    // list alike, and the zip's reason names it.
    void memberNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const QString source = m_dir.filePath(QStringLiteral("named.bin"));
        QVERIFY(GaugeBytes::writeFile(source, "named"));
        const QString out = folder(QStringLiteral("names zip"));
        // Each pass has its own writer, so the name is new to the zip both times and a refusal
        // cannot come from a duplicate.
        for (const bool fromFile : {true, false}) {
            ZipWriter zip(out);
            QString error;
            QVERIFY2(zip.open(&error), qPrintable(error));
            // addFile also takes the digest the file is expected to have. It matches here, leaving
            // the name as the one possible cause of a refusal.
            const bool added =
                fromFile ? zip.addFile(name, source, sha256("named"), &error) : zip.addBytes(name, "named", &error);
            QVERIFY2(added == accepted, qPrintable(error));
            // The reason starts with the refused name itself. For the empty name it therefore
            // starts with the colon.
            if (!accepted)
                QVERIFY2(error.startsWith(name + QStringLiteral(": ")), qPrintable(error));
        }
        // Neither writer was committed. Once they have gone out of scope the folder must be empty,
        // for accepted names as well as refused ones.
        QCOMPARE(entries(out), QStringList());
        Sha256Sums sums;
        QCOMPARE(sums.add(name, sha256("named")), accepted);
        QCOMPARE(sums.isEmpty(), !accepted);
    }

    void zipWriterNeverReplaces()
    {
        const QString out = folder(QStringLiteral("zip"));
        const QString source = m_dir.filePath(QStringLiteral("member.bin"));
        // Three MiB, so the member is far larger than a small buffer, with contents that vary. The
        // bytes are i * 7919 shifted right by five and cut to eight bits: 0 for i = 0, 247 for 1
        // and 238 for 2. The product is unsigned, so its wrap-around at 32 bits is well defined.
        QByteArray large(3 * 1024 * 1024, '\0');
        for (int i = 0; i < large.size(); ++i)
            large[i] = char((quint32(i) * 7919u) >> 5);
        QVERIFY(GaugeBytes::writeFile(source, large));
        // Takes the first name before the zip is even opened, so commit has to move on from it.
        QVERIFY(GaugeBytes::writeFile(QDir(out).filePath(QStringLiteral("pack.zip")), "mine"));

        ZipWriter zip(out);
        QString error;
        QVERIFY2(zip.open(&error), qPrintable(error));
        QVERIFY2(zip.addFile(QStringLiteral("data/member.bin"), source, sha256(large), &error), qPrintable(error));
        QVERIFY2(zip.addBytes(QStringLiteral("SHA256SUMS"), "sums\n", &error), qPrintable(error));
        // A file of the second name appears while the zip is being written.
        QString path;
        // Called by commit with rising numbers. Number 1 is taken already, and number 2 is created
        // at the very moment its name is asked for, so a look at the folder beforehand would not
        // have seen it. That leaves number 3, and both foreign files must keep their contents.
        const auto nameFor = [&out](int n) {
            if (n == 2)
                GaugeBytes::writeFile(QDir(out).filePath(QStringLiteral("pack (2).zip")), "theirs");
            return PackName::candidate(QStringLiteral("pack"), QStringLiteral("zip"), n);
        };
        QVERIFY2(zip.commit(nameFor, &path, &error), qPrintable(error));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("pack (3).zip"));
        QCOMPARE(GaugeBytes::readFile(QDir(out).filePath(QStringLiteral("pack.zip"))), QByteArray("mine"));
        QCOMPARE(GaugeBytes::readFile(QDir(out).filePath(QStringLiteral("pack (2).zip"))), QByteArray("theirs"));
        // In the sorted list a blank comes before a dot, which puts the numbered names ahead of
        // "pack.zip". A leftover temporary file would show up here as a fourth entry.
        QCOMPARE(
            entries(out),
            QStringList({QStringLiteral("pack (2).zip"), QStringLiteral("pack (3).zip"), QStringLiteral("pack.zip")}));
        const QMap<QString, QByteArray> members = unzip(path);
        // Upper case sorts before lower case, so SHA256SUMS comes first although it was added
        // last.
        QCOMPARE(members.keys(), QStringList({QStringLiteral("SHA256SUMS"), QStringLiteral("data/member.bin")}));
        QCOMPARE(members.value(QStringLiteral("data/member.bin")), large);
    }

    // Each row has one thing go wrong, and the reason is a piece of the error text that tells that
    // cause from the others.
    void zipWriterFailuresLeaveNothing_data()
    {
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<bool>("memberMissing");
        // The member's file is written again between its digest and the zip.
        QTest::addColumn<QByteArray>("rewritten");
        QTest::addColumn<bool>("twice");
        // What the error names.
        QTest::addColumn<QString>("reason");
        // The target is a subfolder that is not created. Its name is part of the path, which is
        // what the error has to mention.
        QTest::newRow("folder gone") << true << false << QByteArray() << false << QStringLiteral("gone");
        QTest::newRow("member gone") << false << true << QByteArray() << false << QStringLiteral("No such file");
        QTest::newRow("member rewritten, longer") << false << false << QByteArray("other, longer bytes") << false
                                                  << QStringLiteral("a.bin: the zip holds other bytes");
        // "BYTES" is as long as "bytes", so comparing sizes would not notice the change. It takes
        // the digest handed to addFile to tell them apart.
        QTest::newRow("member replaced, same size")
            << false << false << QByteArray("BYTES") << false << QStringLiteral("a.bin: the zip holds other bytes");
        QTest::newRow("one name twice") << false << false << QByteArray() << true << QStringLiteral("a.bin");
    }

    void zipWriterFailuresLeaveNothing()
    {
        QFETCH(bool, folderMissing);
        QFETCH(bool, memberMissing);
        QFETCH(QByteArray, rewritten);
        QFETCH(bool, twice);
        QFETCH(QString, reason);
        const QString out = folder(QStringLiteral("zipfail"));
        // When the folder is missing, the checks at the end still look at its parent, so they
        // would also notice if the writer had created the missing folder itself.
        const QString target = folderMissing ? QDir(out).filePath(QStringLiteral("gone")) : out;
        const QString member = m_dir.filePath(QStringLiteral("vanishing.bin"));
        QVERIFY(GaugeBytes::writeFile(member, "bytes"));
        ZipWriter zip(target);
        QString error;
        bool ok = zip.open(&error);
        // Each step runs only if those before it succeeded, so the error text stays that of the
        // first failure. The test does not fix which step has to fail, as that differs from row to
        // row.
        ok = ok && zip.addFile(QStringLiteral("a.bin"), member, sha256("bytes"), &error);
        ok = ok && zip.addBytes(twice ? QStringLiteral("a.bin") : QStringLiteral("b.txt"), "b", &error);
        // The member is changed after it was added and before the commit. The order is the point:
        // its digest is already fixed by then, so the commit must notice that the file no longer
        // fits it.
        if (memberMissing)
            QFile::remove(member);
        if (!rewritten.isEmpty())
            QVERIFY(GaugeBytes::writeFile(member, rewritten));
        QString path;
        ok = ok
            && zip.commit([](int n) { return PackName::candidate(QStringLiteral("p"), QStringLiteral("zip"), n); },
                          &path,
                          &error);
        QVERIFY(!ok);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(entries(out), QStringList());
    }

    // A long series has to be thinned for drawing without losing single outliers. The base is a
    // sine between -1 and 1, so the two spikes of 50 and -50 stand out by far, yet each is one
    // sample in 100000.
    void envelopeKeepsSpikes()
    {
        QVector<double> x;
        QVector<double> y;
        for (int i = 0; i < 100000; ++i) {
            x << i;
            y << std::sin(i / 5000.0);
        }
        y[31234] = 50.0;
        y[77777] = -50.0;
        // A value that is not a number must be left out. Let into a search for the lowest and
        // highest, it could spoil the comparisons, since NaN compares false with any number.
        y[500] = std::nan("");
        const QVector<QPointF> points = ReportPlot::envelope(x, y, 100);
        // Asked for 100, the envelope may return up to two points for each, 200 in all, and both
        // spikes must be among them with their own x.
        QVERIFY(points.size() <= 200);
        QVERIFY(points.contains(QPointF(31234, 50.0)));
        QVERIFY(points.contains(QPointF(77777, -50.0)));
        // Strictly rising, so no sample appears twice and the line drawn through the points does
        // not run backwards.
        for (int i = 1; i < points.size(); ++i)
            QVERIFY(points.at(i).x() > points.at(i - 1).x());
        for (const QPointF& p : points)
            QVERIFY(std::isfinite(p.y()));
        // A short series is drawn as it is.
        QCOMPARE(ReportPlot::envelope({1, 2, 3}, {4, 5, 6}, 100), QVector<QPointF>({{1, 4}, {2, 5}, {3, 6}}));
    }

    void packHoldsEveryMemberAndVerifies()
    {
        const QString out = folder(QStringLiteral("pack"));
        DataPack pack;
        // Has to be attached before make(), as a spy records just the signals sent after it was
        // created.
        QSignalSpy progress(&pack, &DataPack::progress);
        DataPack::Result result;
        QString error;
        QVERIFY2(pack.make(*m_tools, request(out), &result, &error), qPrintable(error));
        // The name is made of the well and the start of the job file, not of the gauge's name.
        // takenName stays empty because this first choice was free.
        QCOMPARE(result.path, QDir(out).filePath(QStringLiteral("Well 12 2026-12-01.zip")));
        QVERIFY(result.takenName.isEmpty());
        // Nothing else is left in the folder: no temporary file or folder.
        QCOMPARE(entries(out), QStringList{QStringLiteral("Well 12 2026-12-01.zip")});
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), 100);

        const QMap<QString, QByteArray> members = unzip(result.path);
        // In the sorted order keys() gives. The gauge file brings its read record along into data,
        // while the table has none. Under logs both inputs appear as a CSV and a LAS file.
        const QStringList names{QStringLiteral("SHA256SUMS"),
                                QStringLiteral("data/Tuvo-K1-4711_2026-12-03.json"),
                                QStringLiteral("data/Tuvo-K1-4711_2026-12-03.kdt"),
                                QStringLiteral("data/other gauge.csv"),
                                QStringLiteral("job.json"),
                                QStringLiteral("logs/Tuvo-K1-4711_2026-12-03.csv"),
                                QStringLiteral("logs/Tuvo-K1-4711_2026-12-03.las"),
                                QStringLiteral("logs/other gauge.csv"),
                                QStringLiteral("logs/other gauge.las"),
                                QStringLiteral("report.pdf")};
        QCOMPARE(members.keys(), names);
        // The originals must go in byte for byte, since the client checks them against the digest
        // in the read record.
        QCOMPARE(members.value(QStringLiteral("data/Tuvo-K1-4711_2026-12-03.kdt")), GaugeBytes::readFile(m_gaugeFile));
        QCOMPARE(members.value(QStringLiteral("data/other gauge.csv")), GaugeBytes::readFile(m_otherFile));
        QVERIFY(members.value(QStringLiteral("report.pdf")).startsWith("%PDF"));
        const QByteArray las = members.value(QStringLiteral("logs/Tuvo-K1-4711_2026-12-03.las"));
        QVERIFY(las.contains("Well 12"));
        QVERIFY(las.contains("Corvane Oil"));

        // Every other member is listed with its hash; SHA256SUMS itself is not.
        QMap<QString, QString> listed;
        // Splitting at line feeds leaves an empty piece after the last one, which is skipped. In a
        // line, characters 0 to 63 are the digest, 64 and 65 the two blanks, and the name starts
        // at 66.
        for (const QByteArray& line : members.value(QStringLiteral("SHA256SUMS")).split('\n')) {
            if (line.isEmpty())
                continue;
            QCOMPARE(line.mid(64, 2), QByteArray("  "));
            listed.insert(QString::fromUtf8(line.mid(66)), QString::fromLatin1(line.left(64)));
        }
        QStringList hashed = names;
        hashed.removeOne(QStringLiteral("SHA256SUMS"));
        // Equal lists mean that no member lacks a line and no line names something that is not in
        // the zip.
        QCOMPARE(listed.keys(), hashed);
        for (const QString& name : hashed)
            QCOMPARE(listed.value(name), sha256(members.value(name)));

        // As the client checks it: unpacked, with sha256sum.
        const QString unpacked = folder(QStringLiteral("unpacked"));
        // The members are written from the map, which holds no folder entries, so data and logs
        // have to be created from the paths.
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            const QString path = QDir(unpacked).filePath(it.key());
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY(GaugeBytes::writeFile(path, it.value()));
        }
        const QString sha256sum = QStandardPaths::findExecutable(QStringLiteral("sha256sum"));
        // A missing sha256sum fails the test, unlike a missing pdftotext further down, which skips
        // it.
        QVERIFY(!sha256sum.isEmpty());
        QProcess check;
        // The list holds relative names, so the check has to run inside the unpacked folder. The
        // setting stays with the process object for the second run.
        check.setWorkingDirectory(unpacked);
        check.start(sha256sum, {QStringLiteral("-c"), QStringLiteral("SHA256SUMS")});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        // One OK for each listed file. The exit code alone would not show how many files were
        // checked.
        QCOMPARE(check.readAllStandardOutput().count(": OK\n"), hashed.size());
        // A changed member is found.
        QVERIFY(GaugeBytes::writeFile(QDir(unpacked).filePath(QStringLiteral("logs/other gauge.csv")), "changed"));
        check.start(sha256sum, {QStringLiteral("-c"), QStringLiteral("SHA256SUMS")});
        QVERIFY(check.waitForFinished(60000));
        QCOMPARE(check.exitCode(), 1);
    }

    // An empty record keeps the sound one that writeGaugeFile() puts there. The folder column
    // replaces the record with a folder of the same name.
    void readRecordPacked_data()
    {
        // What lies beside the data file as its read record.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("packed");
        QTest::newRow("sound") << QByteArray() << false << true;
        QTest::newRow("not JSON") << QByteArray("{ not json") << false << true;
        QTest::newRow("a key given twice") << QByteArray(R"({"serial": "a", "serial": "b"})") << false << true;
        QTest::newRow("a folder") << QByteArray() << true << false;
    }

    // A read record the report says is not sound is packed all the same, so
    // the client has what the report names; only what is no file stays out.
    void readRecordPacked()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, folder);
        QFETCH(bool, packed);
        // The fetched column named folder hides the method of that name in this function, hence
        // the explicit this.
        const QString in = this->folder(QStringLiteral("record in"));
        const QString gauge = writeGaugeFile(QDir(in).filePath(QStringLiteral("g.kdt")), Serial);
        QVERIFY(!gauge.isEmpty());
        const QString recordPath = QDir(in).filePath(QStringLiteral("g.json"));
        if (!record.isEmpty())
            QVERIFY(GaugeBytes::writeFile(recordPath, record));
        // The file has to go first, as no folder can be created under a name that is taken.
        if (folder) {
            QVERIFY(QFile::remove(recordPath));
            QVERIFY(QDir().mkpath(recordPath));
        }
        const QString out = this->folder(QStringLiteral("record out"));
        DataPack::Request asked = request(out);
        asked.files = QStringList{gauge};
        DataPack pack;
        DataPack::Result result;
        QString error;
        // The pack must succeed in all four rows. A poor read record, or none at all, is no reason
        // to refuse the gauge's data.
        QVERIFY2(pack.make(*m_tools, asked, &result, &error), qPrintable(error));
        const QMap<QString, QByteArray> members = unzip(result.path);
        QCOMPARE(members.contains(QStringLiteral("data/g.json")), packed);
        // The record goes in as it lies on disk, even where it is not valid JSON.
        if (packed)
            QCOMPARE(members.value(QStringLiteral("data/g.json")), GaugeBytes::readFile(recordPath));
        // Blanks before and a line feed after make this match a whole entry. A member left out of
        // the zip must be missing from the list as well, or sha256sum would complain about it.
        QCOMPARE(members.value(QStringLiteral("SHA256SUMS")).contains("  data/g.json\n"), packed);
    }

    void reportTextNamesGaugesAndJob()
    {
        // Looked up before anything is packed, so a machine without the tool skips the test at
        // once.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: scripts/setup.sh installs it");
        const QString out = folder(QStringLiteral("report"));
        DataPack pack;
        DataPack::Result result;
        QString error;
        DataPack::Request asked = request(out);
        // A second gauge of our own, so the report names two serials.
        const QString second =
            writeGaugeFile(m_dir.filePath(QStringLiteral("in/Tuvo-K1-815.kdt")), QStringLiteral("K1-0815"));
        QVERIFY(!second.isEmpty());
        asked.files << second;
        QVERIFY2(pack.make(*m_tools, asked, &result, &error), qPrintable(error));
        const QString pdf = QDir(out).filePath(QStringLiteral("report.pdf"));
        QVERIFY(GaugeBytes::writeFile(pdf, unzip(result.path).value(QStringLiteral("report.pdf"))));
        QProcess process;
        // -layout keeps the cells of a table row on one text line, which the search for the other
        // gauge's row below depends on. The final dash sends the text to standard output.
        process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString& expected : {Serial,
                                        QStringLiteral("K1-0815"),
                                        QStringLiteral("Well 12"),
                                        QStringLiteral("Corvane Oil"),
                                        QStringLiteral("North"),
                                        QStringLiteral("A. Petrova"),
                                        QStringLiteral("Tuvo-K1"),
                                        QStringLiteral("build-up"),
                                        QStringLiteral("Bourdet derivative")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The other gauge's table has no serial or pages: "-" stands there.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The name and a dash between blanks have to be on the same line. Elsewhere in the report
        // either could occur for another reason.
        bool otherRow = false;
        for (const QString& line : lines) {
            if (line.contains(QStringLiteral("other gauge.csv")) && line.contains(QStringLiteral(" - ")))
                otherRow = true;
        }
        QVERIFY2(otherRow, qPrintable(text));
        // The job's period is analysed in the table that has it, and named
        // as not analysed in the gauges whose log does not reach it.
        QVERIFY(text.contains(QStringLiteral("not analysed")));
        // This can be true because writeGaugeFile() takes the digest in the record from the bytes
        // it has just written.
        QVERIFY(text.contains(QStringLiteral("the data file's SHA-256 is the one its read record notes")));
    }

    void reportQaSection_data()
    {
        QTest::addColumn<bool>("compared");
        QTest::newRow("two gauges compared") << true;
        QTest::newRow("no comparison") << false;
    }

    // The comparison of two gauges is another room's; the report shows
    // whatever figures it is given, and no section without them.
    void reportQaSection()
    {
        QFETCH(bool, compared);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: scripts/setup.sh installs it");
        JobHeader job;
        job.well = QStringLiteral("Well 3");
        // Built directly, without a DataPack, so the figures can be given by hand. The unit chosen
        // here decides the axis label expected below.
        PackReport report(job, PressureUnit::KiloPascal);
        // Has a file name and nothing else, which is what brings out the text about having no
        // values to draw.
        PackGauge gauge;
        gauge.fileName = QStringLiteral("a.csv");
        report.addGauge(gauge);
        if (compared) {
            // The line and the verdict are texts that appear as given, psi included, although the
            // report is in kPa. The differences are in pascals and are drawn in the report's unit:
            // 1000 to 1099 Pa, one a minute, run from 1.000 to 1.099 kPa.
            QaFigures qa;
            qa.lines << qMakePair(QStringLiteral("Mean difference"), QStringLiteral("0.41 psi"));
            qa.verdict = QStringLiteral("gauges agree within their accuracy");
            for (int i = 0; i < 100; ++i) {
                qa.differenceTimes << Start + 60.0 * i;
                qa.differencePascals << 1000.0 + i;
            }
            report.setQa(qa);
        }
        const QString pdf = m_dir.filePath(QStringLiteral("qa.pdf"));
        QString error;
        QVERIFY2(report.write(pdf, &error), qPrintable(error));
        QProcess process;
        process.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // Comparing with the flag checks both directions: the four texts must be there with
        // figures and must be gone without them.
        QCOMPARE(text.contains(QStringLiteral("QA/QC")), compared);
        QCOMPARE(text.contains(QStringLiteral("Mean difference")), compared);
        QCOMPARE(text.contains(QStringLiteral("gauges agree within their accuracy")), compared);
        QCOMPARE(text.contains(QStringLiteral("Difference [kPa]")), compared);
        // A gauge with nothing to draw still has its plot, saying so.
        QVERIFY(text.contains(QStringLiteral("no values to draw")));
    }

    void packComparesTandemGauges_data()
    {
        QTest::addColumn<bool>("pair");
        QTest::newRow("two gauges: a tandem pair") << true;
        QTest::newRow("one gauge: nothing to compare") << false;
    }

    // Two data files packed together are compared in the report, each on
    // its read's clock; one alone has no QA/QC section.
    void packComparesTandemGauges()
    {
        QFETCH(bool, pair);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: scripts/setup.sh installs it");
        const QString out = folder(pair ? QStringLiteral("tandem") : QStringLiteral("single"));
        DataPack::Request asked = request(out);
        // Replaces the shared list, because the table in it would otherwise be a second input in
        // the "one gauge" row.
        asked.files = QStringList{m_gaugeFile};
        if (pair) {
            // The same pages, times and clock offset as the main gauge, under another serial. The
            // two logs are therefore equal once each is put on its read's clock.
            const QString partner =
                writeGaugeFile(m_dir.filePath(QStringLiteral("in/Tuvo-K1-816.kdt")), QStringLiteral("K1-0816"));
            QVERIFY(!partner.isEmpty());
            asked.files << partner;
        }
        DataPack pack;
        DataPack::Result result;
        QString error;
        QVERIFY2(pack.make(*m_tools, asked, &result, &error), qPrintable(error));
        const QString pdf = QDir(out).filePath(QStringLiteral("report.pdf"));
        // pdftotext works on a file, so the report is taken out of the zip and written beside it
        // first.
        QVERIFY(GaugeBytes::writeFile(pdf, unzip(result.path).value(QStringLiteral("report.pdf"))));
        QProcess process;
        process.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(text.contains(QStringLiteral("QA/QC")), pair);
        QCOMPARE(text.contains(QStringLiteral("Offset (B - A at the start)")), pair);
        // The same samples in both: no difference at all, well within tolerance.
        QCOMPARE(text.contains(QStringLiteral("PASS")), pair);
        QCOMPARE(text.contains(QStringLiteral("K1-0816")), pair);
    }

    void reportRefusedWhereItCannotBeWritten()
    {
        PackReport report(JobHeader(), PressureUnit::Psi);
        QString error;
        // The writer does not create missing folders. It has to refuse and name the path, since a
        // report that silently failed would leave a pack without one.
        QVERIFY(!report.write(m_dir.filePath(QStringLiteral("no such folder/report.pdf")), &error));
        QVERIFY2(error.contains(QStringLiteral("no such folder")), qPrintable(error));
    }

    void packNeverReplacesAndStaysInItsFolder()
    {
        // Asked for before names/out, because folder() empties what it returns and would take the
        // inner folder away with it.
        const QString parent = folder(QStringLiteral("names"));
        const QString out = folder(QStringLiteral("names/out"));
        DataPack::Request asked = request(out);
        asked.files = QStringList{m_otherFile};
        // Set on the request and not read from a file. The name built from it must still lose its
        // way to the parent folder, becoming "_x" with the date.
        asked.job.well = QStringLiteral("../x");
        asked.job.jobStart = QDate(2026, 12, 1);
        QString error;
        QStringList made;
        // The same request twice. The second run finds the plain name taken, moves on to "(2)" and
        // reports the name it could not have in takenName.
        for (int i = 0; i < 2; ++i) {
            DataPack pack;
            DataPack::Result result;
            QVERIFY2(pack.make(*m_tools, asked, &result, &error), qPrintable(error));
            QCOMPARE(QFileInfo(result.path).absolutePath(), QFileInfo(out).absoluteFilePath());
            made << QFileInfo(result.path).fileName();
            if (i == 1)
                QCOMPARE(result.takenName, QStringLiteral("_x 2026-12-01.zip"));
        }
        QCOMPARE(made, QStringList({QStringLiteral("_x 2026-12-01.zip"), QStringLiteral("_x 2026-12-01 (2).zip")}));
        // The parent holds the output folder and nothing else, so neither a pack nor a temporary
        // entry was put one level up.
        QCOMPARE(entries(parent), QStringList{QStringLiteral("out")});
        QCOMPARE(entries(out),
                 QStringList({QStringLiteral("_x 2026-12-01 (2).zip"), QStringLiteral("_x 2026-12-01.zip")}));

        // A slash inside the well must not create or look for a folder "a". The name becomes
        // "a_b", which is still free, so it gets no number.
        asked.job.well = QStringLiteral("a/b");
        DataPack pack;
        DataPack::Result result;
        QVERIFY2(pack.make(*m_tools, asked, &result, &error), qPrintable(error));
        QCOMPARE(result.path, QDir(out).filePath(QStringLiteral("a_b 2026-12-01.zip")));
    }

    // The paths are relative to the temporary folder, and the second column is the piece of the
    // path the error has to show. The last row's table has a header line and no samples.
    void packFailuresLeaveNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing file") << QStringLiteral("in/none.kdt") << QStringLiteral("none.kdt");
        QTest::newRow("a folder") << QStringLiteral("in") << QStringLiteral("in");
        QTest::newRow("no samples") << QStringLiteral("in/empty.csv") << QStringLiteral("empty.csv");
    }

    void packFailuresLeaveNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, named);
        QVERIFY(GaugeBytes::writeFile(m_dir.filePath(QStringLiteral("in/empty.csv")), "Time,Pressure [psi]\n"));
        const QString out = folder(QStringLiteral("failing"));
        DataPack::Request asked = request(out);
        // A good file stands before the bad one, so the request is not refused for lack of usable
        // input, and the error has to pick out the one at fault.
        asked.files = QStringList{m_otherFile, m_dir.filePath(file)};
        DataPack pack;
        DataPack::Result result;
        QString error;
        QVERIFY(!pack.make(*m_tools, asked, &result, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QVERIFY(result.path.isEmpty());
        QCOMPARE(entries(out), QStringList());
    }

    void cancelledPackLeavesNothing()
    {
        const QString out = folder(QStringLiteral("cancelled"));
        DataPack pack;
        // make() does not return before it is done, so the cancel has to come from inside, through
        // the progress signal. Waiting for more than 0 percent lets the work begin, so there is
        // something to clean up.
        connect(&pack, &DataPack::progress, &pack, [&pack](int percent) {
            if (percent > 0)
                pack.cancel();
        });
        DataPack::Result result;
        QString error;
        QVERIFY(!pack.make(*m_tools, request(out), &result, &error));
        QVERIFY2(error.contains(QStringLiteral("cancelled")), qPrintable(error));
        QCOMPARE(entries(out), QStringList());
    }

    // xcb without a display ends a graphical application at its start. Exit codes 0 and 2 in the
    // last two rows therefore show that the command ran without making one.
    void commandWord_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The window system the command is given: one that cannot start
        // (no display) shows that no graphical application was made.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("packed");
        // Here "pack" is the command although options stand before it. It gets offscreen, a
        // platform that works without a display, since drawing the PDF needs a graphical
        // application.
        QTest::newRow("pack after options") << QStringList{QStringLiteral("--out=OUT"),
                                                           QStringLiteral("--components"),
                                                           QStringLiteral(PLUGIN_DIR),
                                                           QStringLiteral("pack"),
                                                           QStringLiteral("OTHER")}
                                            << QStringLiteral("offscreen") << 0 << true;
        // "pack" is the value of --out here, and the command is drivers. Looking for the word
        // anywhere among the arguments would wrongly take this for a pack.
        QTest::newRow("pack as an option's value") << QStringList{QStringLiteral("drivers"),
                                                                  QStringLiteral("--out"),
                                                                  QStringLiteral("pack"),
                                                                  QStringLiteral("--components"),
                                                                  QStringLiteral(PLUGIN_DIR)}
                                                   << QStringLiteral("xcb") << 0 << false;
        QTest::newRow("pack as another command's file") << QStringList{QStringLiteral("export"),
                                                                       QStringLiteral("pack"),
                                                                       QStringLiteral("--components"),
                                                                       QStringLiteral(PLUGIN_DIR)}
                                                        << QStringLiteral("xcb") << 2 << false;
    }

    // Only the pack command makes a graphical application, wherever the
    // word "pack" stands.
    void commandWord()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(int, exitCode);
        QFETCH(bool, packed);
        const QString out = folder(QStringLiteral("word"));
        // Replaces inside an argument, which "--out=OUT" needs. The match is case-sensitive, so
        // the option's own name stays as it is.
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("OUT"), out).replace(QStringLiteral("OTHER"), m_otherFile);
        // Both display variables are blanked, so the outcome does not depend on whether the tests
        // run on a desktop.
        const CliResult run = runCli(arguments,
                                     QString(),
                                     120000,
                                     {{QStringLiteral("QT_QPA_PLATFORM"), platform},
                                      {QStringLiteral("DISPLAY"), QString()},
                                      {QStringLiteral("WAYLAND_DISPLAY"), QString()}});
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        QCOMPARE(!QDir(out).entryList(QStringList{QStringLiteral("*.zip")}, QDir::Files).isEmpty(), packed);
    }

    void interruptedPackLeavesNothing_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    // The signal comes once the pack's temporary folder is there, while the
    // large log is still being written out.
    void interruptedPackLeavesNothing()
    {
        // Both signals must end the same way: the command cleans up, says it was cancelled and
        // exits by itself.
        QFETCH(int, signalNumber);
        const QString large = m_dir.filePath(QStringLiteral("in/large gauge.csv"));
        // Written once and kept for the second row, as it is large and the command only reads it.
        if (!QFileInfo::exists(large))
            QVERIFY(LineSourceWell().writeCsv(large, Start, 1, 150.0));
        const QString out = folder(QStringLiteral("interrupted"));
        // Started directly and not through runCli(), because the test needs the process id and has
        // to act while the command is still running.
        QProcess process;
        process.start(QStringLiteral(CLI_PATH),
                      {QStringLiteral("pack"),
                       large,
                       QStringLiteral("--out"),
                       out,
                       QStringLiteral("--components"),
                       QStringLiteral(PLUGIN_DIR)});
        QVERIFY(process.waitForStarted());
        // Recognises the temporary folder by its prefix. Its name starts with a dot, so this works
        // because entries() lists hidden entries too.
        const auto working = [&out] {
            const QStringList names = entries(out);
            return !names.isEmpty() && names.first().startsWith(QStringLiteral(".vandrel-pack-work-"));
        };
        // Polls in steps of 5 ms. The short wait also lets QProcess notice an early exit, which
        // ends the loop instead of leaving it to run forever.
        while (process.state() == QProcess::Running && !working())
            process.waitForFinished(5);
        // If the command had finished already, the signal would test nothing, so this counts as a
        // failure and not as a pass.
        QVERIFY2(process.state() == QProcess::Running, "the pack ended before its temporary folder was seen");
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        QVERIFY(process.waitForFinished(120000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // A process killed by an unhandled signal is reported as CrashExit. A normal exit with
        // code 1 shows that the command caught the signal and left by its own path.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 1, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("the data pack was cancelled")), qPrintable(err));
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(entries(out), QStringList());
    }

    // Words in capitals stand for paths that exist only at run time; commandLine() swaps them in.
    // Exit code 2 marks arguments or job contents that are wrong, and 1 marks files or folders
    // that cannot be used.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // What standard error names.
        QTest::addColumn<QString>("reason");
        const QString out = QStringLiteral("OUT");
        QTest::newRow("no file") << QStringList{QStringLiteral("--out"), out} << 2 << QStringLiteral("FILE");
        QTest::newRow("no out") << QStringList{QStringLiteral("GAUGE")} << 2 << QStringLiteral("--out");
        QTest::newRow("job of a wrong type") << QStringList{QStringLiteral("GAUGE"),
                                                            QStringLiteral("--out"),
                                                            out,
                                                            QStringLiteral("--job"),
                                                            QStringLiteral("BADJOB")}
                                             << 2 << QStringLiteral("\"well\"");
        QTest::newRow("unknown unit") << QStringList{QStringLiteral("GAUGE"),
                                                     QStringLiteral("--out"),
                                                     out,
                                                     QStringLiteral("--pressure-unit"),
                                                     QStringLiteral("furlong")}
                                      << 2 << QStringLiteral("furlong");
        QTest::newRow("job file missing") << QStringList{QStringLiteral("GAUGE"),
                                                         QStringLiteral("--out"),
                                                         out,
                                                         QStringLiteral("--job"),
                                                         QStringLiteral("NOJOB")}
                                          << 1 << QStringLiteral("nojob.json");
        QTest::newRow("file missing") << QStringList{QStringLiteral("GAUGE"),
                                                     QStringLiteral("NOFILE"),
                                                     QStringLiteral("--out"),
                                                     out}
                                      << 1 << QStringLiteral("none.kdt");
        // --out is given the gauge file itself, so the path exists but is no folder. The error has
        // to name it.
        QTest::newRow("out not a folder")
            << QStringList{QStringLiteral("GAUGE"), QStringLiteral("--out"), QStringLiteral("GAUGE")} << 1
            << QStringLiteral("Tuvo-K1-4711");
        QTest::newRow("packed") << QStringList{QStringLiteral("GAUGE"),
                                               QStringLiteral("OTHER"),
                                               QStringLiteral("--out"),
                                               out,
                                               QStringLiteral("--job"),
                                               QStringLiteral("JOB")}
                                << 0 << QString();
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        const QString out = folder(QStringLiteral("cli"));
        const QString badJob = m_dir.filePath(QStringLiteral("in/bad job.json"));
        QVERIFY(GaugeBytes::writeFile(badJob, R"({"well": 12})"));
        // NOJOB and NOFILE lead to paths at which nothing is created, for the two "missing" rows.
        const QMap<QString, QString> places{{QStringLiteral("OUT"), out},
                                            {QStringLiteral("GAUGE"), m_gaugeFile},
                                            {QStringLiteral("OTHER"), m_otherFile},
                                            {QStringLiteral("JOB"), m_jobFile},
                                            {QStringLiteral("BADJOB"), badJob},
                                            {QStringLiteral("NOJOB"), m_dir.filePath(QStringLiteral("nojob.json"))},
                                            {QStringLiteral("NOFILE"), m_dir.filePath(QStringLiteral("none.kdt"))}};
        // Looks up whole arguments and keeps those not in the map, so options such as --out pass
        // through unchanged.
        for (QString& argument : arguments)
            argument = places.value(argument, argument);
        // No display: the command finds its own way to draw the PDF.
        const CliResult run =
            runCli(QStringList{QStringLiteral("pack")} + arguments
                       + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)},
                   QString(),
                   120000,
                   {{QStringLiteral("QT_QPA_PLATFORM"), QString()}, {QStringLiteral("DISPLAY"), QString()}});
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        // A failing run prints no path on standard output, so a script cannot take an error for a
        // result, and it leaves nothing in the folder.
        if (exitCode != 0) {
            QVERIFY2(run.err.contains(reason), qPrintable(run.err));
            QCOMPARE(run.out, QString());
            QCOMPARE(entries(out), QStringList());
            return;
        }
        const QString zip = QDir(out).filePath(QStringLiteral("Well 12 2026-12-01.zip"));
        // Standard output is the path and a line feed, nothing more, so it can be used directly by
        // another command. Remarks go to standard error, as the second run shows.
        QCOMPARE(run.out, zip + QLatin1Char('\n'));
        QVERIFY(unzip(zip).contains(QStringLiteral("report.pdf")));
        // Run again: the first pack stays, the second takes the next name and says so.
        const CliResult again = runCli(QStringList{QStringLiteral("pack")} + arguments
                                       + QStringList{QStringLiteral("--components"), QStringLiteral(PLUGIN_DIR)});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QDir(out).filePath(QStringLiteral("Well 12 2026-12-01 (2).zip")) + QLatin1Char('\n'));
        QVERIFY2(again.err.contains(QStringLiteral("Well 12 2026-12-01.zip exists")), qPrintable(again.err));
    }
};

// Supplies main() with the Qt application object and runs the private slots as tests. The class is
// declared in a .cpp file, so the moc output has to be included after it, or its meta-object would
// be missing at link time.
QTEST_MAIN(TestPack)
#include "tst_pack.moc"
