/*
 * Runs ZipCompressor and ZipDecompressor against each other and against zlib itself. The plain
 * length travels outside the stream: a test sizes the decompressor's result first, and convert()
 * must then fill it exactly or leave it empty. Good streams have to come back byte for byte,
 * damaged ones or ones of another length as nothing. Both classes are also used twice in a row, to
 * show that one conversion leaves no trace in the next.
 */
#include "framework/ZipCompressor.h"
#include "framework/ZipDecompressor.h"

#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

namespace {

// The resize must come before convert(), since the size of result() is the length the stream has
// to inflate to. An empty return means failure, unless zero bytes were expected.
QByteArray inflate(const QByteArray& stream, int expectedLength)
{
    ZipDecompressor decompressor;
    decompressor.result().resize(expectedLength);
    decompressor.convert(stream);
    return decompressor.result();
}

} // namespace

class TestCompression : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("erased flash") << QByteArray(4096, char(0xFF));
        QByteArray noise(100000, 0);
        // The fixed seed gives the same bytes in each run. Random bytes hardly compress, so this
        // row covers output about as large as its input.
        QRandomGenerator generator(7);
        for (char& c : noise)
            c = char(generator.bounded(256));
        QTest::newRow("noise") << noise;
    }

    void roundTrip()
    {
        QFETCH(QByteArray, input);
        ZipCompressor compressor;
        QVERIFY(compressor.result().isEmpty());
        compressor.convert(input);
        const QByteArray stream = compressor.result();
        QVERIFY(stream.size() >= 8);
        // A zlib header: deflate with a 32 KiB window, its check bits right.
        QCOMPARE(quint8(stream.at(0)), quint8(0x78));
        // The first two bytes, read as one big-endian number, must divide by 31: 0x78 0x9C, for
        // example, is 30876 = 31 * 996.
        QCOMPARE((quint8(stream.at(0)) * 256 + quint8(stream.at(1))) % 31, 0);
        QCOMPARE(inflate(stream, input.size()), input);
        // Whatever reads the files with zlib itself reads it back too.
        QByteArray read(input.size(), '\0');
        // Goes in as the capacity of the buffer and comes back as the length uncompress() wrote.
        uLongf produced = uLongf(read.size());
        QCOMPARE(uncompress(reinterpret_cast<Bytef*>(read.data()),
                            &produced,
                            reinterpret_cast<const Bytef*>(stream.constData()),
                            uLong(stream.size())),
                 Z_OK);
        QCOMPARE(int(produced), input.size());
        QCOMPARE(read, input);
    }

    void damagedOrMismatchedStreamsGiveEmptyResult_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("expectedLength");

        ZipCompressor compressor;
        compressor.convert(QByteArray(1000, 'a'));
        const QByteArray good = compressor.result();

        QTest::newRow("result too small") << good << 999;
        QTest::newRow("stream shorter than stated") << good << 1001;
        QTest::newRow("truncated stream") << good.left(good.size() / 2) << 1000;
        QByteArray corrupt = good;
        // A zlib stream ends with the Adler-32 of the plain data, so this change leaves the
        // deflate data whole and only the checksum wrong.
        corrupt[corrupt.size() - 1] = char(corrupt.at(corrupt.size() - 1) ^ 0x55);
        QTest::newRow("bad checksum") << corrupt << 1000;
        QTest::newRow("not zlib at all") << QByteArray("hello world") << 11;
        QTest::newRow("empty input") << QByteArray() << 10;
    }

    void damagedOrMismatchedStreamsGiveEmptyResult()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, expectedLength);
        QVERIFY(inflate(stream, expectedLength).isEmpty());
    }

    // Bytes after a whole stream are no part of it: the stream's data come
    // out, and the bytes are counted for the caller to name.
    void bytesAfterTheStreamAreCounted()
    {
        ZipCompressor compressor;
        compressor.convert(QByteArray(1000, 'a'));
        ZipDecompressor decompressor;
        decompressor.result().resize(1000);
        decompressor.convert(compressor.result() + QByteArray("junk"));
        QCOMPARE(decompressor.result(), QByteArray(1000, 'a'));
        QCOMPARE(decompressor.trailing(), qint64(4));
        // No resize is needed here: result() still has the 1000 bytes of the first run, the length
        // this stream needs.
        decompressor.convert(compressor.result());
        QCOMPARE(decompressor.trailing(), qint64(0));
    }

    void compressorReusesCleanly()
    {
        ZipCompressor compressor;
        compressor.convert(QByteArray(50000, 'x'));
        compressor.convert(QByteArray("abc"));
        QCOMPARE(inflate(compressor.result(), 3), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(TestCompression)
#include "tst_compression.moc"
