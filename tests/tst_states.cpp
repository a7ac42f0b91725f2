/*
 * Runs the status, erase and clock-write states on both gauge models' protocol tables and checks
 * what they ask, store and report. Sequence joins the parts: it builds a state over a
 * RecordingHost and a RecordingLink, start() lets it send its first request, and answer() hands it
 * a framed reply, which may bring out the next request. Once the state is inactive, finished() is
 * called. Everything happens inside these calls, with no event loop, so a test can read
 * link.requests, host.gauge and host.told right after each one. Values put in host.gauge before
 * start() show what a state changes.
 */
#include "framework/EraseState.h"
#include "framework/GaugeFacts.h"
#include "framework/IGaugeLink.h"
#include "framework/IStateHost.h"
#include "framework/ProtocolTable.h"
#include "framework/RtcWriteState.h"
#include "framework/StatusState.h"
#include "model/WorkState.h"
#include "tuvok1/TuvoK1Protocol.h"
#include "tuvok2/TuvoK2Protocol.h"

#include <QDateTime>
#include <QtEndian>
#include <QtTest>

#include <memory>

// The command sequences driven alone: a line that answers what the test
// says and a host that only remembers what it was told, no device, port or
// simulator between them.

namespace {

const ProtocolTable& model(const QString& name)
{
    return name == QLatin1String("K1") ? TuvoK1Protocol::table() : TuvoK2Protocol::table();
}

// One request as it left: its command and the word sent with it, in the
// host's byte order.
struct Request
{
    GaugeCommand command;
    quint32 word;
};

class RecordingLink : public IGaugeLink
{
public:
    explicit RecordingLink(const ProtocolTable& table)
        : m_table(table)
    {
    }

    void send(quint8 code, int) override
    {
        // The request is kept even if the link is closed, so a state that sends then is caught. On
        // a big-endian model the word arrives swapped for the wire: sector 5 comes as 0x05000000
        // and is stored as 5. m_word is not reset, so a request without a word of its own carries
        // the one before; the tests read it just for EraseSector and ClockWrite.
        requests.append({m_table.command(code), m_table.bigEndian ? qbswap(m_word) : m_word});
    }
    void setTxWord(quint32 value) override { m_word = value; }
    void setTxPayload(const QByteArray& bytes) override { payloads.append(bytes); }
    void close() override { open = false; }
    bool isOpen() const override { return open; }

    QList<GaugeCommand> commands() const
    {
        QList<GaugeCommand> sent;
        for (const Request& request : requests)
            sent.append(request.command);
        return sent;
    }

    QList<Request> requests;
    QList<QByteArray> payloads;
    bool open = true;

private:
    const ProtocolTable& m_table;
    quint32 m_word = 0;
};

// Writes each callback except progress() and the plain getters into told by name, in call order.
// Comparing the whole list therefore also fails on a call the state should not make, such as
// isNeeded() or a background write.
class RecordingHost : public IStateHost
{
public:
    explicit RecordingHost(const ProtocolTable& table)
        : m_table(table)
    {
    }

    const ProtocolTable& table() const override { return m_table; }
    GaugeFacts& facts() override { return gauge; }
    bool isNeeded(const QByteArray&) override
    {
        told << QStringLiteral("isNeeded");
        return true;
    }
    void parsingCalibration(const QByteArray&) override { told << QStringLiteral("parsingCalibration"); }
    void progress(int percent) override { percents << percent; }
    void progressClosed() override { told << QStringLiteral("progressClosed"); }
    void updated() override { told << QStringLiteral("updated"); }
    void searched(bool found) override { told << (found ? QStringLiteral("found") : QStringLiteral("notFound")); }
    QString dataFilePath(const QString&, const QString&, const QDateTime&) const override
    {
        told << QStringLiteral("dataFilePath");
        return QString();
    }
    QString dataFileNamePrefix(const QString&) const override
    {
        told << QStringLiteral("dataFileNamePrefix");
        return QString();
    }
    std::optional<qint64> fixedStopTime() const override
    {
        told << QStringLiteral("fixedStopTime");
        return std::nullopt;
    }
    void writeBinInBackground(const QString&, bool, IToolState*, const DataFileWriter::FollowUp&) override
    {
        told << QStringLiteral("writeBinInBackground");
    }
    void keepPagesInBackground(const QString&, bool, const DataFileWriter::FollowUp&) override
    {
        told << QStringLiteral("keepPagesInBackground");
    }

    GaugeFacts gauge;
    mutable QStringList told;
    // Kept apart from told, whose exact comparison would otherwise depend on how often progress is
    // reported.
    QList<int> percents;

private:
    const ProtocolTable& m_table;
};

// A word in the model's byte order.
QByteArray word(const ProtocolTable& table, quint32 value)
{
    // 0x01020304 becomes 01 02 03 04 on a big-endian model and 04 03 02 01 on the other.
    uchar bytes[4];
    if (table.bigEndian)
        qToBigEndian(value, bytes);
    else
        qToLittleEndian(value, bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), 4);
}

// The busy flag comes as one byte on either model.
QByteArray busyFlag(bool busy)
{
    return QByteArray(1, busy ? '\1' : '\0');
}

using Maker = std::unique_ptr<IToolState> (*)(IStateHost&, IGaugeLink&);

// The sequence of one state as its device runs it: started, handed each
// reply, and finished once it is no longer active.
class Sequence
{
public:
    Sequence(const ProtocolTable& table, Maker make)
        : host(table)
        , link(table)
        , state(make(host, link))
    {
    }

    void start()
    {
        state->start();
        // A state may be over without any reply, as the clock write is on a closed port.
        endIfDone();
    }
    // A reply as the gauge frames it: the command's code, then the payload.
    // False for one the state does not take: the link would re-send.
    bool answer(GaugeCommand command, const QByteArray& payload)
    {
        // One code byte goes in front: a word makes a reply of five bytes, the busy flag one of
        // two. A refused reply returns before endIfDone(), so it cannot end the sequence.
        if (!state->rxProcess(char(host.table().code(command)) + payload))
            return false;
        endIfDone();
        return true;
    }
    bool answer(GaugeCommand command, quint32 value) { return answer(command, word(host.table(), value)); }

    // The state is made with references to host and link, so they are declared before it: they are
    // built first and destroyed last.
    RecordingHost host;
    RecordingLink link;
    std::unique_ptr<IToolState> state;
    bool ended = false;

private:
    void endIfDone()
    {
        // ended lets finished() run once, however many answers follow.
        if (ended || state->isActive())
            return;
        ended = true;
        state->finished();
    }
};

template <class State> std::unique_ptr<IToolState> make(IStateHost& host, IGaugeLink& link)
{
    return std::make_unique<State>(host, link);
}

Maker maker(const QString& state)
{
    if (state == QLatin1String("status"))
        return make<StatusState>;
    if (state == QLatin1String("erase"))
        return make<EraseState>;
    if (state == QLatin1String("clock write"))
        return make<RtcWriteState>;
    return nullptr;
}

// What a sequence that knows nothing of the memory must leave as it was.
constexpr quint32 SeededLength = 500;

} // namespace

// Lets a test column hold a GaugeCommand. The macro specialises a template in the global
// namespace, so it cannot move into the anonymous one above.
Q_DECLARE_METATYPE(GaugeCommand)

class TestStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every request leaves a diagnostic line; a whole erase is thousands.
        QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    }

    void statusTakesTheFlagAndTheClock_data()
    {
        QTest::addColumn<QString>("modelName");
        QTest::addColumn<quint32>("status");
        QTest::addColumn<quint32>("clock");
        QTest::addColumn<int>("workState");

        // Bytes that differ, so that a word read in the wrong order shows.
        QTest::newRow("K1 recording") << "K1" << 0x2u << 0x6553F100u << int(WorkState::Recording);
        QTest::newRow("K1 ready") << "K1" << 0x0u << 0x01020304u << int(WorkState::Ready);
        // Recording is bit 0x2 and no other: ~0x2 sets the remaining 31 bits and still means
        // ready. 0x02000000 in the next row is 0x2 with its bytes reversed, which a word read in
        // the wrong order would turn into recording.
        QTest::newRow("K1 every other bit") << "K1" << ~0x2u << 0x6553F100u << int(WorkState::Ready);
        QTest::newRow("K1 flag in the wrong byte") << "K1" << 0x02000000u << 0x01020304u << int(WorkState::Ready);
        QTest::newRow("K2 recording") << "K2" << 0x2u << 0x1E0A7B2Cu << int(WorkState::Recording);
        QTest::newRow("K2 ready") << "K2" << 0x0u << 0x01020304u << int(WorkState::Ready);
        QTest::newRow("K2 flag in the wrong byte") << "K2" << 0x02000000u << 0x01020304u << int(WorkState::Ready);
    }

    void statusTakesTheFlagAndTheClock()
    {
        QFETCH(QString, modelName);
        QFETCH(quint32, status);
        QFETCH(quint32, clock);
        QFETCH(int, workState);

        Sequence run(model(modelName), make<StatusState>);
        run.host.gauge.dataLength = SeededLength;
        // Starts from the opposite state, so a status reply that is ignored cannot pass.
        run.host.gauge.workState = workState == WorkState::Ready ? WorkState::Recording : WorkState::Ready;
        run.start();
        QVERIFY(run.answer(GaugeCommand::Status, status));
        QCOMPARE(run.host.gauge.workState, workState);
        QVERIFY(!run.ended);
        QVERIFY(run.answer(GaugeCommand::ClockRead, clock));

        QCOMPARE(run.link.commands(), QList<GaugeCommand>({GaugeCommand::Status, GaugeCommand::ClockRead}));
        // The gauge's count is relative to the model's clockBase(); it is widened first so that
        // the sum is made in 64 bits.
        QCOMPARE(run.host.gauge.rtcTime, qint64(clock) + model(modelName).clockBase());
        QCOMPARE(run.host.gauge.dataLength, SeededLength);
        QVERIFY(run.ended);
        QVERIFY(!run.link.open);
        QCOMPARE(run.host.told, QStringList({"updated"}));
        QVERIFY(run.host.percents.isEmpty());
    }

    void clockWriteReadsBackOrIsRefused_data()
    {
        QTest::addColumn<QString>("modelName");
        QTest::addColumn<quint32>("result");
        QTest::addColumn<bool>("refused");

        // The first model reports no result: its 0 is no refusal.
        QTest::newRow("K1 result 0") << "K1" << 0u << false;
        QTest::newRow("K1 result 1") << "K1" << 1u << false;
        // On the second model 0 means refused and 1 accepted, while the first goes on to read the
        // clock after either.
        QTest::newRow("K2 refuses") << "K2" << 0u << true;
        QTest::newRow("K2 accepts") << "K2" << 1u << false;
    }

    void clockWriteReadsBackOrIsRefused()
    {
        QFETCH(QString, modelName);
        QFETCH(quint32, result);
        QFETCH(bool, refused);
        const ProtocolTable& table = model(modelName);
        // A fixed value, so rtcTime must come from the gauge's reply and not from the time just
        // sent.
        const quint32 readBack = 0x0A0B0C0Du;

        Sequence run(table, make<RtcWriteState>);
        // Not 0, so that the 0 a refusal leaves is seen to be written.
        run.host.gauge.rtcTime = 1;
        // The second may turn while start() runs, so the time sent is checked against a range.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        run.start();
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(run.link.commands(), QList<GaugeCommand>({GaugeCommand::ClockWrite}));
        // The computer's time on the gauge's scale.
        const qint64 written = qint64(run.link.requests.first().word) + table.clockBase();
        QVERIFY2(written >= before && written <= after, qPrintable(QString::number(written - before)));

        QVERIFY(run.answer(GaugeCommand::ClockWrite, result));
        if (refused) {
            QCOMPARE(run.link.commands(), QList<GaugeCommand>({GaugeCommand::ClockWrite}));
            QCOMPARE(run.host.gauge.rtcTime, qint64(0));
        } else {
            QVERIFY(!run.ended);
            QCOMPARE(run.link.commands(), QList<GaugeCommand>({GaugeCommand::ClockWrite, GaugeCommand::ClockRead}));
            QVERIFY(run.answer(GaugeCommand::ClockRead, readBack));
            QCOMPARE(run.host.gauge.rtcTime, qint64(readBack) + table.clockBase());
        }
        QVERIFY(run.ended);
        QVERIFY(!run.link.open);
        QCOMPARE(run.host.told, QStringList({"updated"}));
    }

    void clockWriteNeedsAnOpenPort()
    {
        Sequence run(model("K2"), make<RtcWriteState>);
        run.link.open = false;
        run.host.gauge.rtcTime = 7;
        run.start();
        QVERIFY(run.link.requests.isEmpty());
        QVERIFY(run.ended);
        // A port that was closed from the start leaves the known time alone, whereas a refusal by
        // the gauge sets it to 0.
        QCOMPARE(run.host.gauge.rtcTime, qint64(7));
        QCOMPARE(run.host.told, QStringList({"updated"}));
    }

    void eraseGoesDownEverySector_data()
    {
        QTest::addColumn<QString>("modelName");
        QTest::addColumn<int>("busyPolls");

        QTest::newRow("K1 idle at once") << "K1" << 0;
        QTest::newRow("K1 busy thrice") << "K1" << 3;
        QTest::newRow("K2 idle at once") << "K2" << 0;
        QTest::newRow("K2 busy once") << "K2" << 1;
    }

    // Plays the gauge for a whole erase by looking at the last request: an EraseSector is noted
    // and acknowledged, a Busy is answered from the number of polls made for that sector. With
    // busyPolls at 3 a sector takes one erase, three busy answers and one idle one, five requests,
    // which is the busyPolls + 2 in the counts below.
    void eraseGoesDownEverySector()
    {
        QFETCH(QString, modelName);
        QFETCH(int, busyPolls);
        const ProtocolTable& table = model(modelName);

        Sequence run(table, make<EraseState>);
        run.host.gauge.dataLength = SeededLength;
        run.start();
        QList<quint32> erased;
        // Ten times the requests expected: a state that never ends leaves the loop and fails on
        // run.ended.
        for (int answered = 0; !run.ended && answered < 10 * table.sectors * (busyPolls + 2); ++answered) {
            // A copy, because answer() may append to requests and move its elements.
            const Request last = run.link.requests.last();
            if (last.command == GaugeCommand::EraseSector) {
                erased.append(last.word);
                QVERIFY(run.answer(GaugeCommand::EraseSector, 0));
                continue;
            }
            QCOMPARE(last.command, GaugeCommand::Busy);
            // Counts the Busy requests at the end of the list, back to the erase that began them.
            // For busyPolls 3 the polls 1 to 3 are answered busy and the fourth idle.
            int polled = 0;
            while (run.link.requests.at(run.link.requests.size() - 1 - polled).command == GaugeCommand::Busy)
                ++polled;
            const bool lastSector = erased.size() == table.sectors;
            if (lastSector && polled > busyPolls) {
                // The memory is empty only once the last sector is.
                QCOMPARE(run.host.gauge.dataLength, SeededLength);
                QVERIFY(run.host.told.isEmpty());
            }
            QVERIFY(run.answer(GaugeCommand::Busy, busyFlag(polled <= busyPolls)));
        }
        QVERIFY(run.ended);

        QList<quint32> everySector;
        for (int sector = table.sectors - 1; sector >= 0; --sector)
            everySector.append(quint32(sector));
        QCOMPARE(erased, everySector);
        QCOMPARE(run.link.requests.size(), table.sectors * (busyPolls + 2));
        QCOMPARE(run.host.gauge.dataLength, quint32(0));
        QVERIFY(!run.link.open);
        QCOMPARE(run.host.told, QStringList({"progressClosed", "updated"}));
        QVERIFY(!run.host.percents.isEmpty());
        QCOMPARE(run.host.percents.first(), 0);
        // Strictly rising: a percentage is not reported twice, even when several polls or sectors
        // fall on the same one. The last need not be 100.
        for (int i = 1; i < run.host.percents.size(); ++i)
            QVERIFY2(run.host.percents.at(i) > run.host.percents.at(i - 1), qPrintable(QString::number(i)));
        QVERIFY(run.host.percents.last() <= 100);
    }

    void strayRepliesChangeNothing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("modelName");
        QTest::addColumn<GaugeCommand>("stray");

        QTest::newRow("status, a length") << "status"
                                          << "K1" << GaugeCommand::DataLength;
        QTest::newRow("status, a memory block") << "status"
                                                << "K2" << GaugeCommand::MemoryRead;
        QTest::newRow("erase, a status") << "erase"
                                         << "K1" << GaugeCommand::Status;
        QTest::newRow("erase, a clock") << "erase"
                                        << "K2" << GaugeCommand::ClockRead;
        QTest::newRow("clock write, a status") << "clock write"
                                               << "K2" << GaugeCommand::Status;
        QTest::newRow("clock write, a sector") << "clock write"
                                               << "K1" << GaugeCommand::EraseSector;
    }

    void strayRepliesChangeNothing()
    {
        QFETCH(QString, state);
        QFETCH(QString, modelName);
        QFETCH(GaugeCommand, stray);

        // Sequence calls the maker it is given, so a row with an unknown state name has to stop
        // here.
        QVERIFY(maker(state));
        Sequence run(model(modelName), maker(state));
        run.host.gauge.dataLength = SeededLength;
        run.host.gauge.workState = WorkState::Recording;
        run.host.gauge.rtcTime = 7;
        run.start();
        // Taken after start(), so the first request is in it and a re-send or a next step would
        // show.
        const QList<GaugeCommand> asked = run.link.commands();

        // All bits set: a reply taken for a status, busy flag or clock would show.
        QVERIFY(!run.answer(stray, ~0u));
        QCOMPARE(run.link.commands(), asked);
        QVERIFY(run.link.open);
        QVERIFY(!run.ended);
        QCOMPARE(run.host.gauge.dataLength, SeededLength);
        QCOMPARE(run.host.gauge.workState, int(WorkState::Recording));
        QCOMPARE(run.host.gauge.rtcTime, qint64(7));
        QVERIFY(run.host.told.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStates)
#include "tst_states.moc"
