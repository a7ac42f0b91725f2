#pragma once

#include "framework/DescriptorLayout.h"
#include "framework/GaugeCommand.h"
#include "framework/VersionConstants.h"
#include "model/Cyclogramma.h"
#include "model/ProgramLimits.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

// Everything that differs between the gauge models, as data: the device,
// the states, the driver and the decoder are written once against it. Each
// model states its table once, in its own folder.
struct ProtocolTable
{
    // One command on the wire; both lengths count the code byte.
    struct Command
    {
        GaugeCommand command = GaugeCommand::Unused;
        quint8 code = 0;
        int requestLength = 0;
        int replyLength = 0;
    };

    // What a data file's name carries besides the model's name.
    enum class FileNaming {
        // The serial text and the time recording stopped (the time of the
        // read when no stop was seen).
        SerialTextAndStopTime,
        // The serial number, five digits at least, and the time of the read.
        SerialNumberAndReadTime,
    };

    // Class names the device's diagnostic lines carry.
    const char* deviceClass = "";
    const char* modelClass = "";
    // The driver's name, and the model's name in the logs it opens.
    QString driverName;
    QString logDeviceName;
    // The model's name as gauges report it and data files carry it, in the
    // language the program had chosen when the table was made (as the
    // plug-in loads).
    QString displayName;
    // The driver's translations in the program's resources.
    QString translationPattern;
    // Suffix of the data and dump files.
    QString fileSuffix;
    // Only ports with this USB vendor id are searched for the model's gauges.
    quint16 usbVendorId = 0;
    // A log is converted to temperature and pressure even without a
    // complete calibration.
    bool convertsWithoutCalibration = false;

    int protocolVersion = 0;
    // Firmware versions the driver serves; -1 accepts any value there.
    std::array<int, 4> acceptedSoftVersion{};
    // The identity checks say in the log why a gauge was refused.
    bool logsIdentityChecks = false;
    DescriptorLayout descriptor;

    bool bigEndian = false;
    int txBufferSize = 0;
    QVector<Command> commands;

    int timeoutMs = 500;
    int clockWriteTimeoutMs = 8000;
    int startTimeoutMs = 500;
    int stopTimeoutMs = 8000;
    int cycloWriteTimeoutMs = 500;

    // The status read also reads the gauge clock.
    bool statusReadsClock = false;
    // After a cyclogram write the gauge is polled until it is no longer busy.
    bool cycloWriteWaitsBusy = false;
    // A clock-write result of 0 means the gauge refused the value.
    bool clockWriteReportsRefusal = false;
    // The serial number is serialLength bytes of text (else a number), in the
    // descriptor and when it is written.
    bool serialAsText = false;
    int serialLength = 0;
    int calibrationWriteLength = 0;
    FileNaming dataFileNaming = FileNaming::SerialNumberAndReadTime;

    // Memory geometry, in pages of 256 bytes; a memory reply carries its
    // pages after memoryReplySkip bytes.
    int pagesPerRequest = 1;
    int memoryReplySkip = 0;
    int firstPage = 0;
    int dumpEndPage = 0;
    int sectors = 0;
    int eraseProgressBase = 0;
    // Bytes of the cyclogram and calibration replies that carry gauge data.
    int cycloPayloadSize = 0;
    int calibrationPayloadSize = 0;
    // The dump is an ordinary data file (else a container with format mark 0).
    bool dumpAsDataFile = false;

    // The cyclogram: what a program may hold, how its steps are encoded in
    // the gauge's block, and what they cost it.
    ProgramLimits program;
    void (*cycloParsing)(Cyclogramma& cyclogram, const QByteArray& bytes) = nullptr;
    QByteArray (*cycloPacking)(const Cyclogramma& cyclogram) = nullptr;
    double idleMilliamps = 0.0;
    double measureMilliamps = 0.0;

    // The memory image and its data file, as the decoder reads them too.
    VersionConstants image;

    // The code of a command; 0 for one the model does not have.
    quint8 code(GaugeCommand command) const;
    // The command a code stands for; Unused for a code not in the table.
    GaugeCommand command(quint8 code) const;
    // Request and reply length of a code; 0 for a code not in the table.
    int requestLength(int code) const;
    int replyLength(int code) const;

    // Seconds since 1970-01-01 UTC at which the gauge clock reads 0; the
    // page times count from there too.
    qint64 clockBase() const { return image.timeBase; }
    // Pages the recorded data can fill.
    quint32 memoryPages() const { return quint32(dumpEndPage - firstPage); }

private:
    const Command* find(int code) const;
};
