#include "framework/ProtocolTable.h"
#include "framework/ReplyWait.h"
#include "framework/SerialLink.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

// The serial link over a real pseudo-terminal whose other end the test
// plays as the gauge, byte by byte: framing, the reply time-out, re-sends
// and a line whose other end goes away.
class TestSerialLink : public QObject
{
    Q_OBJECT

private:
    // A request of one byte answered by five, and a request of five bytes.
    static constexpr quint8 Length = 9;
    static constexpr quint8 Read = 6;
    // The table's time-outs are 500 ms for Length and Read, 8000 ms for a
    // clock write; the link runs them at this share, long enough that a
    // loaded machine does not turn the test's own pauses into re-sends.
    static constexpr double TimeoutScale = 1.0;

    ProtocolTable m_table;
    int m_gauge = -1;
    QString m_port;
    std::unique_ptr<SerialLink> m_link;

    // Everything the link has written since the last call.
    QByteArray heard()
    {
        QByteArray bytes;
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(m_gauge, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(n));
        return bytes;
    }

    // The next count bytes the link writes, or fewer when it writes no
    // more within a few seconds.
    QByteArray awaitHeard(int count)
    {
        QByteArray bytes = heard();
        QElapsedTimer waited;
        waited.start();
        while (bytes.size() < count && waited.elapsed() < 5000) {
            QTest::qWait(5);
            bytes += heard();
        }
        return bytes;
    }

    bool say(const QByteArray& bytes)
    {
        return ::write(m_gauge, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    static QByteArray lengthReply() { return QByteArray::fromHex("0901020304"); }

private slots:
    void initTestCase()
    {
        m_table.deviceClass = "TuvoK2";
        m_table.txBufferSize = 512;
        m_table.commands = {{GaugeCommand::DataLength, Length, 1, 5},
                            {GaugeCommand::MemoryRead, Read, 5, 257},
                            {GaugeCommand::ClockWrite, 4, 5, 5}};
    }

    void init()
    {
        m_gauge = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(m_gauge >= 0);
        QVERIFY(::grantpt(m_gauge) == 0 && ::unlockpt(m_gauge) == 0);
        termios raw{};
        QVERIFY(::tcgetattr(m_gauge, &raw) == 0);
        ::cfmakeraw(&raw);
        QVERIFY(::tcsetattr(m_gauge, TCSANOW, &raw) == 0);
        m_port = QString::fromLocal8Bit(::ptsname(m_gauge));
        m_link = std::make_unique<SerialLink>(m_table);
        m_link->setTimeoutScale(TimeoutScale);
        QVERIFY2(m_link->open(m_port), qPrintable(m_link->errorString()));
    }

    void cleanup()
    {
        m_link.reset();
        if (m_gauge >= 0)
            ::close(m_gauge);
        m_gauge = -1;
    }

    void aReplyIsTakenOnceWhole_data()
    {
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("at once") << QList<int>{5} << 0;
        QTest::newRow("in two pieces") << QList<int>{2, 3} << 10;
        // 5 × 120 ms: longer in all than the 500 ms a reply may be silent,
        // which counts from the last byte.
        QTest::newRow("a byte at a time, slower than the time-out") << QList<int>{1, 1, 1, 1, 1} << 120;
        QTest::newRow("with bytes beyond its end") << QList<int>{7} << 0;
    }

    void aReplyIsTakenOnceWhole()
    {
        QFETCH(QList<int>, pieces);
        QFETCH(int, gapMs);
        QSignalSpy replies(m_link.get(), &SerialLink::replyReceived);
        m_link->send(Length, m_table.timeoutMs);
        QCOMPARE(awaitHeard(1), QByteArray(1, char(Length)));
        const QByteArray reply = lengthReply() + QByteArray::fromHex("AABB");
        int at = 0;
        for (int piece : pieces) {
            QTest::qWait(gapMs);
            QVERIFY(replies.isEmpty());
            QVERIFY(say(reply.mid(at, piece)));
            at += piece;
        }
        QTRY_COMPARE(replies.size(), 1);
        QCOMPARE(replies.first().first().toByteArray(), reply.left(at));
        QCOMPARE(m_link->resends(), 0);
        QCOMPARE(heard(), QByteArray());
    }

    void aSilentGaugeIsAskedFiveTimesThenGivenUp()
    {
        QSignalSpy replies(m_link.get(), &SerialLink::replyReceived);
        QSignalSpy noAnswer(m_link.get(), &SerialLink::noAnswer);
        m_link->setTxWord(0x01020304);
        m_link->send(Read, m_table.timeoutMs);
        QVERIFY(noAnswer.wait(5000));
        const QByteArray request = QByteArray::fromHex("0604030201");
        QCOMPARE(heard(), request.repeated(SerialLink::MaxTransmissions));
        QCOMPARE(m_link->requests(), 1);
        QCOMPARE(m_link->resends(), SerialLink::MaxTransmissions - 1);
        // Nothing more is sent once given up.
        QTest::qWait(3 * int(m_table.timeoutMs * TimeoutScale));
        QCOMPARE(heard(), QByteArray());
        QCOMPARE(noAnswer.size(), 1);
        QVERIFY(replies.isEmpty());
    }

    void aHalfReplyBeforeAResendIsThrownAway()
    {
        QSignalSpy replies(m_link.get(), &SerialLink::replyReceived);
        m_link->send(Length, m_table.timeoutMs);
        QCOMPARE(awaitHeard(1), QByteArray(1, char(Length)));
        QVERIFY(say(QByteArray::fromHex("0977")));
        QCOMPARE(awaitHeard(1), QByteArray(1, char(Length)));
        QCOMPARE(m_link->resends(), 1);
        QVERIFY(say(lengthReply()));
        QTRY_COMPARE(replies.size(), 1);
        QCOMPARE(replies.first().first().toByteArray(), lengthReply());
    }

    void anIgnoredReplyCountsAsNone()
    {
        QSignalSpy replies(m_link.get(), &SerialLink::replyReceived);
        connect(m_link.get(), &SerialLink::replyReceived, this, [this](const QByteArray& reply) {
            if (reply.at(0) != char(Length))
                m_link->ignoreReply(reply);
        });
        m_link->send(Length, m_table.timeoutMs);
        QCOMPARE(awaitHeard(1), QByteArray(1, char(Length)));
        QVERIFY(say(QByteArray::fromHex("8901020304")));
        QCOMPARE(awaitHeard(1), QByteArray(1, char(Length)));
        QVERIFY(say(lengthReply()));
        QTRY_COMPARE(replies.size(), 2);
        QCOMPARE(replies.last().first().toByteArray(), lengthReply());
        QCOMPARE(m_link->resends(), 1);
    }

    // After a re-send a reply of another command is thrown away and the
    // request is still waited for and sent again: the line does not go
    // quiet as after a reply that was taken.
    void anIgnoredReplyAfterAReSendKeepsTheRequestOpen()
    {
        QSignalSpy replies(m_link.get(), &SerialLink::replyReceived);
        connect(m_link.get(), &SerialLink::replyReceived, this, [this](const QByteArray& reply) {
            if (reply.at(0) != char(Length))
                m_link->ignoreReply(reply);
        });
        m_link->send(Length, m_table.timeoutMs);
        QCOMPARE(awaitHeard(2), QByteArray(2, char(Length)));
        QVERIFY(say(QByteArray::fromHex("8901020304")));
        QCOMPARE(awaitHeard(1), QByteArray(1, char(Length)));
        QVERIFY(say(lengthReply()));
        QTRY_COMPARE(replies.size(), 2);
        QCOMPARE(replies.last().first().toByteArray(), lengthReply());
    }

    void requestsSentFromTheReplyKeepItWhole()
    {
        // As a memory read does: every reply sends the next request before
        // it is read. The link soon waits only a tenth of the time-out for
        // a reply; at four times the time-out that is still 200 ms, more
        // than this test's own turnaround on a loaded machine.
        m_link->setTimeoutScale(4.0);
        constexpr int Requests = 200;
        QList<QByteArray> seen;
        connect(m_link.get(), &SerialLink::replyReceived, this, [&](const QByteArray& reply) {
            if (seen.size() + 1 < Requests) {
                m_link->setTxWord(quint32(seen.size() + 1));
                m_link->send(Read, m_table.timeoutMs);
            }
            seen << QByteArray(reply.constData(), reply.size());
        });
        m_link->setTxWord(0);
        m_link->send(Read, m_table.timeoutMs);
        for (int i = 0; i < Requests; ++i) {
            const QByteArray request = awaitHeard(5);
            QCOMPARE(request.size(), 5);
            QCOMPARE(quint8(request.at(1)), quint8(i));
            QVERIFY(say(request.left(2) + QByteArray(255, char(i))));
        }
        QTRY_COMPARE(seen.size(), Requests);
        for (int i = 0; i < Requests; ++i)
            QCOMPARE(seen.at(i), QByteArray(1, char(Read)) + char(i) + QByteArray(255, char(i)));
        QCOMPARE(m_link->requests(), Requests);
        QCOMPARE(m_link->resends(), 0);
    }

    // A reply that comes late, after the request was sent again, is taken;
    // the reply to the second sending, coming right after it, is not taken
    // for the next request's: the next request goes out once the line is quiet.
    void aLateReplysDuplicateIsNotTakenForTheNext()
    {
        const QByteArray pageZero = QByteArray(1, char(Read)) + QByteArray(256, '\0');
        QList<QByteArray> seen;
        connect(m_link.get(), &SerialLink::replyReceived, this, [&](const QByteArray& reply) {
            seen << QByteArray(reply.constData(), reply.size());
            if (seen.size() == 1) {
                m_link->setTxWord(1);
                m_link->send(Read, m_table.timeoutMs);
                // The gauge answers the second sending now.
                QVERIFY(say(pageZero));
            }
        });
        m_link->setTxWord(0);
        m_link->send(Read, m_table.timeoutMs);
        const QByteArray first = QByteArray::fromHex("0600000000");
        QCOMPARE(awaitHeard(10), first + first);
        QVERIFY(say(pageZero));
        QCOMPARE(awaitHeard(5), QByteArray::fromHex("0601000000"));
        const QByteArray pageOne = QByteArray(1, char(Read)) + QByteArray(256, '\1');
        QVERIFY(say(pageOne));
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen.at(1), pageOne);
        QCOMPARE(m_link->resends(), 1);
    }

    // How long the link waits before it sends again, from the reply times
    // it has seen: (time-out, whether a reply was lost before, reply times
    // seen, the waits of the sendings until it gives up, each from the last).
    void theWaitFollowsTheLinksReplyTimes_data()
    {
        QTest::addColumn<int>("fullMs");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QList<int>>("replyTimes");
        QTest::addColumn<QList<int>>("waits");
        const QList<int> fiveFull{500, 500, 500, 500, 500};
        QTest::newRow("nothing known: the full time-out, five times") << 500 << false << QList<int>{} << fiveFull;
        QTest::newRow("a quick link that loses nothing: the full time-out")
            << 500 << false << QList<int>{2, 3, 2, 2} << fiveFull;
        QTest::newRow("a quick link losing replies: from a tenth, doubling, as long in all")
            << 500 << true << QList<int>{2, 3, 2, 2} << QList<int>{50, 100, 200, 400, 500, 500, 500, 500};
        QTest::newRow("a slow link losing replies: twice its reply time and more")
            << 500 << true << QList<int>{100, 100, 100, 100} << QList<int>{285, 500, 500, 500, 500, 500};
        QTest::newRow("a link slower than half the time-out: the full time-out")
            << 500 << true << QList<int>{300, 300} << fiveFull;
        QTest::newRow("a quick link losing replies, shortened time-outs")
            << 100 << true << QList<int>{1, 1, 1} << QList<int>{10, 20, 40, 80, 100, 100, 100, 100};
        QList<int> calm;
        for (int i = 0; i < ReplyWait::CalmRequests; ++i)
            calm << 2;
        QTest::newRow("calm again after a loss: the full time-out") << 500 << true << calm << fiveFull;
    }

    void theWaitFollowsTheLinksReplyTimes()
    {
        QFETCH(int, fullMs);
        QFETCH(bool, lost);
        QFETCH(QList<int>, replyTimes);
        QFETCH(QList<int>, waits);
        ReplyWait wait;
        qint64 now = 0;
        if (lost) {
            // Another command's reply went missing once.
            wait.begin(Length, fullMs, now);
            now += fullMs;
            QVERIFY(wait.resend(now));
            wait.answered(++now);
        }
        for (int replyMs : replyTimes) {
            wait.begin(Read, fullMs, now);
            now += replyMs;
            wait.answered(now);
        }
        // Another command's reply times are its own.
        QCOMPARE(wait.firstWait(quint8(Length + 1), fullMs), fullMs);
        wait.begin(Read, fullMs, now);
        QList<int> seen{wait.waitMs()};
        for (;;) {
            now += wait.waitMs();
            if (!wait.resend(now))
                break;
            seen << wait.waitMs();
        }
        QCOMPARE(seen, waits);
    }

    // (reply times seen before, the time the reply to a re-sent request
    // took after the last sending, the quiet the next request waits for)
    void afterAReSentRequestTheLineSettles_data()
    {
        QTest::addColumn<QList<int>>("replyTimes");
        QTest::addColumn<int>("tookMs");
        QTest::addColumn<int>("settleMs");
        QTest::newRow("a quick answer to the second sending: a tenth") << QList<int>{} << 3 << 50;
        QTest::newRow("the wait learned from the answer") << QList<int>{} << 120 << 480;
        QTest::newRow("never beyond the time-out") << QList<int>{} << 400 << 500;
        // A 60 ms link whose late first reply came 10 ms after the re-send:
        // the re-send's own reply is still 50 ms away.
        QTest::newRow("a late first reply on a slow link") << QList<int>{60, 60, 60} << 10 << 209;
    }

    void afterAReSentRequestTheLineSettles()
    {
        QFETCH(QList<int>, replyTimes);
        QFETCH(int, tookMs);
        ReplyWait wait;
        qint64 now = -100000;
        for (int replyMs : replyTimes) {
            wait.begin(Read, 500, now);
            now += replyMs;
            wait.answered(now);
        }
        wait.begin(Read, 500, 0);
        QVERIFY(wait.resend(500));
        wait.answered(500 + tookMs);
        QTEST(wait.settleMs(), "settleMs");
    }

    void aShortTimeOutAfterASlowCommandIsKept()
    {
        // The clock write waits 3.2 s here, a length request 200 ms: the
        // second gives up after five of its own time-outs, not the first's.
        QSignalSpy replies(m_link.get(), &SerialLink::replyReceived);
        QSignalSpy noAnswer(m_link.get(), &SerialLink::noAnswer);
        m_link->send(4, m_table.clockWriteTimeoutMs);
        QCOMPARE(awaitHeard(5).size(), 5);
        QVERIFY(say(QByteArray::fromHex("0400000001")));
        QTRY_COMPARE(replies.size(), 1);
        m_link->send(Length, m_table.timeoutMs);
        QVERIFY(noAnswer.wait(int(m_table.clockWriteTimeoutMs * TimeoutScale) - 100));
        QCOMPARE(heard(), QByteArray(SerialLink::MaxTransmissions, char(Length)));
    }

    void nothingIsTakenWhenNothingIsAsked()
    {
        QSignalSpy replies(m_link.get(), &SerialLink::replyReceived);
        QVERIFY(say(lengthReply()));
        QTest::qWait(50);
        m_link->send(Length, m_table.timeoutMs);
        m_link->stop();
        QVERIFY(say(lengthReply()));
        QTest::qWait(3 * int(m_table.timeoutMs * TimeoutScale));
        QVERIFY(replies.isEmpty());
        QCOMPARE(heard(), QByteArray(1, char(Length)));
    }

    void theOtherEndGoingAwayIsReported()
    {
        QSignalSpy lost(m_link.get(), &SerialLink::lost);
        m_link->send(Length, m_table.timeoutMs);
        QCOMPARE(awaitHeard(1), QByteArray(1, char(Length)));
        ::close(m_gauge);
        m_gauge = -1;
        QVERIFY(lost.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
