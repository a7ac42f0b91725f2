#include "framework/DataFile.h"
#include "framework/PayloadStream.h"
#include "framework/ReadRecordWriter.h"
#include "gauges/ToolManager.h"
#include "import/CsvCalibration.h"
#include "import/DataFileOpener.h"
#include "import/ReadRecord.h"
#include "import/TuvoKX_ImportCSV.h"
#include "jobs/CyclogramFile.h"
#include "model/ReadRecordName.h"
#include "model/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <zlib.h>

// Every reader of files that come from outside, given what is not a file of
// its kind under the name it reads: a FIFO (no writer ever comes), a link to
// an endless device, a regular file larger than its kind can be, a folder.
// Each says why at once, and none waits or reads on.
namespace {

struct Reader
{
    // The name the reader looks for in its folder, where the test puts the
    // special file, and the most bytes a file of that kind may hold.
    QString name;
    qint64 limit;
    // Reads from the folder; the reason it gives for not reading, or
    // "refused" from a reader that only says whether it read.
    std::function<QString(const QString& folder)> read;
};

QString at(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

QString refusedUnlessRead(bool read)
{
    return read ? QString() : QStringLiteral("refused");
}

QByteArray csvRows()
{
    QByteArray text;
    for (int i = 0; i < 12; ++i)
        text += QByteArray::number(1710400830 + i) + "\t53055\t40000000\n";
    return text;
}

QMap<QString, Reader> readers(IToolManager& tools)
{
    QMap<QString, Reader> all;
    all.insert(
        QStringLiteral("data file"),
        {QStringLiteral("d.kdt"), RegularFile::DataFileBytes, [](const QString& folder) {
             DataFileHeader header;
             QByteArray payload;
             QString refusal;
             if (DataFile::readDataFile(at(folder, QStringLiteral("d.kdt")), header, &payload, nullptr, &refusal))
                 return QString();
             return refusal;
         }});
    all.insert(QStringLiteral("data file header"),
               {QStringLiteral("d.kdt"), RegularFile::DataFileBytes, [](const QString& folder) {
                    DataFileHeader header;
                    QString refusal;
                    if (DataFile::readDataFile(at(folder, QStringLiteral("d.kdt")), header, nullptr, nullptr, &refusal))
                        return QString();
                    return refusal;
                }});
    all.insert(QStringLiteral("payload stream"),
               {QStringLiteral("d.kdt"), RegularFile::DataFileBytes, [](const QString& folder) {
                    PayloadStream stream(at(folder, QStringLiteral("d.kdt")));
                    DataFileHeader header;
                    return refusedUnlessRead(stream.open(header));
                }});
    all.insert(QStringLiteral("data file digest"),
               {QStringLiteral("d.kdt"), RegularFile::DataFileBytes, [](const QString& folder) {
                    qint64 bytes = 0;
                    QString error;
                    ReadRecordWriter::sha256(at(folder, QStringLiteral("d.kdt")), &bytes, &error);
                    return error;
                }});
    all.insert(QStringLiteral("read record"),
               {QStringLiteral("d.json"), ReadRecordName::MaxRecordBytes, [](const QString& folder) {
                    const ReadRecord record = ReadRecord::beside(at(folder, QStringLiteral("d.kdt")));
                    return record.isValid() ? QString() : record.refusal();
                }});
    all.insert(QStringLiteral("cyclogram file"),
               {QStringLiteral("program.txt"), CyclogramFile::MaxFileBytes, [](const QString& folder) {
                    CyclogramFile file{ProgramLimits()};
                    return file.load(at(folder, QStringLiteral("program.txt"))) ? QString() : file.errorString();
                }});
    all.insert(QStringLiteral("coefficient file"),
               {QStringLiteral("c.coeff"), RegularFile::SmallFileBytes, [](const QString& folder) {
                    CsvCalibration calibration;
                    QString error;
                    return calibration.load(at(folder, QStringLiteral("c.coeff")), &error) ? QString() : error;
                }});
    all.insert(QStringLiteral("coefficients beside a CSV import"),
               {QStringLiteral("t.coeff"), RegularFile::SmallFileBytes, [](const QString& folder) {
                    QFile csv(at(folder, QStringLiteral("t.csv")));
                    if (!csv.open(QIODevice::WriteOnly) || csv.write(csvRows()) < 0)
                        return csv.errorString();
                    csv.close();
                    TuvoKX_ImportCSV importer;
                    if (!importer.readFile(csv.fileName()))
                        return QStringLiteral("the table itself was refused: %1").arg(importer.errorString());
                    return importer.calibrationError();
                }});
    all.insert(QStringLiteral("CSV import"),
               {QStringLiteral("t.csv"), TuvoKX_ImportCSV::MaxFileBytes, [](const QString& folder) {
                    TuvoKX_ImportCSV importer;
                    return importer.readFile(at(folder, QStringLiteral("t.csv"))) ? QString() : importer.errorString();
                }});
    all.insert(QStringLiteral("opened data file"),
               {QStringLiteral("o.kdt"), RegularFile::DataFileBytes, [&tools](const QString& folder) {
                    DataFileOpener opener(tools);
                    QString error;
                    return opener.open(at(folder, QStringLiteral("o.kdt")), &error) ? QString() : error;
                }});
    return all;
}

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_noComponents;
    std::unique_ptr<ToolManager> m_tools;

private slots:
    void initTestCase()
    {
        QVERIFY(m_noComponents.isValid());
        // The opener refuses before any driver is asked: none is loaded.
        m_tools = std::make_unique<ToolManager>(ToolManager::Options::filesOnly(m_noComponents.path()));
    }

    void cleanupTestCase() { m_tools.reset(); }

    void everyReaderRefusesWhatIsNotAFileOfItsKind_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QList<QPair<QString, QString>> kinds{
            {QStringLiteral("FIFO"), QStringLiteral("is not a regular file")},
            {QStringLiteral("link to /dev/zero"), QStringLiteral("is not a regular file")},
            {QStringLiteral("oversize"), QStringLiteral("is too large")},
            {QStringLiteral("folder"), QStringLiteral("is a folder")}};
        for (const QString& reader : readers(*m_tools).keys()) {
            for (const auto& kind : kinds) {
                // A reader that only says whether it read is checked for that.
                const bool saysWhy = reader != QLatin1String("payload stream");
                QTest::newRow(qPrintable(reader + QStringLiteral(", ") + kind.first))
                    << reader << kind.first << (saysWhy ? kind.second : QStringLiteral("refused"));
            }
        }
    }

    void everyReaderRefusesWhatIsNotAFileOfItsKind()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const Reader r = readers(*m_tools).value(reader);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = at(folder.path(), r.name);
        const QByteArray local = QFile::encodeName(path);
        if (kind == QLatin1String("FIFO")) {
            QCOMPARE(::mkfifo(local.constData(), 0600), 0);
        } else if (kind == QLatin1String("link to /dev/zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // Sparse: one byte past the limit costs no disk.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(r.limit + 1));
        }
        const QString said = r.read(folder.path());
        QVERIFY2(said.contains(reason), qPrintable(said));
    }

    // The limit itself is a file of the kind; a byte more is not.
    void aFileOfTheLimitIsRead_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the limit") << 4096 << true;
        QTest::newRow("a byte more") << 4097 << false;
        QTest::newRow("empty") << 0 << true;
    }

    void aFileOfTheLimitIsRead()
    {
        QFETCH(int, bytes);
        QFETCH(bool, read);
        QTemporaryDir folder;
        const QString path = at(folder.path(), QStringLiteral("f"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(bytes, 'x')), qint64(bytes));
        file.close();
        QByteArray content;
        QString reason;
        QCOMPARE(RegularFile::read(path, 4096, &content, &reason), read);
        QCOMPARE(content, read ? QByteArray(bytes, 'x') : QByteArray());
        QVERIFY2(read == reason.isEmpty(), qPrintable(reason));
    }

    // The largest data file is the largest payload stored as zlib would
    // store what it cannot compress, behind the header.
    void theLargestDataFileHoldsTheLargestPayload()
    {
        QCOMPARE(RegularFile::DataFileBytes,
                 qint64(DataFile::HeaderSize) + qint64(compressBound(uLong(DataFile::MaxPayloadSize))));
    }
};

QTEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
