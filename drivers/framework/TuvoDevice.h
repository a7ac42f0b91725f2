#pragma once

#include "framework/CalibrationWriteState.h"
#include "framework/DataFileWriter.h"
#include "framework/DumpState.h"
#include "framework/EraseState.h"
#include "framework/ProtocolTable.h"
#include "framework/ReadState.h"
#include "framework/RtcWriteState.h"
#include "framework/ScanState.h"
#include "framework/SerialLink.h"
#include "framework/SerialNumberState.h"
#include "framework/StartState.h"
#include "framework/StatusState.h"
#include "framework/StopState.h"
#include "framework/WriteCyclogrammState.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"

#include <QByteArray>

// One gauge on one serial port: opens the port for each operation and
// drives the current command sequence over its serial link; a read or dump
// leaves its file to the data-file writer. What differs between the models
// comes from the model's table.
class TuvoDevice : public IDevice, public IDeviceExtension
{
    Q_OBJECT
    Q_INTERFACES(IDeviceExtension)
public:
    explicit TuvoDevice(const ProtocolTable& table, QObject* parent = nullptr);
    ~TuvoDevice() override;

    double powerConsumption(const Cyclogramma& cyclogram) const override;
    int flashUsage(const Cyclogramma& cyclogram) const override;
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
    QString fileSuffix() const override { return m_table.fileSuffix; }
    void find(const QString& interfaceName) override;

    int maxCycloSteps() const override { return m_table.program.maxSteps; }

    QString lastError() const override { return m_lastError; }
    bool lastCopyCancelled() const override { return m_lastCopyCancelled; }
    qint64 memoryFileBytes() const override;
    QString lastDamage() const override { return m_lastDamage; }
    bool setFileNameTimeZone(const QByteArray& ianaIdOrEmpty) override;
    double resentShare() const override;
    void cancel() override;
    void setResumeReads(bool resume) override { m_resumeReads = resume; }
    qint64 resumedFromPage() const override { return m_resumedFromPage; }
    qint64 keptPages() const override { return m_keptPages; }
    qint64 recordedPages() const override { return m_dataLength; }
    qint64 recordedSeconds() const override;
    // What the read or dump being finished found damaged; empty when nothing.
    void setLastDamage(const QString& damage) { m_lastDamage = damage; }

    // What the firmware decides.
    int fileType() const { return m_table.image.fileType; }
    int protocolVersion() const { return m_table.protocolVersion; }
    void parseCyclogramma(const QByteArray& block);
    QByteArray packCyclogramma(const Cyclogramma& cyclogram) const;
    Descriptor parseDescriptor(const QByteArray& block) const;
    // Whether the gauge that sent this descriptor is one this driver serves;
    // if so the descriptor becomes the device's identity.
    bool isNeeded(const QByteArray& block);
    // Takes the calibration date from a calibration block.
    void parsingCalibration(const QByteArray& block);
    // The model's name as the data file names carry it.
    QString modelDisplayName() const { return m_table.displayName; }

    // Services for the states.
    const ProtocolTable& table() const { return m_table; }
    IDeviceId id() const { return m_id; }
    void setWorkState(int state) { m_workState = state; }
    quint32 dataLength() const { return m_dataLength; }
    void setDataLength(quint32 length) { m_dataLength = length; }
    // Whether cancel() asked the running read or dump to stop: it sends
    // nothing more and ends.
    bool cancelRequested() const { return m_cancelRequested; }
    bool resumesReads() const { return m_resumeReads; }
    void setResumedFromPage(qint64 page) { m_resumedFromPage = page; }
    void setKeptPages(qint64 pages) { m_keptPages = pages; }
    // An unplug ends a read as silence does: what it copied is kept for the
    // next read. Called before anyone learns that the gauge is gone, so that
    // keptPages() already tells them.
    void keepInterruptedCopy();
    void setRtcTime(qint64 seconds) { m_rtcTime = seconds; }
    void clearStopTime() { m_stopTimeValid = false; }
    void emitValueProgress(int percent) { emit valueProgress(m_id, uint32_t(percent)); }
    void emitCloseProgress() { emit closeProgress(m_id); }
    void emitDeviceUpdate() { emit deviceUpdate(m_id); }
    void emitToolFound() { emit toolFound(m_id); }
    void emitAnotheToolFound() { emit anotheToolFound(interfaceName()); }

    // File name for a data or dump file: "<folder>/<model>-<serial>_<time>.<suffix>",
    // with the serial text reduced to characters safe in a file name and the
    // time in the zone setFileNameTimeZone() chose.
    QString dataFilePath(const QString& folder, const QString& serial, const QDateTime& time) const;
    // "<model>-<serial>_": how the names of this gauge's data files begin.
    QString dataFileNamePrefix(const QString& serial) const;

    // Has the collected image written off the event loop, under path or,
    // when that name is taken, the next free one; when the file is written,
    // or could not be, the device records it and ends the state.
    void writeBinInBackground(const QString& wantedPath, bool asDataFile, IToolState* state,
                              const DataFileWriter::FollowUp& followUp);
    // Has the pages of a read that ended early written as a data file under
    // path (claimed for it, or the partial it continued, replaced whole);
    // the sequence ends, as a failed one, once they are on disk.
    void keepPagesInBackground(const QString& path, bool claimed, const DataFileWriter::FollowUp& followUp);

    // Tests shorten the reply time-outs with this; the gauges need the full ones.
    void setTimeoutScale(double scale) { m_link.setTimeoutScale(scale); }

private slots:
    void onReply(const QByteArray& reply);
    void onNoAnswer();
    void onLinkLost();

private:
    void begin(IToolState& state, bool isSearch);
    void forgetLastFile();
    bool refuseLonger(const char* what, int size, int limit);
    void endSequence();
    void finishCurrent();
    // Ends a state that finished outside a reply (after a background write).
    void stateDone(IToolState* state);

    const ProtocolTable& m_table;
    SerialLink m_link;
    DataFileWriter m_fileWriter;
    Cyclogramma m_cyclogramma;
    Descriptor m_descriptor;
    QString m_portName;
    IDeviceId m_id = -1;
    IToolState* m_current = nullptr;
    int m_workState = 0;
    quint32 m_dataLength = 0;
    QString m_lastError;
    bool m_lastCopyCancelled = false;
    QString m_lastDamage;
    bool m_cancelRequested = false;
    // The sequence being ended has its received pages written: it ends
    // once they are on disk.
    bool m_keepingPages = false;
    bool m_resumeReads = true;
    qint64 m_resumedFromPage = 0;
    qint64 m_keptPages = 0;
    // Empty: the computer's zone.
    QByteArray m_fileNameZone;

protected:
    ScanState m_scanState{this, m_link};
    StatusState m_statusState{this, m_link};
    ReadState m_readState{this, m_link, m_fileWriter};
    EraseState m_eraseState{this, m_link};
    WriteCyclogrammState m_writeCyclogrammState{this, m_link};
    RtcWriteState m_rtcWriteState{this, m_link};
    StartState m_startState{this, m_link};
    StopState m_stopState{this, m_link};
    DumpState m_dumpState{this, m_link, m_fileWriter};
    SerialNumberState m_serialNumberState{this, m_link};
    CalibrationWriteState m_calibrationWriteState{this, m_link};
};
