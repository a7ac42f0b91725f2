#include "model/DataLog.h"

#include <QtTest>

#include <limits>

class TestDataLog : public QObject
{
    Q_OBJECT

private slots:
    void newChannelHasInvertedRangeUntilAValueArrives()
    {
        LogChannel channel(QStringLiteral("Pressure"), QStringLiteral("MPa"));
        QCOMPARE(channel.maximum, std::numeric_limits<double>::lowest());
        QCOMPARE(channel.minimum, std::numeric_limits<double>::max());
        QVERIFY(!channel.visible);
        QCOMPARE(channel.precision, 0);
        channel.append(3);
        channel.append(-2);
        QCOMPARE(channel.maximum, 3.0);
        QCOMPARE(channel.minimum, -2.0);
    }

    void recalcRangeFollowsValuesWrittenInPlace()
    {
        LogChannel channel(QStringLiteral("T"), QStringLiteral("C"));
        channel.append(10);
        channel.append(20);
        channel.values[0] = -5;
        channel.values[1] = 7;
        channel.recalcRange();
        QCOMPARE(channel.minimum, -5.0);
        QCOMPARE(channel.maximum, 7.0);

        channel.values.clear();
        channel.recalcRange();
        QCOMPARE(channel.maximum, std::numeric_limits<double>::lowest());
        QCOMPARE(channel.minimum, std::numeric_limits<double>::max());
    }

    void defaultLogIsEmptyAndUnknown()
    {
        const DataLog log;
        QCOMPARE(log.deviceName(), QStringLiteral("UNKNOW"));
        QCOMPARE(log.count(), 0);
        QCOMPARE(log.size(), 0);
        QCOMPARE(log.name(3), QString());
        QCOMPARE(log.value(3, 0), 0.0);
        QVERIFY(!log.isVisible(3));
    }

    void addChannelUnderExistingKeyReplacesIt()
    {
        DataLog log(QStringLiteral("Tuvo-K1"));
        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        time->append(1000);
        time->append(1010);
        log.addChannel(log.count(), time);
        auto* pressure = new LogChannel(QStringLiteral("Pressure"), QStringLiteral("signal"));
        pressure->append(1);
        pressure->append(2);
        log.addChannel(log.count(), pressure);
        QCOMPARE(log.count(), 2);

        auto* replacement = new LogChannel(QStringLiteral("Pressure"), QStringLiteral("MPa"));
        replacement->precision = 6;
        replacement->visible = true;
        replacement->append(0.5);
        replacement->append(0.75);
        log.addChannel(1, replacement);
        QCOMPARE(log.count(), 2);
        QCOMPARE(log.unit(1), QStringLiteral("MPa"));
        QCOMPARE(log.precision(1), 6);
        QVERIFY(log.isVisible(1));
        QCOMPARE(log.value(1, 1), 0.75);
        QCOMPARE(log.maximum(1), 0.75);
        QCOMPARE(log.minimum(1), 0.5);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.timeChannel(), 0);
        QCOMPARE(log.deviceName(), QStringLiteral("Tuvo-K1"));
    }

    void sharedLogOutlivesItsBuilder()
    {
        QSharedPointer<IDataLog> shared;
        {
            auto log = QSharedPointer<DataLog>::create();
            auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
            time->append(42);
            log->addChannel(0, time);
            shared = log;
        }
        QCOMPARE(shared->size(), 1);
        QCOMPARE(shared->value(0, 0), 42.0);
    }
};

QTEST_GUILESS_MAIN(TestDataLog)
#include "tst_datalog.moc"
