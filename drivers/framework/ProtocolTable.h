#pragma once

#include <QVector>

#include <array>

// Everything that differs between the gauge models on the wire, as data:
// the device, the states and the driver are written once against it.
struct ProtocolTable
{
    struct Lengths
    {
        int request = 0;
        int reply = 0;
    };

    // Class names the device's diagnostic lines carry.
    const char* deviceClass = "";
    const char* modelClass = "";

    int fileType = 0;
    int protocolVersion = 0;
    // Firmware versions the driver serves; -1 accepts any value there.
    std::array<int, 4> acceptedSoftVersion{};
    // The identity checks say in the log why a gauge was refused.
    bool logsIdentityChecks = false;

    bool bigEndian = false;
    int txBufferSize = 0;
    // Request and reply length per command code; codes past the end are 0.
    QVector<Lengths> lengths;

    quint8 cmdDescriptor = 0;
    quint8 cmdStatus = 0;
    quint8 cmdClockRead = 0;
    quint8 cmdClockWrite = 0;
    quint8 cmdDataLength = 0;
    quint8 cmdEraseSector = 0;
    quint8 cmdBusy = 0;
    quint8 cmdMemoryRead = 0;
    quint8 cmdStartStop = 0;
    quint8 cmdCycloRead = 0;
    quint8 cmdCycloWrite = 0;
    quint8 cmdSerialWrite = 0;
    quint8 cmdCalibrationRead = 0;
    quint8 cmdCalibrationWrite = 0;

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
    // Gauge clock value 0 in seconds since 1970-01-01 UTC.
    qint64 clockBase = 0;
    // The serial number is sent as 16 bytes of text (else as a number).
    bool serialAsText = false;
    int serialLength = 0;
    int calibrationWriteLength = 0;

    // Memory geometry.
    int pagesPerRequest = 1;
    int memoryReplySkip = 0;
    int firstPage = 0;
    int dumpEndPage = 0;
    int sectors = 0;
    int eraseProgressBase = 0;
    int cycloSectionSize = 0;
    // Bytes of the cyclogram and calibration replies that carry gauge data.
    int cycloPayloadSize = 0;
    int calibrationPayloadSize = 0;
    int calibrationSectionSize = 0;
    // The dump is an ordinary data file (else a container with format mark 0).
    bool dumpAsDataFile = false;

    int requestLength(int code) const { return code >= 0 && code < lengths.size() ? lengths.at(code).request : 0; }
    int replyLength(int code) const { return code >= 0 && code < lengths.size() ? lengths.at(code).reply : 0; }
};
