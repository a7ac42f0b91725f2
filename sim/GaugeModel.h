#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

class Gauge;

// What tells the two gauge models apart, kept as data: identity, byte
// order, clock base, memory geometry, block sizes and the command table.
// Code that serves a request is written once and reads these fields.
class GaugeModel
{
public:
    enum class WordOrder { LeastSignificantFirst, MostSignificantFirst };
    enum class ClockBase { Unix, Local2009 };
    // The long descriptor carries 32-bit versions, a serial text and a chip
    // id; the short one byte versions and a numeric serial.
    enum class DescriptorLayout { Long, Short };
    // Cyclogram records either carry a mode byte (off/on/continuous) or
    // tell continuous mode by the averaging count alone.
    enum class RecordLayout { WithMode, AveragingOnly };

    // Serves one request: gets the request without its code byte, returns
    // the reply without its code byte. The answer goes out cut or
    // zero-filled to the reply length of the table, as the firmware sends
    // exactly that many bytes.
    using Handler = QByteArray (Gauge::*)(const QByteArray& payload);

    struct Command
    {
        quint8 code;
        int requestLength; // code byte included
        int replyLength;   // code byte included
        Handler handler;
    };

    static const GaugeModel* find(const QString& id);

    // Null for a code the gauge does not know.
    const Command* command(quint8 code) const;

    QByteArray word(quint32 value) const;
    quint32 readWord(const QByteArray& bytes, int offset = 0) const;

    // Seconds since 1970-01-01 UTC at which the gauge clock reads 0.
    qint64 clockZero() const;

    QString id;
    QString name;
    WordOrder wordOrder;
    ClockBase clockBase;
    DescriptorLayout descriptorLayout;
    RecordLayout recordLayout;
    std::array<quint32, 4> hardVersion;
    std::array<quint32, 4> softVersion;
    QString defaultSerial;

    int totalPages;    // the whole memory, addressed in 256-byte pages
    int firstDataPage; // where recorded pages start
    int pagesPerSector;
    int pagesPerRead;    // pages in one memory reply
    int readReplyPrefix; // bytes before the pages in a memory reply

    int cyclogramSize;        // cyclogram block as written and read back
    int cyclogramRecordsAt;   // offset of the first of the 16 records
    int calibrationSize;      // calibration block as written and read back
    int fileType;             // in the data file header
    int fileCyclogramSection; // cyclogram section of a data file

    double frequencyProduct; // period count x prescaler x clock in Hz
    double frequencyOffset;  // Hz

    QVector<Command> commands;

    int dataPages() const { return totalPages - firstDataPage; }
    int sectors() const { return totalPages / pagesPerSector; }

private:
    static GaugeModel tuvoK1();
    static GaugeModel tuvoK2();
};
