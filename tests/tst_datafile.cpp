/*
 * Checks the data file format from both sides: the bytes DataFile writes, what it reads back, and
 * how it refuses damaged files, lengths it does not believe and paths it cannot write. Files are
 * either written through DataFile and examined as raw bytes, or built by hand with dataFile() and
 * read through DataFile, so writer and reader are also tested apart from each other. TuvoBin is
 * tested as the source of dumps, whose sections are joined into one payload and saved in the same
 * layout. The disk tests share a temporary folder, which initTestCase checks first.
 */
#include "framework/DataFile.h"
#include "framework/FileNameClaims.h"
#include "framework/TuvoBin.h"
#include "tests/GaugeBytes.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace GaugeBytes;

namespace {

// Drops every Qt log message. The tests cause failures on purpose and check them through return
// values and error strings, not through the log.
void silence(QtMsgType, const QMessageLogContext&, const QString&) { }

// Gives bytes that show where they belong. As 7 is odd, i * 7 takes all 256 values within 256
// bytes, and i / 256 shifts each following block by one: byte 0 is 0, byte 256 is 1792 + 1 = 1793,
// cut to 1. Neighbouring blocks that are swapped therefore do not compare equal, as they would
// with a constant fill. The pattern repeats after 65536 bytes.
QByteArray patterned(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// A Tuvo-K1 read of four recorded pages: two 1024-byte memory blocks.
QByteArray k1Payload()
{
    return patterned(1024 + 256 + 2048);
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qInstallMessageHandler(silence);
    }

    // The type passed in and the type stored are separate columns because a file with format mark
    // 0 carries no type: in the dump row 2 goes in and 0 is found at offset 8.
    void headerLayout_data()
    {
        QTest::addColumn<qint32>("formatMark");
        QTest::addColumn<qint32>("fileType");
        QTest::addColumn<qint32>("storedType");
        QTest::newRow("Tuvo-K1 data") << 3 << 3 << 3;
        QTest::newRow("Tuvo-K2 data") << 2 << 2 << 2;
        QTest::newRow("dump: no file type") << 0 << 2 << 0;
    }

    // Looks at the raw bytes instead of calling readDataFile, so that a mistake shared by writer
    // and reader cannot hide. The layout is little-endian: format mark at 0, payload length at 4,
    // file type at 8, zeros up to 256, then the zlib stream.
    void headerLayout()
    {
        QFETCH(qint32, formatMark);
        QFETCH(qint32, fileType);
        QFETCH(qint32, storedType);
        const QString path = m_dir.filePath(QStringLiteral("layout.kdt"));
        const QByteArray payload = k1Payload();
        DataFileHeader header;
        header.formatMark = formatMark;
        header.fileType = fileType;
        // Has to equal the payload's size, or writeDataFile refuses the write.
        header.payloadSize = payload.size();
        QString error;
        QVERIFY2(DataFile::writeDataFile(path, header, payload, &error), qPrintable(error));

        const QByteArray bytes = readFile(path);
        QVERIFY(bytes.size() > 256);
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData()), formatMark);
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(payload.size()));
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 8), storedType);
        QCOMPARE(bytes.mid(12, 244), QByteArray(244, '\0'));
        // The first byte of a zlib stream with a 32 KiB window; a gzip file would begin with 0x1F.
        QCOMPARE(quint8(bytes.at(256)), quint8(0x78));
        QCOMPARE(inflate(bytes.mid(256), payload.size()), payload);
    }

    void roundTrip_data()
    {
        QTest::addColumn<qint32>("formatMark");
        QTest::addColumn<qint32>("fileType");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("Tuvo-K1 read of four pages") << 3 << 3 << k1Payload();
        QTest::newRow("Tuvo-K2 blocks only") << 2 << 2 << patterned(512);
        QTest::newRow("dump") << 0 << 0 << patterned(256 + 256 + 4096);
        // No payload is a valid payload. This differs from a header without a stream, which
        // promises 3328 bytes and counts as damaged.
        QTest::newRow("empty payload") << 3 << 3 << QByteArray();
        // An erased gauge's full dump: the largest payload, and as
        // compressible as a payload gets.
        QTest::newRow("largest payload, erased memory")
            << 3 << 3 << QByteArray(int(DataFile::MaxPayloadSize), char(0xFF));
    }

    void roundTrip()
    {
        QFETCH(qint32, formatMark);
        QFETCH(qint32, fileType);
        QFETCH(QByteArray, payload);
        const QString path = m_dir.filePath(QStringLiteral("round.kdt"));
        DataFileHeader written;
        written.formatMark = formatMark;
        written.fileType = fileType;
        written.payloadSize = payload.size();
        QVERIFY(DataFile::writeDataFile(path, written, payload));

        DataFileHeader header;
        // Filled beforehand, so that the empty payload row proves the buffer is emptied and not
        // merely left alone.
        QByteArray read("stale");
        QVERIFY(DataFile::readDataFile(path, header, &read));
        QCOMPARE(header.formatMark, formatMark);
        QCOMPARE(header.fileType, fileType);
        QCOMPARE(header.payloadSize, qint64(payload.size()));
        QCOMPARE(read, payload);
    }

    void headerOnlyRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint32>("formatMark");
        QTest::addColumn<qint32>("fileType");
        QTest::addColumn<qint64>("payloadSize");

        // The stream is garbage: a header-only read must not look at it.
        const QByteArray garbage(64, char(0x5A));
        QTest::newRow("data file") << dataFile(3, 5000, 3, garbage) << true << 3 << 3 << qint64(5000);
        QTest::newRow("format mark 0 ignores offset 8")
            << dataFile(0, 700, 2, garbage) << true << 0 << 0 << qint64(700);
        QTest::newRow("format mark 0, file ends before offset 8")
            << dataFile(0, 700, 0, QByteArray()).left(8) << true << 0 << 0 << qint64(700);
        // The length is unsigned: 0xFFFFFFFF has to come out as 4294967295, not as -1. A
        // header-only read reports it without judging it; a payload read refuses the same claim.
        QTest::newRow("4 GiB claim") << dataFile(3, 0xFFFFFFFFu, 3, garbage) << true << 3 << 3 << qint64(0xFFFFFFFFu);
        // Ten bytes hold the mark, the length and half of the type. The read fails, yet the two
        // whole fields are kept.
        QTest::newRow("file type missing")
            << dataFile(3, 700, 3, QByteArray()).left(10) << false << 3 << 0 << qint64(700);
        // Six bytes end inside the length. The mark is complete, but it is reported as 0 all the
        // same: mark and length count only together.
        QTest::newRow("length missing") << dataFile(3, 700, 3, QByteArray()).left(6) << false << 0 << 0 << qint64(0);
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0 << qint64(0);
    }

    void headerOnlyRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        const QString path = m_dir.filePath(QStringLiteral("header.kdt"));
        QVERIFY(writeFile(path, bytes));
        DataFileHeader header;
        // No row expects 99, so a field the read leaves untouched is noticed, even where the read
        // fails.
        header.formatMark = 99;
        header.fileType = 99;
        QCOMPARE(DataFile::readDataFile(path, header), ok);
        QTEST(header.formatMark, "formatMark");
        QTEST(header.fileType, "fileType");
        QTEST(header.payloadSize, "payloadSize");
    }

    void damagedPayloadIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The sentence the file gets: where it is cut short, or why its
        // payload cannot be restored.
        QTest::addColumn<QString>("damage");
        const QByteArray payload = k1Payload();
        const QByteArray stream = deflate(payload);
        const quint32 length = quint32(payload.size());
        const QString cutInPayload = QStringLiteral("^damaged: ends at byte \\d+ of %1$").arg(length);
        QTest::newRow("truncated stream") << dataFile(3, length, 3, stream.left(stream.size() / 2)) << cutInPayload;
        // A zlib stream ends with a 4-byte checksum. Without its last 2 bytes the compressed data
        // are still whole, so all 3328 bytes come out, but they cannot be verified and the read
        // has to fail.
        QTest::newRow("stream cut before its check value")
            << dataFile(3, length, 3, stream.chopped(2))
            << QStringLiteral("^damaged: the file ends before the end of its compressed data: all %1 bytes came out")
                   .arg(length);
        QTest::newRow("header without stream")
            << dataFile(3, length, 3, QByteArray()) << QStringLiteral("^damaged: ends at byte 0 of %1$").arg(length);
        const QString beyondGauge =
            QStringLiteral("^damaged: the header gives a length of %1 bytes, more than the %2 ");
        QTest::newRow("4 GiB claim") << dataFile(3, 0xFFFFFFFFu, 3, stream)
                                     << beyondGauge.arg(0xFFFFFFFFu).arg(DataFile::MaxPayloadSize);
        // The smallest length refused for its size; roundTrip_data has the row for one byte less,
        // which is read.
        QTest::newRow("one byte above the largest payload")
            << dataFile(3, quint32(DataFile::MaxPayloadSize + 1), 3, stream)
            << beyondGauge.arg(DataFile::MaxPayloadSize + 1).arg(DataFile::MaxPayloadSize);
        // The header says 3327 and the stream gives 3328. If reading simply stopped at the stated
        // length, a payload missing its last byte would pass as whole.
        QTest::newRow("stored length one short")
            << dataFile(3, length - 1, 3, stream)
            << QStringLiteral("^damaged: the compressed data hold more than the %1 bytes").arg(length - 1);
        // The header says 3329. The stream ends properly, so only the count of bytes that came out
        // shows the mismatch.
        QTest::newRow("stored length one long")
            << dataFile(3, length + 1, 3, stream)
            << QStringLiteral("^damaged: the compressed data hold %1 bytes, the header gives %2$")
                   .arg(length)
                   .arg(length + 1);
        // The low four bits of 0x5A are 10, where a zlib header has 8 for deflate, so the stream
        // fails before it gives a single byte.
        QTest::newRow("not a zlib stream")
            << dataFile(3, length, 3, QByteArray(200, char(0x5A)))
            << QStringLiteral("^damaged: the compressed data are corrupt after 0 of %1 bytes$").arg(length);
        // The mark, the length and the type lie within the first 12 bytes and are present, but a
        // payload read needs all 256 bytes of the header.
        QTest::newRow("file shorter than the header")
            << dataFile(3, length, 3, QByteArray()).left(100) << QStringLiteral("^damaged: ends at byte 100 of 256$");
        // A stream far too short for its stored length is inflated only as
        // far as it could reach.
        QTest::newRow("a few bytes for a full memory")
            << dataFile(3, quint32(DataFile::MaxPayloadSize), 3, stream.left(40))
            << QStringLiteral("^damaged: ends at byte \\d+ of %1$").arg(DataFile::MaxPayloadSize);
    }

    // Payload and message both start as stale, because a failed read has to empty the one and
    // replace the other. A caller then cannot take old or partial bytes for the file's contents.
    void damagedPayloadIsEmpty()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, damage);
        const QString path = m_dir.filePath(QStringLiteral("damaged.kdt"));
        QVERIFY(writeFile(path, bytes));
        DataFileHeader header;
        QByteArray payload("stale");
        QString said = QStringLiteral("stale");
        QVERIFY(!DataFile::readDataFile(path, header, &payload, &said));
        QVERIFY(payload.isEmpty());
        QVERIFY2(QRegularExpression(damage).match(said).hasMatch(), qPrintable(said));
    }

    // A whole stream followed by bytes that are no part of it: the payload
    // is sound and read; the bytes are named, with where they begin.
    void bytesAfterTheStreamAreNamed()
    {
        const QByteArray payload = k1Payload();
        const QByteArray bytes = dataFile(3, quint32(payload.size()), 3, deflate(payload) + QByteArray(4, 'x'));
        const QString path = m_dir.filePath(QStringLiteral("extra.kdt"));
        QVERIFY(writeFile(path, bytes));
        DataFileHeader header;
        QByteArray read;
        QString said;
        QVERIFY(DataFile::readDataFile(path, header, &read, &said));
        QCOMPARE(read, payload);
        // A successful read can leave a remark too, so a caller has to go by the return value and
        // not by whether there is a message.
        QCOMPARE(said,
                 QStringLiteral("4 bytes after the end of the compressed data, from byte %1 of the file on, are no "
                                "part of it and were left out")
                     .arg(bytes.size() - 4));
    }

    // The file size includes the 256-byte header, so lengthBelieved has to take that off before it
    // compares the length with the stream.
    void storedLengthBelieved_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<bool>("believed");
        QTest::newRow("a read of four pages") << qint64(3328) << qint64(256 + 1500) << true;
        QTest::newRow("the largest payload, erased memory") << DataFile::MaxPayloadSize << qint64(256 + 66000) << true;
        QTest::newRow("beyond what a gauge holds") << DataFile::MaxPayloadSize + 1 << qint64(256 + 66000) << false;
        // Deflate expands at most 1032 to 1.
        QTest::newRow("more than the stream can expand to") << qint64(1032 * 100 + 1) << qint64(256 + 100) << false;
        // 356 bytes of file leave 100 bytes of stream. 1032 * 100 = 103200 is still believed;
        // 103201, in the row before, is not.
        QTest::newRow("as much as the stream can expand to") << qint64(1032 * 100) << qint64(256 + 100) << true;
        // The check has a lower side as well: 4096 bytes of stream are far more than 10 bytes of
        // payload take up.
        QTest::newRow("a stream larger than the payload can need") << qint64(10) << qint64(256 + 4096) << false;
        QTest::newRow("no stream") << qint64(10) << qint64(256) << false;
    }

    void storedLengthBelieved()
    {
        QFETCH(qint64, length);
        QFETCH(qint64, fileSize);
        QTEST(DataFile::lengthBelieved(length, fileSize), "believed");
    }

    // A file that cannot be opened resets the header too, so the type set beforehand must not
    // survive.
    void missingFile()
    {
        DataFileHeader header;
        header.fileType = 3;
        QByteArray payload("stale");
        QVERIFY(!DataFile::readDataFile(m_dir.filePath(QStringLiteral("absent.kdt")), header, &payload));
        QCOMPARE(header.formatMark, 0);
        QCOMPARE(header.fileType, 0);
        QVERIFY(payload.isEmpty());
    }

    void refusedWritesLeaveExistingFile_data()
    {
        QTest::addColumn<qint64>("statedSize");
        QTest::addColumn<int>("payloadSize");
        QTest::newRow("header disagrees with payload") << qint64(10) << 11;
        // Stated and actual size agree in this row, which leaves the size limit as the only cause
        // for refusal.
        const int tooLarge = int(DataFile::MaxPayloadSize + 1);
        QTest::newRow("payload larger than a gauge holds") << qint64(tooLarge) << tooLarge;
    }

    // The refusal has to come before the file at the path is touched; otherwise a failed save
    // would destroy the earlier file.
    void refusedWritesLeaveExistingFile()
    {
        QFETCH(qint64, statedSize);
        QFETCH(int, payloadSize);
        const QString path = m_dir.filePath(QStringLiteral("existing.kdt"));
        QVERIFY(writeFile(path, "previous contents"));
        DataFileHeader header;
        header.formatMark = 3;
        header.fileType = 3;
        header.payloadSize = statedSize;
        QString error;
        QVERIFY(!DataFile::writeDataFile(path, header, QByteArray(payloadSize, '\1'), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), QByteArray("previous contents"));
    }

    void unwritablePathGivesReason_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("no/such/folder/file.kdt"));
        QTest::newRow("a folder") << m_dir.path();
    }

    void unwritablePathGivesReason()
    {
        QFETCH(QString, path);
        DataFileHeader header;
        // Matches the three bytes of the payload, so that only the path can make the write fail.
        header.payloadSize = 3;
        QString error;
        QVERIFY(!DataFile::writeDataFile(path, header, "abc", &error));
        QVERIFY(!error.isEmpty());
    }

    // The payload joins sections by their number, not by the order in which they were filled: 2 is
    // filled first, then 0, then 1, and the result is 01abcd. Section 5 keeps its x, but the
    // payload does not contain it.
    void binSections()
    {
        Tuvo::TuvoBin bin;
        QCOMPARE(bin.type(), 0);
        QVERIFY(bin.payload().isEmpty());
        QVERIFY(bin.section(5).isEmpty());
        // section() gives a reference to write through, even for a number not used before.
        bin.section(5).append("x");
        QCOMPARE(bin.section(5), QByteArray("x"));

        bin.append(2, "ab");
        bin.append(2, "cd");
        QCOMPARE(bin.section(2), QByteArray("abcd"));
        bin.append(0, "0");
        QCOMPARE(bin.payload(), QByteArray("0abcd"));
        bin.section(1) = "1";
        QCOMPARE(bin.payload(), QByteArray("01abcd"));

        bin.clear();
        QVERIFY(bin.payload().isEmpty());
        QVERIFY(bin.section(2).isEmpty());
        bin.setType(4);
        QCOMPARE(bin.type(), 4);
    }

    // A bin whose type was never set saves with format mark 0 and no file type. Its three sections
    // form one payload of 256 + 256 + 1024 = 1536 bytes.
    void binSavesDumpFile()
    {
        Tuvo::TuvoBin bin;
        bin.append(0, patterned(256));
        bin.append(1, QByteArray(256, '\2'));
        bin.append(2, QByteArray(1024, char(0xFF)));
        const QString path = m_dir.filePath(QStringLiteral("dump.kdt"));
        QString error;
        QVERIFY2(bin.save(path, &error), qPrintable(error));

        const QByteArray bytes = readFile(path);
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData()), 0);
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(256 + 256 + 1024));
        QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 8), 0);
        QCOMPARE(inflate(bytes.mid(256), 256 + 256 + 1024), bin.payload());
    }

    void binSaveFailures()
    {
        Tuvo::TuvoBin bin;
        bin.append(2, "page");
        QString error;
        QVERIFY(!bin.save(m_dir.filePath(QStringLiteral("no/such/folder/dump.kdt")), &error));
        QVERIFY(!error.isEmpty());

        const QString path = m_dir.filePath(QStringLiteral("typed.kdt"));
        // This path can be written, so the type is what makes save fail, and it has to fail before
        // any file is created.
        bin.setType(1);
        error.clear();
        QVERIFY(!bin.save(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

private:
    // The tests use different file names in here, while the rows of one table overwrite the same
    // file. Nothing may write absent.kdt or typed.kdt, since tests rely on their absence. The
    // folder is removed together with the test object.
    QTemporaryDir m_dir;

    void fileNamesAreNeverTakenTwice_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("free") << QString() << QStringList{"g.kdt", "g-2.kdt", "g-3.kdt"};
        QTest::newRow("a file there") << "file" << QStringList{"g-2.kdt", "g-3.kdt", "g-4.kdt"};
        QTest::newRow("a dangling link there") << "link" << QStringList{"g-2.kdt", "g-3.kdt", "g-4.kdt"};
    }

    void fileNamesAreNeverTakenTwice()
    {
        QFETCH(QString, present);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString wanted = dir.filePath(QStringLiteral("g.kdt"));
        if (present == QLatin1String("file"))
            QVERIFY(QFile(wanted).open(QIODevice::WriteOnly));
        else if (present == QLatin1String("link"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), wanted));

        // Three files of the same name being written at once.
        QStringList claimed;
        for (int i = 0; i < 3; ++i)
            claimed << FileNameClaims::claim(wanted);
        for (const QString& path : qAsConst(claimed))
            FileNameClaims::release(path);
        QStringList names;
        for (const QString& path : qAsConst(claimed))
            names << QFileInfo(path).fileName();
        QCOMPARE(names, expected);
        // Released names are free again.
        QCOMPARE(FileNameClaims::claim(wanted), dir.filePath(expected.first()));
        FileNameClaims::release(dir.filePath(expected.first()));
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
