/*
 * Checks which simulated ports SerialPortCatalog lists and which USB vendor id it gives for each.
 * initTestCase fills one temporary folder that the tests then only read: links that play the
 * ports, some with a .usb file of the same name beside them. The catalog finds the folder through
 * VANDREL_PORTS_DIR, so the variable is set before the catalog is first asked.
 */
#include "model/SerialPortCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSerialPortCatalog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The local QFile closes on return, so the content is on disk before a test reads it. A failed
    // QVERIFY leaves only this helper: the test is marked failed, but the caller goes on.
    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("VANDREL_PORTS_DIR", m_dir.path().toUtf8());
        QCOMPARE(SerialPortCatalog::simulatedPortsDir(), QDir(m_dir.path()).absolutePath());

        // The target of the link exists, which is enough for a live port here; no serial device is
        // needed.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("gaugeA"))));
        writeFile(QStringLiteral("gaugeA.usb"), "0483:5740\n");
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("gaugeB"))));
        writeFile(QStringLiteral("gaugeB.usb"), "1a86:7523");
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("gaugeC"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("gaugeD"))));
        // The ids are not hexadecimal, so the file is present and the vendor is still 0, as with
        // no file.
        writeFile(QStringLiteral("gaugeD.usb"), "zzzz:0000");
        // The simulator ended without removing its link: the pty is gone.
        QVERIFY(QFile::link(path(QStringLiteral("no-such-pty")), path(QStringLiteral("stale"))));
    }

    void cleanupTestCase() { qunsetenv("VANDREL_PORTS_DIR"); }

    void listsLiveSimulatedPortsByAbsolutePath()
    {
        const QStringList ports = SerialPortCatalog::availablePorts();
        for (const char* name : {"gaugeA", "gaugeB", "gaugeC", "gaugeD"})
            QVERIFY2(ports.contains(path(QString::fromLatin1(name))), name);
        QVERIFY(!ports.contains(path(QStringLiteral("stale"))));
        QVERIFY(!ports.contains(path(QStringLiteral("gaugeA.usb"))));
    }

    void vendorIdComesFromTheUsbFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("vendor");
        QTest::newRow("gauge") << "gaugeA" << 0x0483;
        QTest::newRow("other vendor") << "gaugeB" << 0x1a86;
        QTest::newRow("no usb file") << "gaugeC" << 0;
        QTest::newRow("unreadable ids") << "gaugeD" << 0;
    }

    void vendorIdComesFromTheUsbFile()
    {
        QFETCH(QString, name);
        QFETCH(int, vendor);
        QCOMPARE(int(SerialPortCatalog::usbVendorId(path(name))), vendor);
    }

    void unknownSystemPortHasNoVendor()
    {
        QCOMPARE(int(SerialPortCatalog::usbVendorId(QStringLiteral("ttyNOSUCH9"))), 0);
    }
};

QTEST_GUILESS_MAIN(TestSerialPortCatalog)
#include "tst_serialportcatalog.moc"
