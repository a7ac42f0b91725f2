/*
 * Describes the two gauge models as filled-in tables and offers the few operations that depend on
 * them. find() hands out one shared instance per id; command() then looks up a request code in
 * that instance's table, which gives the frame lengths and the Gauge method to call. The word
 * helpers and clockZero() hide the differences in byte order and clock base, so that callers need
 * not ask which model they serve.
 */
#include "sim/GaugeModel.h"

#include "sim/Gauge.h"

#include <QDateTime>
#include <QtEndian>

GaugeModel GaugeModel::tuvoK1()
{
    GaugeModel m;
    m.id = QStringLiteral("k1");
    m.name = QStringLiteral("Tuvo-K1");
    m.wordOrder = GaugeModel::WordOrder::LeastSignificantFirst;
    m.clockBase = GaugeModel::ClockBase::Unix;
    m.descriptorLayout = GaugeModel::DescriptorLayout::Long;
    m.recordLayout = GaugeModel::RecordLayout::WithMode;
    m.hardVersion = {2, 1, 0, 0};
    m.softVersion = {1, 0, 0, 4};
    m.defaultSerial = QStringLiteral("1701");
    m.totalPages = 0x40000;
    m.firstDataPage = 4;
    m.pagesPerSector = 256;
    m.pagesPerRead = 4;
    m.readReplyPrefix = 4;
    m.cyclogramSize = 1024;
    m.cyclogramRecordsAt = 16;
    m.calibrationSize = 256;
    m.fileType = 3;
    m.fileCyclogramSection = 1024;
    m.frequencyProduct = 32768.0 * 4 * 50000000;
    m.frequencyOffset = 48000;
    // The lengths must agree with the block sizes above. A memory reply is the code byte, 4 prefix
    // bytes and 4 pages of 256, hence 1029; the cyclogram and calibration blocks each add one code
    // byte, hence 1025 and 257.
    m.commands = {
        {1, 1, 93, &Gauge::readDescriptor},
        {2, 1, 5, &Gauge::readStatus},
        {3, 1, 5, &Gauge::readClock},
        {4, 5, 5, &Gauge::setClock},
        {5, 1, 5, &Gauge::readRecordedLength},
        {6, 5, 5, &Gauge::eraseSector},
        {7, 1, 5, &Gauge::readBusyFlag},
        {8, 5, 1029, &Gauge::readMemory},
        {9, 5, 5, &Gauge::startStop},
        {10, 1, 1025, &Gauge::readCyclogram},
        {11, 1025, 5, &Gauge::writeCyclogram},
        {12, 17, 5, &Gauge::writeSerialNumber},
        {13, 1, 257, &Gauge::readCalibration},
        {14, 257, 5, &Gauge::writeCalibration},
    };
    return m;
}

GaugeModel GaugeModel::tuvoK2()
{
    GaugeModel m;
    m.id = QStringLiteral("k2");
    m.name = QStringLiteral("Tuvo-K2");
    m.wordOrder = GaugeModel::WordOrder::MostSignificantFirst;
    m.clockBase = GaugeModel::ClockBase::Local2009;
    m.descriptorLayout = GaugeModel::DescriptorLayout::Short;
    m.recordLayout = GaugeModel::RecordLayout::AveragingOnly;
    m.hardVersion = {3, 2, 0, 0};
    m.softVersion = {1, 0, 0, 6};
    m.defaultSerial = QStringLiteral("2042");
    m.totalPages = 0xFE00;
    m.firstDataPage = 0;
    // 0xFE00 pages in sectors of 256 make 254 sectors, the limit eraseSector() checks against.
    m.pagesPerSector = 256;
    m.pagesPerRead = 1;
    m.readReplyPrefix = 0;
    m.cyclogramSize = 128;
    m.cyclogramRecordsAt = 0;
    m.calibrationSize = 132;
    m.fileType = 2;
    m.fileCyclogramSection = 256;
    m.frequencyProduct = 8192.0 * 4 * 25000000;
    m.frequencyOffset = 48000;
    // The program sends none of codes 7, 10, 17 and 18; they are framed and
    // answered with zeros, so that one sent anyway leaves the line in step.
    m.commands = {
        {1, 1, 5, &Gauge::readStatus},
        {2, 1, 44, &Gauge::readDescriptor},
        {3, 1, 5, &Gauge::readClock},
        {4, 5, 5, &Gauge::setClock},
        {5, 5, 5, &Gauge::eraseSector},
        {6, 5, 257, &Gauge::readMemory},
        {7, 261, 5, &Gauge::answerUnused},
        {8, 5, 5, &Gauge::startStop},
        {9, 1, 5, &Gauge::readRecordedLength},
        {10, 1, 5, &Gauge::answerUnused},
        {11, 1, 3, &Gauge::readBusyFlag},
        {12, 1, 129, &Gauge::readCyclogram},
        {13, 129, 5, &Gauge::writeCyclogram},
        {14, 5, 5, &Gauge::writeSerialNumber},
        {15, 1, 133, &Gauge::readCalibration},
        {16, 133, 5, &Gauge::writeCalibration},
        {17, 1, 13, &Gauge::answerUnused},
        {18, 1, 14, &Gauge::answerUnused},
    };
    return m;
}

const GaugeModel* GaugeModel::find(const QString& id)
{
    // Built on the first call and kept until the program exits, so the returned pointer may be
    // held on to. The id has to match exactly, case included.
    static const GaugeModel k1 = tuvoK1();
    static const GaugeModel k2 = tuvoK2();
    if (id == k1.id)
        return &k1;
    if (id == k2.id)
        return &k2;
    return nullptr;
}

const GaugeModel::Command* GaugeModel::command(quint8 code) const
{
    for (const Command& c : commands) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

QByteArray GaugeModel::word(quint32 value) const
{
    // 0x01020304 becomes 04 03 02 01 with the least significant byte first and 01 02 03 04
    // otherwise.
    QByteArray bytes(4, '\0');
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    if (wordOrder == WordOrder::LeastSignificantFirst)
        qToLittleEndian(value, out);
    else
        qToBigEndian(value, out);
    return bytes;
}

quint32 GaugeModel::readWord(const QByteArray& bytes, int offset) const
{
    // A word that would run past the end reads as 0, just like a stored zero; a caller that must
    // tell them apart checks the size itself.
    if (offset < 0 || bytes.size() < offset + 4)
        return 0;
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData() + offset);
    return wordOrder == WordOrder::LeastSignificantFirst ? qFromLittleEndian<quint32>(in) : qFromBigEndian<quint32>(in);
}

qint64 GaugeModel::clockZero() const
{
    if (clockBase == ClockBase::Unix)
        return 0;
    // Parsed as local time, so the value depends on the machine's time zone: 1230768000 in UTC,
    // 1230757200 three hours east of it. It is worked out once and then kept.
    static const qint64 base2009 =
        QDateTime::fromString(QStringLiteral("01.01.2009 00:00:00"), QStringLiteral("dd.MM.yyyy hh:mm:ss"))
            .toSecsSinceEpoch();
    return base2009;
}
