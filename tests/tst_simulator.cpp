/*
 * Starts the simulator as a child process, talks to it over the serial line and compares its
 * replies for both models, k1 and k2. A test usually calls launch, then openLine, then exchange,
 * which sends one request and gathers the reply. Other helpers turn numbers into the bytes of each
 * model, decode pages and calibration blocks, or build cyclograms and data files. Each data row
 * starts its own process, so memory or clock changes do not reach the next row. The ports folder
 * is shared, and its variable must be set before the first launch.
 */
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <csignal>
#include <memory>

// Drives vandrel-gauge-sim from the outside, as the program does: through
// the link in the ports folder, with requests written byte by byte here.
class TestSimulator : public QObject
{
    Q_OBJECT

private:
    // The simulator as a child process on the test's private ports folder.
    struct Sim
    {
        QProcess process;
        QString link;

        // A terminate request comes first because it lets the simulator remove its link and .usb
        // file; a killed process cannot. Only after 5 s without an exit is it killed. The last
        // wait collects the child before the QProcess member is destroyed.
        ~Sim()
        {
            if (process.state() != QProcess::NotRunning) {
                process.terminate();
                if (!process.waitForFinished(5000))
                    process.kill();
                process.waitForFinished(5000);
            }
        }
    };

    // Shared by all launches and removed with the test object. The Sim objects are locals of the
    // tests, so their processes have ended by then.
    QTemporaryDir m_ports;
    // Numbers the link names, so a launch cannot mistake a link left by an earlier simulator for
    // its own.
    int m_portCounter = 0;

    static bool isK1(const QString& model) { return model == QLatin1String("k1"); }

    // The gauge's 32-bit words: least significant byte first on the first
    // model, most significant first on the second.
    static QByteArray word(const QString& model, quint32 value)
    {
        QByteArray bytes(4, '\0');
        if (isK1(model))
            qToLittleEndian(value, reinterpret_cast<uchar*>(bytes.data()));
        else
            qToBigEndian(value, reinterpret_cast<uchar*>(bytes.data()));
        return bytes;
    }

    // The inverse of word. The caller must have checked that four bytes exist from the given
    // offset, as the pointer is read without a bounds check. Replies are read at offset 1, behind
    // the code byte.
    static quint32 wordAt(const QString& model, const QByteArray& bytes, int at)
    {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return isK1(model) ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }

    // Builds a whole request: the code byte, then the payload. There is no length field or
    // checksum, so the code alone tells the receiver how many bytes follow.
    static QByteArray request(quint8 code, const QByteArray& payload = {})
    {
        return QByteArray(1, char(code)) + payload;
    }

    // Bitwise CRC, highest bit first, with polynomial 0x1021, start value 0xFFFF and all bits
    // inverted at the end. Without that inversion the result would not match the checksums in the
    // pages.
    static quint16 crc16(const QByteArray& data)
    {
        quint16 crc = 0xFFFF;
        for (char byte : data) {
            crc ^= quint16(quint8(byte) << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
        }
        return quint16(~crc);
    }

    // Seconds between the Unix epoch and the zero of the gauge's clock. The first model counts
    // from the epoch itself, the second from the start of 2009. That date is parsed as local time,
    // so the result depends on the time zone of the computer.
    static qint64 clockZero(const QString& model)
    {
        if (isK1(model))
            return 0;
        return QDateTime::fromString(QStringLiteral("01.01.2009 00:00:00"), QStringLiteral("dd.MM.yyyy hh:mm:ss"))
            .toSecsSinceEpoch();
    }

    static qint64 gaugeNow(const QString& model) { return QDateTime::currentSecsSinceEpoch() - clockZero(model); }

    // Starts the simulator and returns once its link is in the folder, which is the sign that the
    // port can be opened. The result is null if the process ends first or no link appears within
    // 20 s; memoryFromDataFile relies on this to recognize a refused file. On the timeout path the
    // Sim destructor stops the process.
    std::unique_ptr<Sim> launch(const QStringList& arguments)
    {
        auto sim = std::make_unique<Sim>();
        const QString name = QStringLiteral("gauge%1").arg(++m_portCounter);
        sim->link = QDir(m_ports.path()).filePath(name);
        // Error messages of the simulator go straight to the test's own error output, where they
        // explain a failed launch.
        sim->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child inherits the environment of the test at this moment, including
        // VANDREL_PORTS_DIR. SIM_PATH has to be a string literal, since QStringLiteral works at
        // compile time.
        sim->process.start(QStringLiteral(SIM_PATH), QStringList{QStringLiteral("--port"), name} + arguments);
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo(sim->link).isSymLink() && waited.elapsed() < 20000) {
            // This wait is also the pause between two looks at the link: it lasts up to 20 ms and
            // reports true only if the process has ended.
            if (sim->process.waitForFinished(20))
                return nullptr;
        }
        return QFileInfo(sim->link).isSymLink() ? std::move(sim) : nullptr;
    }

    // Each call opens the port anew and hands it to the caller, who closes it by destroying it;
    // null means that it could not be opened.
    static std::unique_ptr<QSerialPort> openLine(const Sim& sim)
    {
        auto port = std::make_unique<QSerialPort>(sim.link);
        return port->open(QIODevice::ReadWrite) ? std::move(port) : nullptr;
    }

    // Bytes that arrive within timeoutMs, stopping early once atLeast came.
    static QByteArray collect(QSerialPort& port, int atLeast, int timeoutMs, int* reads = nullptr)
    {
        QByteArray bytes;
        QElapsedTimer waited;
        waited.start();
        // The time limit covers the whole reply, not each piece. Since readAll takes whatever is
        // there, the result can be longer than atLeast, and a size comparison in the test also
        // notices surplus bytes. On a timeout the bytes that came so far are returned.
        while (bytes.size() < atLeast && waited.elapsed() < timeoutMs) {
            // The wait is at least 1 ms, because the remaining time can drop to zero or below
            // between the loop test and this call, and a negative value would mean waiting without
            // limit.
            if (port.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - waited.elapsed())))) {
                bytes += port.readAll();
                if (reads)
                    ++*reads;
            }
        }
        return bytes;
    }

    // The reply length includes the code byte. A reply that is too short costs the full timeout
    // and comes back as it is, so callers check the size before they index into it. Bytes still
    // unread from an earlier request would be taken as part of this reply.
    static QByteArray exchange(QSerialPort& port, const QByteArray& bytes, int replyLength, int timeoutMs = 3000)
    {
        port.write(bytes);
        port.waitForBytesWritten(1000);
        return collect(port, replyLength, timeoutMs);
    }

    // Polynomials by key. Each term is a coefficient and one exponent per variable: coefficient 2
    // with exponents 1 and 2 gives 2 * 3 * 16 = 96 for x = {3, 4}.
    struct Calibration
    {
        struct Term
        {
            double coefficient;
            QVector<int> exponents;
        };
        QMap<int, QVector<Term>> polynomials;

        // The vector x must have at least as many entries as the terms have exponents. An unknown
        // key has no terms and gives 0, so the well test checks the keys first.
        double value(int key, const QVector<double>& x) const
        {
            double sum = 0;
            for (const Term& term : polynomials.value(key)) {
                double product = term.coefficient;
                for (int i = 0; i < term.exponents.size(); ++i)
                    product *= std::pow(x[i], term.exponents[i]);
                sum += product;
            }
            return sum;
        }
    };

    // Reads a 10-byte head (version, 8-byte date, count) and then the polynomials, each with a
    // 3-byte head of key, variables and terms. A term is one exponent byte per variable and an
    // 8-byte double, so two terms of one variable take 3 + 2 * 9 = 21 bytes. Padding after the
    // last polynomial is not read.
    static Calibration readCalibration(const QByteArray& block)
    {
        Calibration calibration;
        QDataStream in(block);
        // The block is big-endian for both models, unlike the words of the protocol, whose order
        // depends on the model.
        in.setByteOrder(QDataStream::BigEndian);
        in.setFloatingPointPrecision(QDataStream::DoublePrecision);
        quint8 version = 0;
        qint64 date = 0;
        quint8 count = 0;
        in >> version >> date >> count;
        // A block of another version gives an empty calibration, which the comparison of the keys
        // then reports.
        if (version != 1)
            return calibration;
        for (int p = 0; p < count; ++p) {
            quint8 key = 0, variables = 0, terms = 0;
            in >> key >> variables >> terms;
            QVector<Calibration::Term> polynomial;
            for (int t = 0; t < terms; ++t) {
                Calibration::Term term;
                for (int v = 0; v < variables; ++v) {
                    quint8 e = 0;
                    in >> e;
                    term.exponents.append(e);
                }
                in >> term.coefficient;
                polynomial.append(term);
            }
            calibration.polynomials.insert(key, polynomial);
        }
        return calibration;
    }

    // One step, sampling every 10 s for an hour, in each model's record.
    static QByteArray oneStepCyclogram(const QString& model)
    {
        QByteArray record(8, '\0');
        auto* r = reinterpret_cast<uchar*>(record.data());
        // The numbers inside a record are little-endian for both models, so word, which follows
        // the model, must not be used here.
        qToLittleEndian(quint32(3600), r);
        r[4] = isK1(model) ? 1 : 0xFF;
        // This is the averaging byte of the step. The well test reads the same offset, 5, to scale
        // the counts of the recorded samples.
        r[5] = 1;
        qToLittleEndian(quint16(10), r + 6);
        if (isK1(model)) {
            QByteArray block(1024, '\0');
            // The table of steps starts at byte 16 and has room for 128 / 8 = 16 records. Unused
            // records are filled with 0xFF, the rest of the block with zeros. Both replacements
            // keep the length, so the block stays at 1024 bytes.
            block.replace(16, 128, QByteArray(128, '\xFF'));
            block.replace(16, 8, record);
            return block;
        }
        // Here the block is the table itself: 16 records from byte 0, with 0xFF in the 15 unused
        // ones.
        QByteArray block(128, '\xFF');
        block.replace(0, 8, record);
        return block;
    }

    static QByteArray compressed(const QByteArray& payload)
    {
        // qCompress puts its own length in front of the zlib stream.
        return qCompress(payload, 9).mid(4);
    }

    // Puts a 256-byte header before the stream: the type, the uncompressed size of the payload and
    // the type once more, all little-endian. The size comes from the payload and not from the
    // stream, so a shortened stream still has a header that promises the full length.
    static QByteArray dataFile(qint32 type, const QByteArray& payload, const QByteArray& stream)
    {
        QByteArray file(256, '\0');
        auto* h = reinterpret_cast<uchar*>(file.data());
        qToLittleEndian(type, h);
        qToLittleEndian(quint32(payload.size()), h + 4);
        qToLittleEndian(type, h + 8);
        return file + stream;
    }

    // Builds one page of 256 bytes with samples 10 s apart. The count must be 1 to 30: thirty
    // samples fill bytes 7 to 246, and more would run into the last time at byte 248. With
    // 500000000 and 30 samples the last time is 500000290, so the following page can start at
    // 500000300.
    static QByteArray handMadePage(quint32 firstTime, int samples)
    {
        std::array<uchar, 256> p;
        p.fill(0xFF);
        qToLittleEndian(firstTime, p.data());
        p[4] = 0;
        qToLittleEndian(quint16(3600), p.data() + 5);
        for (int i = 0; i < samples; ++i) {
            // A sample takes 8 bytes: the temperature count, then the pressure count. The values
            // rise and fall by one per sample, so no two samples of a page are alike.
            qToLittleEndian(quint32(250000 + i), p.data() + 7 + 8 * i);
            qToLittleEndian(quint32(860000 - i), p.data() + 11 + 8 * i);
        }
        qToLittleEndian(quint32(firstTime + 10 * (samples - 1)), p.data() + 248);
        p[252] = 0;
        p[253] = quint8(samples);
        QByteArray page(reinterpret_cast<const char*>(p.data()), int(p.size()));
        // The checksum covers bytes 0 to 253, including the sample count, so it has to be computed
        // after the other fields are set. It is stored little-endian in the last two bytes.
        qToLittleEndian(crc16(page.left(254)), p.data() + 254);
        return QByteArray(reinterpret_cast<const char*>(p.data()), int(p.size()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ports.isValid());
        // Simulators started later inherit this and put their links into the temporary folder.
        qputenv("VANDREL_PORTS_DIR", m_ports.path().toUtf8());
        // Fixed results test the checksum helper itself before any page is judged by it. The
        // second one shows that an erased page does not pass the check: its 254 bytes of 0xFF give
        // 0xFDFD, while the stored checksum reads 0xFFFF.
        QCOMPARE(crc16("123456789"), quint16(0xD64E));
        QCOMPARE(crc16(QByteArray(254, '\xFF')), quint16(0xFDFD));
    }

    void cleanupTestCase() { qunsetenv("VANDREL_PORTS_DIR"); }

    void linkAndUsbFileFollowTheProcess_data()
    {
        QTest::addColumn<int>("stopSignal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void linkAndUsbFileFollowTheProcess()
    {
        QFETCH(int, stopSignal);
        auto sim = launch(
            {QStringLiteral("--model"), QStringLiteral("k2"), QStringLiteral("--usb"), QStringLiteral("1A86:7523")});
        QVERIFY(sim);
        // The link leads to a pseudo-terminal, whose other end the simulator holds.
        QVERIFY(QFileInfo(sim->link).symLinkTarget().startsWith(QLatin1String("/dev/pts/")));
        QFile usb(sim->link + QStringLiteral(".usb"));
        QVERIFY(usb.open(QIODevice::ReadOnly));
        // The ids were given with capital letters and are expected in lower case.
        QCOMPARE(usb.readAll().trimmed(), QByteArray("1a86:7523"));
        usb.close();

        // The signal is sent directly because QProcess::terminate covers SIGTERM only, and SIGINT
        // is to be tested as well.
        QCOMPARE(::kill(pid_t(sim->process.processId()), stopSignal), 0);
        QVERIFY(sim->process.waitForFinished(5000));
        // A normal exit shows that the signal was handled; a process that dies of the signal is
        // reported as a crash and cannot clean up.
        QCOMPARE(sim->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim->process.exitCode(), 0);
        // The link itself is tested, since exists would follow it and also report false for a link
        // whose pseudo-terminal has gone.
        QVERIFY(!QFileInfo(sim->link).isSymLink());
        QVERIFY(!QFileInfo::exists(sim->link + QStringLiteral(".usb")));
    }

    void usageErrorsStopBeforePlugging_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown model") << QStringList{"--model", "k3"};
        QTest::newRow("bad usb ids") << QStringList{"--usb", "0483"};
        QTest::newRow("k2 serial is a number") << QStringList{"--model", "k2", "--serial", "SN-1"};
        QTest::newRow("two memory sources") << QStringList{"--record-length", "60", "--from-file", "x.kdt"};
        QTest::newRow("bad page list") << QStringList{"--bad-crc-pages", "4-2"};
    }

    void usageErrorsStopBeforePlugging()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.start(QStringLiteral(SIM_PATH),
                      QStringList{QStringLiteral("--port"), QStringLiteral("refused")} + arguments);
        // Bad arguments must end the process by itself, with exit code 2 and a message. A
        // simulator that accepted them would go on running, and this wait would fail after 10 s.
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(!process.readAllStandardError().isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(m_ports.path()).filePath(QStringLiteral("refused.usb"))));
    }

    void descriptorLayout_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<int>("softVersionAt");
        QTest::addColumn<QByteArray>("softVersion");
        QTest::addColumn<int>("serialAt");
        QTest::addColumn<QByteArray>("serialBytes");
        // The offsets are written as 1 + n, where 1 is the code byte and n the position in the
        // descriptor. The explicit length of 7 keeps the two zero bytes after the serial number,
        // so the padding is compared too.
        QTest::newRow("Tuvo-K1") << "k1"
                                 << "SN-77" << 1 << 93 << 1 + 48 << QByteArray::fromHex("010000000000000000000000")
                                 << 1 + 64 << QByteArray("SN-77\0\0", 7);
        // The serial number is stored as a little-endian number: 74565 is 0x012345, which gives
        // the bytes 45 23 01. Words in the replies of this model have the opposite order.
        QTest::newRow("Tuvo-K2") << "k2"
                                 << "74565" << 2 << 44 << 1 + 36 << QByteArray::fromHex("01000006") << 1 + 40
                                 << QByteArray::fromHex("452301");
    }

    void descriptorLayout()
    {
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(int, code);
        QFETCH(int, replyLength);
        QFETCH(int, softVersionAt);
        QFETCH(QByteArray, softVersion);
        QFETCH(int, serialAt);
        QFETCH(QByteArray, serialBytes);

        auto sim = launch({QStringLiteral("--model"), model, QStringLiteral("--serial"), serial});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        const QByteArray reply = exchange(*line, request(quint8(code)), replyLength);
        QCOMPARE(reply.size(), replyLength);
        QCOMPARE(int(quint8(reply.at(0))), code);
        const QByteArray name = isK1(model) ? "Tuvo-K1" : "Tuvo-K2";
        // The name field is 32 bytes long and filled up with zeros, so remains after the name
        // would fail the comparison.
        QCOMPARE(reply.mid(1, 32), name + QByteArray(32 - name.size(), '\0'));
        QCOMPARE(reply.mid(softVersionAt, softVersion.size()), softVersion);
        QCOMPARE(reply.mid(serialAt, serialBytes.size()), serialBytes);
    }

    void everyCommandAnswersWithItsLength_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("replyLength");
        // Code, request length and reply length, both with the code byte.
        const struct
        {
            const char* model;
            int code;
            int request;
            int reply;
        } rows[] = {
            {"k1", 1, 1, 93},    {"k1", 2, 1, 5},    {"k1", 3, 1, 5},    {"k1", 4, 5, 5},    {"k1", 5, 1, 5},
            {"k1", 6, 5, 5},     {"k1", 7, 1, 5},    {"k1", 8, 5, 1029}, {"k1", 9, 5, 5},    {"k1", 10, 1, 1025},
            {"k1", 11, 1025, 5}, {"k1", 12, 17, 5},  {"k1", 13, 1, 257}, {"k1", 14, 257, 5}, {"k2", 1, 1, 5},
            {"k2", 2, 1, 44},    {"k2", 3, 1, 5},    {"k2", 4, 5, 5},    {"k2", 5, 5, 5},    {"k2", 6, 5, 257},
            {"k2", 7, 261, 5},   {"k2", 8, 5, 5},    {"k2", 9, 1, 5},    {"k2", 10, 1, 5},   {"k2", 11, 1, 3},
            {"k2", 12, 1, 129},  {"k2", 13, 129, 5}, {"k2", 14, 5, 5},   {"k2", 15, 1, 133}, {"k2", 16, 133, 5},
            {"k2", 17, 1, 13},   {"k2", 18, 1, 14},
        };
        // The table counts the code byte in the request, so the payload is one byte shorter: a
        // request of 5 becomes the code and four zeros. Only the framing is tested; whether the
        // command accepts zeros as its argument does not matter here.
        for (const auto& row : rows) {
            QTest::addRow("%s code %d", row.model, row.code)
                << QString::fromLatin1(row.model) << request(quint8(row.code), QByteArray(row.request - 1, '\0'))
                << row.reply;
        }
    }

    void everyCommandAnswersWithItsLength()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, bytes);
        QFETCH(int, replyLength);
        auto sim = launch({QStringLiteral("--model"), model});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        // A stray byte that names no command goes before the request: it
        // must be skipped, not taken as the start of one.
        const QByteArray reply = exchange(*line, QByteArray(1, '\x63') + bytes, replyLength);
        QCOMPARE(reply.size(), replyLength);
        QCOMPARE(reply.at(0), bytes.at(0));
        // The line must stay silent for 50 ms after the reply, so surplus bytes that come a little
        // late are noticed as well.
        QCOMPARE(collect(*line, 1, 50), QByteArray());
    }

    void statusReportsRecording_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QByteArray>("reply");
        // The recording flag is the value 2 in the status word. It shows up in the first byte
        // after the code for k1 and in the last one for k2, because of their byte order.
        QTest::newRow("Tuvo-K1 idle") << "k1" << false << QByteArray::fromHex("0200000000");
        QTest::newRow("Tuvo-K1 recording") << "k1" << true << QByteArray::fromHex("0202000000");
        QTest::newRow("Tuvo-K2 idle") << "k2" << false << QByteArray::fromHex("0100000000");
        QTest::newRow("Tuvo-K2 recording") << "k2" << true << QByteArray::fromHex("0100000002");
    }

    void statusReportsRecording()
    {
        QFETCH(QString, model);
        QFETCH(bool, recording);
        QFETCH(QByteArray, reply);
        QStringList arguments{QStringLiteral("--model"), model};
        if (recording)
            arguments << QStringLiteral("--recording");
        auto sim = launch(arguments);
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        QCOMPARE(exchange(*line, request(isK1(model) ? 2 : 1), 5), reply);
    }

    void clockWriteAndRead_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<qint64>("firstOffset");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Tuvo-K1") << "k1" << QStringList() << qint64(0) << false;
        QTest::newRow("Tuvo-K2, 2009 time base") << "k2" << QStringList() << qint64(0) << false;
        QTest::newRow("Tuvo-K1 first write 100 s off")
            << "k1" << QStringList{"--clock-off", "100"} << qint64(100) << false;
        QTest::newRow("Tuvo-K2 first write 30 s early")
            << "k2" << QStringList{"--clock-off", "-30"} << qint64(-30) << false;
        QTest::newRow("Tuvo-K2 refuses the clock") << "k2" << QStringList{"--refuse-clock"} << qint64(0) << true;
    }

    void clockWriteAndRead()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, faults);
        QFETCH(qint64, firstOffset);
        QFETCH(bool, refused);
        auto sim = launch(QStringList{QStringLiteral("--model"), model} + faults);
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);

        // Before any write the gauge keeps the computer's time in its own base.
        QByteArray reply = exchange(*line, request(3), 5);
        QCOMPARE(reply.size(), 5);
        // The 3 s of tolerance cover the time between the simulator reading its clock and the test
        // reading the computer's.
        QVERIFY(qAbs(qint64(wordAt(model, reply, 1)) - gaugeNow(model)) <= 3);

        // A time one day back cannot be confused with the current time, so a write that is
        // acknowledged but not carried out is noticed.
        const quint32 written = quint32(gaugeNow(model) - 86400);
        // The time is written twice because the offset applies to the first write only: with 100
        // the clock first reads written + 100, and after the second write it reads written.
        for (qint64 offset : {firstOffset, qint64(0)}) {
            reply = exchange(*line, request(4, word(model, written)), 5);
            QCOMPARE(reply.size(), 5);
            QCOMPARE(reply.at(0), '\x04');
            QCOMPARE(wordAt(model, reply, 1), refused ? 0u : 1u);
            reply = exchange(*line, request(3), 5);
            QCOMPARE(reply.size(), 5);
            // A refused write is answered with 0 and leaves the clock running on the computer's
            // time. That holds for both rounds.
            const qint64 expected = refused ? gaugeNow(model) : qint64(written) + offset;
            QVERIFY2(qAbs(qint64(wordAt(model, reply, 1)) - expected) <= 3,
                     qPrintable(QStringLiteral("clock %1, expected %2").arg(wordAt(model, reply, 1)).arg(expected)));
        }
    }

    void cyclogramReadBack_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("differsOnce");
        QTest::newRow("Tuvo-K1") << "k1" << false;
        QTest::newRow("Tuvo-K2") << "k2" << false;
        QTest::newRow("Tuvo-K1, first read-back differs") << "k1" << true;
        QTest::newRow("Tuvo-K2, first read-back differs") << "k2" << true;
    }

    void cyclogramReadBack()
    {
        QFETCH(QString, model);
        QFETCH(bool, differsOnce);
        QStringList arguments{QStringLiteral("--model"), model};
        if (differsOnce)
            arguments << QStringLiteral("--cyclogram-differs-once");
        auto sim = launch(arguments);
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);

        const QByteArray block = oneStepCyclogram(model);
        const quint8 writeCode = isK1(model) ? 11 : 13;
        const quint8 readCode = isK1(model) ? 10 : 12;
        QCOMPARE(exchange(*line, request(writeCode, block), 5), QByteArray(1, char(writeCode)) + word(model, 1));
        // Code 7 is the busy flag of the first model; it must be clear before the block is read
        // back.
        if (isK1(model))
            QCOMPARE(exchange(*line, request(7), 5), QByteArray::fromHex("0700000000"));

        const QByteArray first = exchange(*line, request(readCode), block.size() + 1);
        // The size is checked first, because a reply that is cut short would also differ from the
        // block and pass for the simulated fault.
        QCOMPARE(first.size(), block.size() + 1);
        QCOMPARE(first.mid(1) != block, differsOnce);
        // The second read must match in every row: the fault changes one reply and not the stored
        // cyclogram.
        const QByteArray second = exchange(*line, request(readCode), block.size() + 1);
        QCOMPARE(second.mid(1), block);
    }

    void recordedPagesCarryTheWellTest_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Tuvo-K1") << "k1";
        QTest::newRow("Tuvo-K2") << "k2";
    }

    void recordedPagesCarryTheWellTest()
    {
        QFETCH(QString, model);
        const bool k1 = isK1(model);
        auto sim = launch({QStringLiteral("--model"),
                           model,
                           QStringLiteral("--record-length"),
                           QStringLiteral("3600"),
                           QStringLiteral("--bad-crc-pages"),
                           QStringLiteral("1")});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);

        const QByteArray length = exchange(*line, request(k1 ? 5 : 9), 5);
        QCOMPARE(length.size(), 5);
        const int pages = int(wordAt(model, length, 1));
        QCOMPARE(pages, 120); // an hour at one sample a second, 30 to a page

        const int cyclogramSize = k1 ? 1024 : 128;
        const QByteArray cyclogram = exchange(*line, request(k1 ? 10 : 12), cyclogramSize + 1).mid(1);
        QCOMPARE(cyclogram.size(), cyclogramSize);
        const int calibrationSize = k1 ? 256 : 132;
        const QByteArray block = exchange(*line, request(k1 ? 13 : 15), calibrationSize + 1).mid(1);
        QCOMPARE(block.size(), calibrationSize);
        const Calibration calibration = readCalibration(block);
        // Key 0 is the temperature and key 1 the pressure. The check comes before any use, since a
        // missing polynomial would evaluate to 0.
        QCOMPARE(calibration.polynomials.keys(), (QList<int>{0, 1}));
        // The pressure polynomial takes this product divided by the pressure count, less 48000, as
        // its second variable. The factors differ between the models while the 48000 is common to
        // both.
        const double frequencyProduct = k1 ? 32768.0 * 4 * 50000000 : 8192.0 * 4 * 25000000;

        QByteArray memory;
        const int firstPage = k1 ? 4 : 0;
        const int pagesPerRead = k1 ? 4 : 1;
        // The first model returns four pages per read, with its record starting at page address 4;
        // the second returns one page from address 0. For 120 pages that makes 30 reads at
        // addresses 4 to 120, or 120 reads at 0 to 119.
        for (int address = firstPage; memory.size() < pages * 256; address += pagesPerRead) {
            const QByteArray reply = exchange(
                *line, request(k1 ? 8 : 6, word(model, quint32(address))), 1 + (k1 ? 4 : 0) + 256 * pagesPerRead);
            // Besides checking the reply, this ends the test on a failed read; otherwise the
            // memory would stop growing and the loop would not end.
            QCOMPARE(reply.size(), 1 + (k1 ? 4 : 0) + 256 * pagesPerRead);
            // For the first model four more bytes stand between the code and the pages, so the
            // data starts at 5 instead of 1.
            memory += reply.mid(k1 ? 5 : 1);
        }

        const qint64 recordStart = gaugeNow(model) - 3600;
        quint32 previousLast = 0;
        double deepest = 0;
        for (int p = 0; p < pages; ++p) {
            const QByteArray page = memory.mid(p * 256, 256);
            const auto* b = reinterpret_cast<const uchar*>(page.constData());
            const bool crcOk = crc16(page.left(254)) == qFromLittleEndian<quint16>(b + 254);
            // Pages in the option are counted from 0, so 1 spoils the second page. It must fail
            // the check and every other page must pass.
            QCOMPARE(crcOk, p != 1);
            if (!crcOk)
                continue;
            const quint32 first = qFromLittleEndian<quint32>(b);
            const quint32 last = qFromLittleEndian<quint32>(b + 248);
            const int samples = b[253];
            // The upper limit also keeps the reads below inside the page, as the 30th sample ends
            // at byte 246.
            QVERIFY(samples >= 1 && samples <= 30);
            // Times must grow from page to page. The spoiled page is left out, so the third page
            // is compared with the last time of the first.
            QVERIFY(first <= last && first > previousLast);
            if (p == 0)
                QVERIFY(qAbs(qint64(first) - recordStart) <= 5);
            previousLast = last;
            // Byte 252 of the page is the index of the cyclogram step it was recorded under. With
            // index 2 on the first model the averaging is at 16 + 8 * 2 + 5 = 37. The lower limit
            // of 1 rules out a division by zero in the samples.
            const int averaging = cyclogram.at((k1 ? 16 : 0) + 8 * b[252] + 5);
            QVERIFY(averaging >= 1);
            for (int s = 0; s < samples; ++s) {
                const double tCount = qFromLittleEndian<quint32>(b + 7 + 8 * s) / double(averaging);
                const double pCount = qFromLittleEndian<quint32>(b + 11 + 8 * s) / double(averaging);
                const double temperature = calibration.value(0, {tCount});
                const double pressure = calibration.value(1, {tCount, frequencyProduct / pCount - 48000});
                // The limits are wide on purpose: wrong offsets, byte order or averaging would
                // give values far outside them, while the exact course of the well test is left
                // open.
                QVERIFY2(temperature >= 19.9 && temperature <= 120 && pressure >= 0.1 && pressure <= 40,
                         qPrintable(QStringLiteral("page %1 sample %2: %3 C, %4 MPa")
                                        .arg(p)
                                        .arg(s)
                                        .arg(temperature)
                                        .arg(pressure)));
                if (p == 0 && s == 0) {
                    // The program starts at the surface.
                    QVERIFY(qAbs(temperature - 20.0) < 0.01);
                    QVERIFY(qAbs(pressure - 0.101325) < 0.002);
                }
                deepest = std::max(deepest, pressure);
            }
        }
        QVERIFY2(deepest > 30, "the gauge never went down the well");
    }

    void eraseEmptiesTheMemory_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("busyPolls");
        QTest::newRow("Tuvo-K1") << "k1" << 0;
        QTest::newRow("Tuvo-K2, busy twice after each sector") << "k2" << 2;
    }

    void eraseEmptiesTheMemory()
    {
        QFETCH(QString, model);
        QFETCH(int, busyPolls);
        const bool k1 = isK1(model);
        auto sim = launch({QStringLiteral("--model"),
                           model,
                           QStringLiteral("--record-length"),
                           QStringLiteral("7200"),
                           QStringLiteral("--busy"),
                           QString::number(busyPolls)});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        const quint8 erase = k1 ? 6 : 5;
        const quint8 busy = k1 ? 7 : 11;
        const int busyReply = k1 ? 5 : 3;
        const int sectors = k1 ? 1024 : 254;

        // Sectors count from 0, so the number of sectors is the first invalid index. It must be
        // refused with 0.
        QCOMPARE(wordAt(model, exchange(*line, request(erase, word(model, quint32(sectors))), 5), 1), 0u);
        for (int sector = sectors - 1; sector >= 0; --sector) {
            QCOMPARE(exchange(*line, request(erase, word(model, quint32(sector))), 5),
                     QByteArray(1, char(erase)) + word(model, 1));
            // Each erase is followed by one poll more than the busy count: with 2 the flags read
            // 1, 1, 0. The next sector is erased only after the flag has cleared.
            for (int poll = 0; poll <= busyPolls; ++poll) {
                const QByteArray flag = exchange(*line, request(busy), busyReply);
                QCOMPARE(flag.size(), busyReply);
                // The flag is the lowest bit of the first byte after the code. This works for both
                // models, because the 5-byte reply of the first one starts with its least
                // significant byte.
                QCOMPARE(flag.at(1) & 1, poll < busyPolls ? 1 : 0);
            }
        }
        QCOMPARE(wordAt(model, exchange(*line, request(k1 ? 5 : 9), 5), 1), 0u);
        // The read starts at the first page of the record, 4 or 0, where samples were stored
        // before the erase. Erased memory reads as 0xFF.
        const QByteArray page = exchange(*line, request(k1 ? 8 : 6, word(model, k1 ? 4 : 0)), k1 ? 1029 : 257);
        QCOMPARE(page.mid(k1 ? 5 : 1), QByteArray(k1 ? 1024 : 256, '\xFF'));
    }

    void recordingFollowsTheSimulatedClock()
    {
        // The built-in program lasts an hour; at 3600 simulated seconds per
        // real second it ends by itself almost at once.
        auto sim = launch({QStringLiteral("--model"),
                           QStringLiteral("k2"),
                           QStringLiteral("--recording"),
                           QStringLiteral("--time-scale"),
                           QStringLiteral("3600")});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        QElapsedTimer waited;
        waited.start();
        QByteArray status;
        for (;;) {
            status = exchange(*line, request(1), 5);
            QCOMPARE(status.size(), 5);
            // The word is big-endian, so the recording flag is in the last byte. On a timeout the
            // loop ends with the flag still set, and the comparison below fails.
            if (!(status.at(4) & 2) || waited.elapsed() > 20000)
                break;
            QTest::qWait(100);
        }
        QCOMPARE(status, QByteArray::fromHex("0100000000"));
        // An hour at one sample a second is 3600 samples, and 30 of them fill a page: 120 pages.
        QCOMPARE(wordAt(QStringLiteral("k2"), exchange(*line, request(9), 5), 1), 120u);

        // Started again it appends; stopped, it writes its unfinished page.
        QCOMPARE(exchange(*line, request(8, word(QStringLiteral("k2"), 1)), 5), QByteArray::fromHex("0800000001"));
        QCOMPARE(exchange(*line, request(1), 5), QByteArray::fromHex("0100000002"));
        QCOMPARE(exchange(*line, request(8, word(QStringLiteral("k2"), 0)), 5), QByteArray::fromHex("0800000001"));
        QCOMPARE(exchange(*line, request(1), 5), QByteArray::fromHex("0100000000"));
        // The exact number depends on how much simulated time passed before the stop, but the
        // unfinished page alone makes it more than 120.
        QVERIFY(wordAt(QStringLiteral("k2"), exchange(*line, request(9), 5), 1) > 120u);
    }

    void lineFaults_data()
    {
        QTest::addColumn<QStringList>("faults");
        // Per status request: a = answered, w = answered under another code,
        // - = no answer.
        QTest::addColumn<QString>("fates");
        QTest::newRow("silent after 2") << QStringList{"--silent-after", "2"} << "aa--";
        QTest::newRow("drop every 2nd reply") << QStringList{"--drop-every", "2"} << "a-a-a";
        QTest::newRow("wrong code every 3rd") << QStringList{"--wrong-code-every", "3"} << "aawaaw";
    }

    void lineFaults()
    {
        QFETCH(QStringList, faults);
        QFETCH(QString, fates);
        auto sim = launch(QStringList{QStringLiteral("--model"), QStringLiteral("k1")} + faults);
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        for (int i = 0; i < fates.size(); ++i) {
            // A missing reply is recognized by waiting the full 450 ms, so each dash in the fates
            // costs that time. The limit must stay longer than an ordinary reply takes.
            const QByteArray reply = exchange(*line, request(2), 5, 450);
            const char fate = fates.at(i).toLatin1();
            QVERIFY2(reply.size() == (fate == '-' ? 0 : 5), qPrintable(QStringLiteral("request %1").arg(i + 1)));
            // A reply with the wrong code still has its full length; only the first byte gives it
            // away. The check is skipped for a missing reply, which has no first byte.
            if (fate != '-')
                QCOMPARE(reply.at(0) == '\x02', fate == 'a');
        }
    }

    void chunkedReplyArrivesWhole()
    {
        auto sim = launch({QStringLiteral("--model"),
                           QStringLiteral("k1"),
                           QStringLiteral("--chunk-size"),
                           QStringLiteral("100"),
                           QStringLiteral("--record-length"),
                           QStringLiteral("600")});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        // Sent without exchange, because the number of separate reads is needed as well.
        line->write(request(8, word(QStringLiteral("k1"), 4)));
        int reads = 0;
        const QByteArray reply = collect(*line, 1029, 3000, &reads);
        QCOMPARE(reply.size(), 1029);
        // The 1029 bytes leave in 11 pieces of at most 100. Several may be waiting when the port
        // is read, so the test asks only for more than one read.
        QVERIFY2(reads > 1, "the reply came in one piece");
        const QByteArray page = reply.mid(5, 256);
        // The recorded page must pass its checksum, which shows that the pieces were joined in
        // order and without loss. This is why the launch asks for a record: an erased page would
        // not pass.
        QCOMPARE(crc16(page.left(254)),
                 qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(page.constData()) + 254));
    }

    void reopenedPortStartsClean()
    {
        // The program opens the port for every operation and closes it at
        // the end; a reply it never waited for must not greet the next open.
        auto sim = launch(
            {QStringLiteral("--model"), QStringLiteral("k2"), QStringLiteral("--reply-delay"), QStringLiteral("200")});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        line->write(request(2));
        QVERIFY(line->waitForBytesWritten(1000));
        line->close();
        // The reply is due 200 ms after the request, so with this wait it falls into the time when
        // the port is closed.
        QTest::qWait(400);

        line = openLine(*sim);
        QVERIFY(line);
        // The silence is observed for 300 ms, longer than the reply delay, so a reply that was
        // merely late would still be caught.
        QCOMPARE(collect(*line, 1, 300), QByteArray());
        QCOMPARE(exchange(*line, request(1), 5), QByteArray::fromHex("0100000000"));
    }

    void unplugAfterRemovesThePort()
    {
        auto sim = launch(
            {QStringLiteral("--model"), QStringLiteral("k2"), QStringLiteral("--unplug-after"), QStringLiteral("2")});
        QVERIFY(sim);
        auto line = openLine(*sim);
        QVERIFY(line);
        QCOMPARE(exchange(*line, request(1), 5).size(), 5);
        // The last answer reaches a program that is slow to read it: the
        // cable comes out after the answer, not while it is on the line.
        line->write(request(1));
        QVERIFY(line->waitForBytesWritten(1000));
        // A plain sleep runs no event loop, so the port object does not fetch the answer in the
        // meantime and the bytes stay in the line. With QTest::qWait they could be read early and
        // the slow reader would not be tested.
        QThread::msleep(400);
        QCOMPARE(collect(*line, 5, 3000).size(), 5);
        QVERIFY(sim->process.waitForFinished(5000));
        // Pulling the cable is a regular end for the simulator, not an error.
        QCOMPARE(sim->process.exitCode(), 0);
        QVERIFY(!QFileInfo(sim->link).isSymLink());
        QVERIFY(!QFileInfo::exists(sim->link + QStringLiteral(".usb")));
    }

    void memoryFromDataFile_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Tuvo-K2 data file") << 2 << false << true;
        QTest::newRow("cut inside the zlib stream") << 2 << true << false;
        QTest::newRow("a Tuvo-K1 file") << 3 << false << false;
    }

    void memoryFromDataFile()
    {
        QFETCH(int, fileType);
        QFETCH(bool, truncated);
        QFETCH(bool, accepted);
        const QString model = QStringLiteral("k2");
        const QByteArray cyclogram = oneStepCyclogram(model);
        QByteArray calibration(132, '\0');
        // Byte 0 is the version and byte 9 the number of polynomials, so this is a valid
        // calibration without any polynomials.
        calibration[0] = 1;
        calibration[9] = 0;
        // Two recorded pages, the second only partly filled, and one erased page. Their times
        // follow each other: 30 samples at 10 s steps from 500000000 lead to 500000300.
        const QByteArray pages = handMadePage(500000000, 30) + handMadePage(500000300, 12) + QByteArray(256, '\xFF');
        // The two blocks of zeros bring the parts to fixed places: 128 + 128 + 132 + 124 = 512,
        // where the pages begin.
        const QByteArray payload = cyclogram + QByteArray(128, '\0') + calibration + QByteArray(124, '\0') + pages;
        QByteArray stream = compressed(payload);
        if (truncated)
            stream.chop(stream.size() / 2);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("gauge.kdt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dataFile(fileType, payload, stream));
        // Closing writes out the buffered bytes; the simulator, a separate process, could
        // otherwise read an incomplete file.
        file.close();

        auto sim = launch({QStringLiteral("--model"), model, QStringLiteral("--from-file"), file.fileName()});
        // A refused file makes the simulator exit before it creates its link, and launch then
        // returns null.
        QCOMPARE(bool(sim), accepted);
        if (!accepted)
            return;
        auto line = openLine(*sim);
        QVERIFY(line);
        // The erased page after the two recorded ones is not part of the record.
        QCOMPARE(wordAt(model, exchange(*line, request(9), 5), 1), 2u);
        // Page addresses count from 0, so address 1 is the second page, at byte 256 of the pages.
        QCOMPARE(exchange(*line, request(6, word(model, 1)), 257).mid(1), pages.mid(256, 256));
        QCOMPARE(exchange(*line, request(12), 129).mid(1), cyclogram);
        QCOMPARE(exchange(*line, request(15), 133).mid(1), calibration);
    }
};

// The test runs on a QCoreApplication and needs no display. The moc output included below defines
// the meta-object of the class above, which is how QtTest finds the private slots.
QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
