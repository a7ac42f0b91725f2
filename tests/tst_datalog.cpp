/*
 * Checks how logged values are stored and read back. LogChannel holds the values and their range,
 * DataLog files channels under integer keys, and LogColumn reads one channel of a log singly, in
 * runs or by listed indices. The main test sends the same numbers through all three and expects
 * them back exactly, whatever type they are stored as.
 */
#include "model/DataLog.h"
#include "model/LogColumn.h"

#include <QtTest>

#include <limits>

// Lets the storage type be a column of a test table.
Q_DECLARE_METATYPE(ChannelValues::Type)

class TestDataLog : public QObject
{
    Q_OBJECT

private slots:
    // The range starts upside down so that the first value replaces both ends by plain comparison.
    // Had it started at 0, a channel holding only 3 would report a minimum of 0.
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
        // Both new values lie below the old range of 10 to 20. Merely widening the range would
        // leave the maximum at 20, so recalcRange has to start afresh.
        channel.values.set(0, -5);
        channel.values.set(1, 7);
        channel.recalcRange();
        QCOMPARE(channel.minimum, -5.0);
        QCOMPARE(channel.maximum, 7.0);

        channel.values.clear();
        channel.recalcRange();
        QCOMPARE(channel.maximum, std::numeric_limits<double>::lowest());
        QCOMPARE(channel.minimum, std::numeric_limits<double>::max());
    }

    // Asking for a key that does not exist is allowed and gives an empty name, 0 or false.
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

    // Using count() as the key appends, here under 0 and then 1. Adding under 1 again leaves the
    // count at 2, and unit, precision, visibility and range all come from the replacement.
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

    // Each integer row has the type's largest value and the one with only the top bit set, such as
    // 32768 for 16 bits, which would turn negative if read as signed. The doubles would not
    // survive being stored as float.
    void storedTypeHoldsItsWidestValues_data()
    {
        QTest::addColumn<ChannelValues::Type>("type");
        QTest::addColumn<QVector<double>>("values");
        QTest::newRow("double") << ChannelValues::Type::Double << QVector<double>({-1.5e300, 0.1, 1e-300});
        QTest::newRow("32 bits") << ChannelValues::Type::UInt32 << QVector<double>({0, 4294967295.0, 2147483648.0});
        QTest::newRow("16 bits") << ChannelValues::Type::UInt16 << QVector<double>({65535, 0, 32768});
        QTest::newRow("8 bits") << ChannelValues::Type::UInt8 << QVector<double>({255, 128, 0});
    }

    // Values written in place, appended or after a resize read back the same
    // through the values, the log and a column of it.
    void storedTypeHoldsItsWidestValues()
    {
        QFETCH(ChannelValues::Type, type);
        QFETCH(QVector<double>, values);
        auto* channel = new LogChannel(QStringLiteral("Values"), QStringLiteral("signal"));
        // One place short of the full count, so that the last value goes in through append and the
        // others through set.
        channel->values = ChannelValues::unset(type, values.size() - 1);
        for (int i = 0; i + 1 < values.size(); ++i)
            channel->values.set(i, values.at(i));
        channel->values.append(values.last());
        QCOMPARE(channel->values.type(), type);
        QCOMPARE(channel->values.toDoubles(), values);

        // Growing adds zeros at the end; shrinking back must leave the first values as they were.
        channel->values.resize(values.size() + 2);
        QVector<double> grown = values;
        grown << 0 << 0;
        QCOMPARE(channel->values.toDoubles(), grown);
        channel->values.resize(values.size());
        QCOMPARE(channel->values.toDoubles(), values);

        auto* time = new LogChannel(QStringLiteral("Time"), QStringLiteral("sec"));
        for (int i = 0; i < values.size(); ++i)
            time->append(i);
        DataLog log;
        log.addChannel(0, time);
        log.addChannel(1, channel);
        const LogColumn column(log, 1);
        // The reader is taken as auto, so the loop does not depend on its type. The values are
        // copied out, and the result does not need the reader afterwards.
        const QVector<double> read = column.withReader([&values](const auto& at) {
            QVector<double> result;
            for (int i = 0; i < values.size(); ++i)
                result << at(i);
            return result;
        });
        QCOMPARE(read, values);
        // Read block-wise: a run from the second value, and listed indices,
        // the last first.
        QVector<double> run(values.size() - 1);
        // Takes the first index, the count and the target, which needs room for that many values:
        // for three values, two from index 1 on.
        column.read(1, run.size(), run.data());
        QCOMPARE(run, values.mid(1));
        QVector<int> backwards;
        for (int i = values.size() - 1; i >= 0; --i)
            backwards << i;
        QVector<double> listed(values.size());
        column.read(backwards.constData(), backwards.size(), listed.data());
        QCOMPARE(listed, QVector<double>(values.crbegin(), values.crend()));
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(column.at(i), values.at(i));
            QCOMPARE(log.value(1, i), values.at(i));
        }
    }

    // The inner block drops the builder's own pointer. The log has to live on through the pointer
    // to its interface, which shares the same reference count.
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
