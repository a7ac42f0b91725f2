#pragma once

#include "framework/CalibrationWriteState.h"
#include "framework/DumpState.h"
#include "framework/EraseState.h"
#include "model/IDevice.h"
#include "framework/ProtocolTable.h"
#include "framework/ReadState.h"
#include "framework/RtcWriteState.h"
#include "framework/ScanState.h"
#include "framework/SerialNumberState.h"
#include "framework/StartState.h"
#include "framework/StatusState.h"
#include "framework/StopState.h"
#include "framework/TuvoBin.h"
#include "framework/WriteCyclogrammState.h"

#include <QByteArray>
#include <QSerialPort>
#include <QTimer>

#include <functional>

class QThread;

// One gauge on one serial port: opens the port for each operation, sends
// fixed-length requests, collects replies across chunks, re-sends on
// time-out and drives the current command sequence. The model classes add
// what depends on the firmware.
class TuvoDevice : public IDevice
{
    Q_OBJECT
public:
    explicit TuvoDevice(const ProtocolTable& table, QObject* parent = nullptr);
    ~TuvoDevice() override;

    static constexpr int MaxTransmissions = 5;

    void writeCyclogramma(const Cyclogramma& cyclogram) override;
    void readStatus() override;
    void readData(const QString& folder) override;
    void startWork() override;
    void stopWork() override;
    void eraseMemory() override;
    void syncTime() override;
    void readDump(const QString& folder) override;
    void writeCalibration(const QByteArray& block) override;
    void writeSerialNumber(const QByteArray& serial) override;
    void setId(IDeviceId id) override { m_id = id; }
    QString interfaceName() const override { return m_portName; }
    void interfaceRemoved() override;
    int workState() const override { return m_workState; }
    Cyclogramma cyclogramma() const override { return m_cyclogramma; }
    Descriptor descriptor() const override { return m_descriptor; }
    QString fileSuffix() const override { return QStringLiteral("kdt"); }
    void find(const QString& interfaceName) override;

    int maxCycloSteps() const override { return 16; }

    // What the firmware decides.
    int fileType() const { return m_table.fileType; }
    int protocolVersion() const { return m_table.protocolVersion; }
    virtual void parseCyclogramma(const QByteArray& block) = 0;
    virtual QByteArray packCyclogramma(const Cyclogramma& cyclogram) const = 0;
    virtual Descriptor parseDescriptor(const QByteArray& block) const = 0;
    // Whether the gauge that sent this descriptor is one this driver serves;
    // if so the descriptor becomes the device's identity.
    virtual bool isNeeded(const QByteArray& block);
    // Takes the calibration date from a calibration block.
    virtual void parsingCalibration(const QByteArray& block);
    // The model's name as the data file names carry it.
    virtual QString modelDisplayName() const = 0;

    int replyLength(int code) const { return m_table.replyLength(code); }
    int requestLength(int code) const { return m_table.requestLength(code); }

    // Services for the states.
    const ProtocolTable& table() const { return m_table; }
    IDeviceId id() const { return m_id; }
    void sendCommand(quint8 code, int timeoutMs);
    void setTxWord(quint32 value);
    void setTxPayload(const QByteArray& bytes);
    void closePort();
    bool portIsOpen() const { return m_port.isOpen(); }
    void setWorkState(int state) { m_workState = state; }
    quint32 dataLength() const { return m_dataLength; }
    void setDataLength(quint32 length) { m_dataLength = length; }
    void setRtcTime(qint64 seconds) { m_rtcTime = seconds; }
    void clearStopTime() { m_stopTimeValid = false; }
    void setDescriptor(const Descriptor& descriptor) { m_descriptor = descriptor; }
    Descriptor& descriptorRef() { return m_descriptor; }
    void setCyclogrammaValue(const Cyclogramma& cyclogram) { m_cyclogramma = cyclogram; }
    Tuvo::TuvoBin& bin() { return m_bin; }
    // Stores the bytes of a reply that carry gauge data as a section of the
    // file, filled up with zeros to the section's size.
    void setSection(int key, const QByteArray& payload, int used, int size);
    void emitValueProgress(int percent) { emit valueProgress(m_id, uint32_t(percent)); }
    void emitCloseProgress() { emit closeProgress(m_id); }
    void emitDeviceUpdate() { emit deviceUpdate(m_id); }
    void emitToolFound() { emit toolFound(m_id); }
    void emitAnotheToolFound() { emit anotheToolFound(interfaceName()); }

    // File name for a data or dump file: "<folder>/<prefix>-<serial>_<time>.kdt",
    // with the serial text reduced to characters safe in a file name.
    QString dataFilePath(const QString& folder, const QString& serial, const QDateTime& time) const;

    // Compresses and writes the collected sections off the event loop (a
    // full memory takes seconds at level 9). When the file is written, or
    // could not be, the device records it and calls done with the outcome.
    void writeBinInBackground(const QString& path, bool asDataFile, IToolState* state);
    // Ends a state that finished outside a reply (after a background write).
    void stateDone(IToolState* state);

    // Tests shorten the reply time-outs with this; the gauges need the full ones.
    void setTimeoutScale(double scale) { m_timeoutScale = scale; }

private slots:
    void onReadyRead();
    void onTimer();
    void onPortError(QSerialPort::SerialPortError error);

private:
    void begin(IToolState& state, bool isSearch);
    void forgetLastFile();
    bool refuseLonger(const char* what, int size, int limit);
    void endSequence();
    void finishCurrent();
    void startTimer();
    void transmit();
    void logLine(const char* function, const QString& text) const;

    const ProtocolTable& m_table;
    bool m_discardRx = false;
    QTimer m_timer;
    QByteArray m_rxBuffer;
    int m_rxCount = 0;
    QByteArray m_txBuffer;
    int m_txLength = 0;
    int m_timeoutMs = 0;
    int m_retriesLeft = 0;
    int m_expectedLength = 0;
    Tuvo::TuvoBin m_bin;
    Cyclogramma m_cyclogramma;
    Descriptor m_descriptor;
    QSerialPort m_port;
    QString m_portName;
    IDeviceId m_id = -1;
    IToolState* m_current = nullptr;
    int m_workState = 0;
    quint32 m_dataLength = 0;
    double m_timeoutScale = 1.0;
    QList<QThread*> m_writers;

protected:
    ScanState m_scanState{this};
    StatusState m_statusState{this};
    ReadState m_readState{this};
    EraseState m_eraseState{this};
    WriteCyclogrammState m_writeCyclogrammState{this};
    RtcWriteState m_rtcWriteState{this};
    StartState m_startState{this};
    StopState m_stopState{this};
    DumpState m_dumpState{this};
    SerialNumberState m_serialNumberState{this};
    CalibrationWriteState m_calibrationWriteState{this};
};
