#pragma once

#include "framework/CalibrationWriteState.h"
#include "framework/DataFileWriter.h"
#include "framework/DumpState.h"
#include "framework/EraseState.h"
#include "framework/GaugeFacts.h"
#include "framework/IStateHost.h"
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
// comes from the model's table. It is the host of its sequences: what they
// learn of the gauge lands in its facts.
class TuvoDevice : public IDevice, public IDeviceExtension, public IStateHost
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
    void fixStopTime() override;
    void setId(IDeviceId id) override { m_facts.id = id; }
    QString interfaceName() const override { return m_facts.port; }
    void interfaceRemoved() override;
    int workState() const override { return m_facts.workState; }
    Cyclogramma cyclogramma() const override { return m_facts.cyclogramma; }
    Descriptor descriptor() const override { return m_facts.descriptor; }
    qint64 rtcTime() const override { return m_facts.rtcTime; }
    QString fileSuffix() const override { return m_table.fileSuffix; }
    void find(const QString& interfaceName) override;

    int maxCycloSteps() const override { return m_table.program.maxSteps; }

    QString lastError() const override { return m_facts.lastError; }
    bool lastCopyCancelled() const override { return m_facts.lastCopyCancelled; }
    qint64 memoryFileBytes() const override;
    QString lastDamage() const override { return m_facts.lastDamage; }
    bool setFileNameTimeZone(const QByteArray& ianaIdOrEmpty) override;
    double resentShare() const override;
    void cancel() override;
    void setResumeReads(bool resume) override { m_facts.resumeReads = resume; }
    qint64 resumedFromPage() const override { return m_facts.resumedFromPage; }
    qint64 keptPages() const override { return m_facts.keptPages; }
    qint64 recordedPages() const override { return m_facts.dataLength; }
    qint64 recordedSeconds() const override;

    // What the firmware decides.
    int fileType() const { return m_table.image.fileType; }
    int protocolVersion() const { return m_table.protocolVersion; }
    QByteArray packCyclogramma(const Cyclogramma& cyclogram) const;
    Descriptor parseDescriptor(const QByteArray& block) const;
    // Whether the gauge that sent this descriptor is one this driver serves;
    // if so the descriptor becomes the device's identity.
    bool isNeeded(const QByteArray& block) override;
    // Takes the calibration date from a calibration block.
    void parsingCalibration(const QByteArray& block) override;
    // The model's name as the data file names carry it.
    QString modelDisplayName() const { return m_table.displayName; }

    const ProtocolTable& table() const override { return m_table; }
    // An unplug ends a read as silence does: what it copied is kept for the
    // next read. Called before anyone learns that the gauge is gone, so that
    // keptPages() already tells them.
    void keepInterruptedCopy();

    // File name for a data or dump file: "<folder>/<model>-<serial>_<time>.<suffix>",
    // with the serial text reduced to characters safe in a file name and the
    // time in the zone setFileNameTimeZone() chose.
    QString dataFilePath(const QString& folder, const QString& serial, const QDateTime& time) const override;
    // "<model>-<serial>_": how the names of this gauge's data files begin.
    QString dataFileNamePrefix(const QString& serial) const override;

    // Tests shorten the reply time-outs with this; the gauges need the full ones.
    void setTimeoutScale(double scale) { m_link.setTimeoutScale(scale); }

private slots:
    void onReply(const QByteArray& reply);
    void onNoAnswer();
    void onLinkLost();

private:
    GaugeFacts& facts() override { return m_facts; }
    void progress(int percent) override { emit valueProgress(m_facts.id, uint32_t(percent)); }
    void progressClosed() override { emit closeProgress(m_facts.id); }
    void updated() override { emit deviceUpdate(m_facts.id); }
    void searched(bool found) override;
    std::optional<qint64> fixedStopTime() const override;
    void writeBinInBackground(const QString& wantedPath, bool asDataFile, IToolState* state,
                              const DataFileWriter::FollowUp& followUp) override;
    void keepPagesInBackground(const QString& path, bool claimed, const DataFileWriter::FollowUp& followUp) override;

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
    GaugeFacts m_facts;
    IToolState* m_current = nullptr;
    // The sequence being ended has its received pages written: it ends
    // once they are on disk.
    bool m_keepingPages = false;
    // Empty: the computer's zone.
    QByteArray m_fileNameZone;

protected:
    ScanState m_scanState{*this, m_link};
    StatusState m_statusState{*this, m_link};
    ReadState m_readState{*this, m_link, m_fileWriter};
    EraseState m_eraseState{*this, m_link};
    WriteCyclogrammState m_writeCyclogrammState{*this, m_link};
    RtcWriteState m_rtcWriteState{*this, m_link};
    StartState m_startState{*this, m_link};
    StopState m_stopState{*this, m_link};
    DumpState m_dumpState{*this, m_link, m_fileWriter};
    SerialNumberState m_serialNumberState{*this, m_link};
    CalibrationWriteState m_calibrationWriteState{*this, m_link};
};
