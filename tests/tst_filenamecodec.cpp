#include "model/FileNameCodec.h"

#include <QFile>
#include <QTextDecoder>
#include <QtTest>

// File names are bytes: every name must come back from QString as it was,
// and UTF-8 names must read as their text.
class TestFileNameCodec : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FileNameCodec::install(); }

    void namesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("data-01.kdt") << true;
        QTest::newRow("Cyrillic") << QByteArray("\xd0\xb7\xd0\xb0\xd0\xbc\xd0\xb5\xd1\x80.kdt") << true;
        QTest::newRow("outside the BMP") << QByteArray("\xf0\x9f\x93\x88.kdt") << true;
        QTest::newRow("Latin-1") << QByteArray("r\xe9sum\xe9.kdt") << false;
        QTest::newRow("CP1251") << QByteArray("\xe7\xe0\xec\xe5\xf0.kdt") << false;
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false;
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xafz") << false;
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80z") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("a\xf4\x90\x80\x80z") << false;
        QTest::newRow("cut sequence at the end") << QByteArray("a\xe2\x82") << false;
    }

    void namesRoundTrip()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, utf8);
        const QString decoded = QFile::decodeName(name);
        QCOMPARE(QFile::encodeName(decoded), name);
        if (utf8)
            QCOMPARE(decoded, QString::fromUtf8(name));
        else
            QVERIFY(!decoded.contains(QChar::ReplacementCharacter));
    }

    void aStreamCutInsideASequenceReadsAsWhole()
    {
        // A stream holds back a tail that may begin a sequence, so the text
        // ends in a whole one.
        const QByteArray text("\xd0\xb7\xe9\xf0\x9f\x93\x88z");
        for (int cut = 0; cut <= text.size(); ++cut) {
            QTextDecoder decoder(QTextCodec::codecForLocale());
            QString pieces = decoder.toUnicode(text.left(cut));
            pieces += decoder.toUnicode(text.mid(cut));
            QCOMPARE(pieces, QFile::decodeName(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestFileNameCodec)
#include "tst_filenamecodec.moc"
