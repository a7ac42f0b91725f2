/*
 * Runs one operation at a time on a gauge: a public call prepares a state object, and begin()
 * opens the port and starts it. Replies travel from the link through onReply() to the current
 * state, which sends its next request or goes inactive. m_current marks the device as busy, also
 * while a file is written in the background. A sequence ends through finishCurrent() on success,
 * endSequence() on silence, cancellation or a lost line, or interfaceRemoved() on unplugging.
 * m_facts carries the results between the states and the callers.
 */
#include "framework/TuvoDevice.h"

#include "framework/Calibration.h"
#include "framework/CycloEstimate.h"
#include "framework/DescriptorReader.h"
#include "framework/DeviceLog.h"
#include "framework/FileNameClaims.h"
#include "framework/ImageGeometry.h"
#include "framework/TuvoVersion.h"
#include "model/DiagLog.h"
#include "model/DiagSignature.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>

// The link keeps a reference to the table, so the table must outlive the device.
TuvoDevice::TuvoDevice(const ProtocolTable& table, QObject* parent)
    : IDevice(parent)
    , m_table(table)
    , m_link(table)
    , m_fileWriter(table)
{
    connect(&m_link, &SerialLink::replyReceived, this, &TuvoDevice::onReply);
    connect(&m_link, &SerialLink::noAnswer, this, &TuvoDevice::onNoAnswer);
    connect(&m_link, &SerialLink::lost, this, &TuvoDevice::onLinkLost);
}

TuvoDevice::~TuvoDevice() = default;

// Opens the port and hands it to the state. A refusal is told by signal, anotheToolFound for a
// search and timeOut for the rest, so that the caller does not wait for a sequence that never
// started.
void TuvoDevice::begin(IToolState& state, bool isSearch)
{
    if (m_current || m_link.isOpen()) {
        // One operation at a time: the running one is left undisturbed.
        if (isSearch)
            emit anotheToolFound(m_facts.port);
        else
            emit timeOut(m_facts.port);
        return;
    }
    if (!m_link.open(m_facts.port)) {
        DeviceLog::line(
            m_table, "begin", QStringLiteral(" cannot open %1: %2").arg(m_facts.port, m_link.errorString()));
        if (isSearch)
            emit anotheToolFound(m_facts.port);
        else
            emit timeOut(m_facts.port);
        return;
    }
    // The link's reliability is told per sequence.
    m_link.resetCounts();
    // A cancel meant for the previous sequence must not end this one.
    m_facts.cancelRequested = false;
    m_keepingPages = false;
    // Set before start(), because replies are passed on only to the current state.
    m_current = &state;
    state.start();
    // A state that needs no request is already inactive here, and no reply would come to finish
    // it. The first test covers a sequence that was ended or replaced during start().
    if (m_current == &state && !state.isActive())
        finishCurrent();
}

// Re-sends per request since the sequence began: 5 re-sends in 200 requests give 0.025. With no
// request yet the result is 0, which avoids dividing by zero.
double TuvoDevice::resentShare() const
{
    return m_link.requests() > 0 ? double(m_link.resends()) / m_link.requests() : 0.0;
}

// Applies to data and dump reads only; other operations run to their end. It merely raises a flag:
// the sequence ends once the state goes inactive or the link gives up, and endSequence() then
// records the cancellation.
void TuvoDevice::cancel()
{
    if (m_current != &m_readState && m_current != &m_dumpState)
        return;
    DeviceLog::line(m_table, "cancel");
    m_facts.cancelRequested = true;
}

qint64 TuvoDevice::recordedSeconds() const
{
    return CycloEstimate::recordingSeconds(m_facts.cyclogramma, m_facts.dataLength);
}

double TuvoDevice::powerConsumption(const Cyclogramma& cyclogram) const
{
    return CycloEstimate::powerUsage(cyclogram, m_table.idleMilliamps, m_table.measureMilliamps);
}

int TuvoDevice::flashUsage(const Cyclogramma& cyclogram) const
{
    return CycloEstimate::flashUsage(cyclogram, m_table.memoryPages());
}

QByteArray TuvoDevice::packCyclogramma(const Cyclogramma& cyclogram) const
{
    return m_table.cycloPacking(cyclogram);
}

Descriptor TuvoDevice::parseDescriptor(const QByteArray& block) const
{
    return DescriptorReader::read(m_table, block);
}

// Decides whether the descriptor belongs to this model and, if so, stores it in the facts. A
// refused block leaves the stored descriptor as it was.
bool TuvoDevice::isNeeded(const QByteArray& block)
{
    const QByteArray signature =
        DiagSignature::member("virtual bool ", m_table.modelClass, "isNeeded(const QByteArray&)");
    const Descriptor found = parseDescriptor(block);
    // The display name has to contain the name read, not the other way round.
    if (!modelDisplayName().contains(found.name)) {
        if (m_table.logsIdentityChecks)
            DiagLog::plain(signature.constData()) << "descriptor name is not valid";
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const int accepted = m_table.acceptedSoftVersion[size_t(i)];
        // A negative entry accepts any value at that position: with -1 every number passes, with 2
        // a gauge reporting 3 is refused.
        if (accepted >= 0 && found.soft_version[size_t(i)] != quint32(accepted)) {
            if (m_table.logsIdentityChecks)
                DiagLog::plain(signature.constData()) << "descriptor soft_version is not valid: " << i;
            return false;
        }
    }
    // A re-read after a serial-number write keeps the calibration learned before.
    Descriptor identity = found;
    identity.calibration_date = m_facts.descriptor.calibration_date;
    identity.calibration_valid = m_facts.descriptor.calibration_valid;
    m_facts.descriptor = identity;
    return true;
}

void TuvoDevice::parsingCalibration(const QByteArray& block)
{
    if (m_table.logsIdentityChecks) {
        const QByteArray signature =
            DiagSignature::member("virtual void ", m_table.modelClass, "parsingCalibration(const QByteArray&)");
        DiagLog::plain(signature.constData()) << block.toHex();
    }
    Calibration calibration;
    calibration.read(block, TuvoVersion::CalibrationFormatVersion);
    // Only these two fields change, so the identity stored by isNeeded() stays. A scan therefore
    // has to read the descriptor first and the calibration after it.
    m_facts.descriptor.calibration_date = calibration.date();
    m_facts.descriptor.calibration_valid = calibration.date().isValid();
}

// Stores the port name that begin() opens, for this search and for the operations that follow it.
void TuvoDevice::find(const QString& interfaceName)
{
    m_facts.port = interfaceName;
    begin(m_scanState, true);
}

void TuvoDevice::writeCyclogramma(const Cyclogramma& cyclogram)
{
    // The block is handed over first because begin() calls start() before it returns.
    m_writeCyclogrammState.setBlock(packCyclogramma(cyclogram));
    begin(m_writeCyclogrammState, false);
}

void TuvoDevice::readStatus()
{
    begin(m_statusState, false);
}

void TuvoDevice::readData(const QString& folder)
{
    forgetLastFile();
    m_readState.prepare(folder);
    begin(m_readState, false);
}

void TuvoDevice::forgetLastFile()
{
    // A read of an empty gauge must not leave the previous read's file to be
    // opened as if it were this one's.
    m_lastFileName.clear();
    m_facts.lastError.clear();
    m_facts.lastDamage.clear();
    m_facts.lastCopyCancelled = false;
}

void TuvoDevice::startWork()
{
    begin(m_startState, false);
}

void TuvoDevice::stopWork()
{
    begin(m_stopState, false);
}

void TuvoDevice::eraseMemory()
{
    begin(m_eraseState, false);
}

void TuvoDevice::syncTime()
{
    begin(m_rtcWriteState, false);
}

void TuvoDevice::readDump(const QString& folder)
{
    forgetLastFile();
    m_dumpState.prepare(folder);
    begin(m_dumpState, false);
}

// Returns true when the value was refused. The caller then gets the same two signals as for a
// gauge that did not answer, so its waiting ends in the usual way.
bool TuvoDevice::refuseLonger(const char* what, int size, int limit)
{
    // A shorter value is padded with zeros; a longer one would be cut on the
    // wire, so it is refused before anything is sent.
    if (size <= limit)
        return false;
    DeviceLog::line(
        m_table,
        "refuseLonger",
        QStringLiteral(" %1 of %2 bytes refused, at most %3").arg(QLatin1String(what)).arg(size).arg(limit));
    emit timeOut(m_facts.port);
    emit deviceUpdate(m_facts.id);
    return true;
}

void TuvoDevice::writeCalibration(const QByteArray& block)
{
    if (refuseLonger("calibration block", block.size(), m_table.calibrationWriteLength))
        return;
    QByteArray padded = block;
    // Brings the block to the full write length: one that is 10 bytes short gets 10 zero bytes.
    padded.append(QByteArray(m_table.calibrationWriteLength - block.size(), '\0'));
    m_calibrationWriteState.setBlock(padded);
    begin(m_calibrationWriteState, false);
}

void TuvoDevice::writeSerialNumber(const QByteArray& serial)
{
    if (m_table.serialAsText) {
        if (refuseLonger("serial number", serial.size(), m_table.serialLength))
            return;
        QByteArray padded = serial;
        // Without the zeros a shorter serial would go out followed by bytes left in the transmit
        // buffer, since setTxPayload() overwrites only as many bytes as it is given.
        padded.append(QByteArray(m_table.serialLength - serial.size(), '\0'));
        m_serialNumberState.setSerial(padded, 0);
    } else {
        bool ok = false;
        // Surrounding blanks are ignored and the digits are read as decimal, so " 0012 " becomes
        // 12.
        const quint32 number = serial.trimmed().toUInt(&ok, 10);
        m_serialNumberState.setSerial(QByteArray(), ok ? number : 0);
    }
    begin(m_serialNumberState, false);
}

// Ends a running data read early so that the state can keep the pages it has. Dumps and other
// operations are left alone.
void TuvoDevice::keepInterruptedCopy()
{
    // The lost line may have ended the read first and be keeping its pages.
    if (m_current != &m_readState || m_keepingPages)
        return;
    // Stopped first, so that no re-send or time-out from the link reaches the state while it deals
    // with its pages.
    m_link.stop();
    m_link.close();
    m_readState.timeout();
}

// Drops the sequence without calling the state or emitting timeOut. A file already being written
// carries on, and its completion handler finds that its state is no longer the current one.
void TuvoDevice::interfaceRemoved()
{
    DiagLog::timed(DiagSignature::member("virtual void ", m_table.deviceClass, "interfaceRemoved()").constData());
    m_link.stop();
    m_link.close();
    m_facts.id = -1;
    // The state gets nothing more; the object may serve the next search.
    m_current = nullptr;
}

void TuvoDevice::onReply(const QByteArray& reply)
{
    // Remembered because handling the reply may end or replace the current sequence.
    IToolState* state = m_current;
    if (!state)
        return;
    if (!state->rxProcess(reply)) {
        // An answer to something else counts as no answer: the link re-sends.
        m_link.ignoreReply(reply);
        return;
    }
    // Nothing to finish if the sequence changed meanwhile, or if the state is still active and
    // waiting for a reply or for its file.
    if (m_current != state || state->isActive())
        return;
    if (m_facts.cancelRequested)
        endSequence();
    else
        finishCurrent();
}

void TuvoDevice::finishCurrent()
{
    IToolState* state = m_current;
    // Cleared before finished(), which closes the port and notifies: a receiver can then start the
    // next operation from within the signal.
    m_current = nullptr;
    m_link.stop();
    state->finished();
}

// Ends a state that stayed current while its file was written.
void TuvoDevice::stateDone(IToolState* state)
{
    if (m_current != state) {
        // Unplugged while the file was written: nobody waits for this state.
        return;
    }
    finishCurrent();
}

void TuvoDevice::onNoAnswer()
{
    if (m_current)
        endSequence();
}

// Ends the current sequence without success. Callers make sure that there is one, as the state is
// used unchecked.
void TuvoDevice::endSequence()
{
    // No sequence may hang: whatever the state would do next, the port is
    // released and whoever waits learns that this gauge did not answer.
    IToolState* state = m_current;
    m_link.stop();
    // An unanswered search has no pages to keep and reports with its own signal, so it leaves
    // before the general path.
    if (state == &m_scanState) {
        m_current = nullptr;
        DeviceLog::line(m_table, "onTimer", QStringLiteral(" anotheToolFound"));
        m_link.close();
        emit anotheToolFound(m_facts.port);
        return;
    }
    if (m_facts.cancelRequested) {
        m_facts.lastCopyCancelled = true;
        DeviceLog::line(m_table, "endSequence", QStringLiteral(" cancelled"));
    }
    // Reset before timeout(), during which the state may call keepPagesInBackground() and set it
    // again.
    m_keepingPages = false;
    state->timeout();
    m_link.close();
    // The pages are still being written: m_current stays set so that begin() refuses new work, and
    // the completion handler emits the two signals later.
    if (m_keepingPages)
        return;
    m_current = nullptr;
    emit timeOut(m_facts.port);
    emit deviceUpdate(m_facts.id);
}

void TuvoDevice::onLinkLost()
{
    // Without a sequence nobody waits for an answer, so releasing the port is enough.
    if (m_current)
        endSequence();
    else
        m_link.close();
}

// An empty id selects the computer's local time. An unknown id is refused and the previous choice
// stays in force.
bool TuvoDevice::setFileNameTimeZone(const QByteArray& ianaIdOrEmpty)
{
    if (!ianaIdOrEmpty.isEmpty() && !QTimeZone::isTimeZoneIdAvailable(ianaIdOrEmpty))
        return false;
    m_fileNameZone = ianaIdOrEmpty;
    return true;
}

QString TuvoDevice::dataFilePath(const QString& folder, const QString& serial, const QDateTime& time) const
{
    // Converts the same instant to the chosen zone; only the name depends on it. The pattern uses
    // hyphens in the time because Windows does not allow colons in file names.
    const QDateTime zoned = m_fileNameZone.isEmpty() ? time.toLocalTime() : time.toTimeZone(QTimeZone(m_fileNameZone));
    const QString name = QStringLiteral("%1%2.%3").arg(
        dataFileNamePrefix(serial), zoned.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")), fileSuffix());
    return QDir(folder).filePath(name);
}

QString TuvoDevice::dataFileNamePrefix(const QString& serial) const
{
    QString safeSerial = serial;
    // Replaces path separators, blanks and other special characters, so the serial cannot lead
    // into another folder: "A/12 b" becomes "A_12_b".
    for (QChar& c : safeSerial) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('#'))
            c = QLatin1Char('_');
    }
    return QStringLiteral("%1-%2_").arg(modelDisplayName(), safeSerial);
}

qint64 TuvoDevice::memoryFileBytes() const
{
    // The memory image uncompressed, its two blocks and the file header: a
    // compressed file of pages that do not compress is barely larger.
    return qint64(m_table.memoryPages()) * ImageGeometry::PageSize + 64 * 1024;
}

// Holds the gauge clock's present value as the end of recording, so later changes to rtcTime do
// not alter it. It stays valid until writeBinInBackground() has used it for a file.
void TuvoDevice::fixStopTime()
{
    m_stopTimeValid = true;
    m_stopTime = m_facts.rtcTime;
}

std::optional<qint64> TuvoDevice::fixedStopTime() const
{
    return m_stopTimeValid ? std::optional<qint64>(m_stopTime) : std::nullopt;
}

// Success is told with the gauge's id, failure with the port, since no gauge was identified there.
void TuvoDevice::searched(bool found)
{
    if (found)
        emit toolFound(m_facts.id);
    else
        emit anotheToolFound(m_facts.port);
}

// Writes the file while the state stays current, which keeps the device busy. The state must
// remain active until stateDone(); otherwise onReply() would finish it before the file is
// complete.
void TuvoDevice::writeBinInBackground(const QString& wantedPath, bool asDataFile, IToolState* state,
                                      const DataFileWriter::FollowUp& followUp)
{
    // The file is named: a later read must not take the same end of recording.
    m_stopTimeValid = false;
    // Silences the link's timer during the write; the port itself stays open until the state
    // finishes.
    m_link.stop();
    const QString path = FileNameClaims::claim(wantedPath);
    const auto done = [this, path, state](const DataFileWriter::Outcome& outcome) {
        // Given back on success and failure alike, so that the name does not stay claimed.
        FileNameClaims::release(path);
        if (outcome.written) {
            m_lastFileName = path;
            m_facts.lastError.clear();
        } else {
            // Never claim a file that is not there; say why it is not.
            m_lastFileName.clear();
            m_facts.lastError = QStringLiteral("%1: %2").arg(path, outcome.error);
            DeviceLog::line(m_table, "writeBinInBackground", QStringLiteral(" not written ") + m_facts.lastError);
        }
        if (!outcome.followUpError.isEmpty()) {
            // The data are safe; the operator learns what is missing beside them.
            QString& damage = m_facts.lastDamage;
            // Several messages are joined, "a" and "b" becoming "a; b", so an earlier one is not
            // lost.
            damage += (damage.isEmpty() ? QString() : QStringLiteral("; ")) + outcome.followUpError;
            DeviceLog::line(m_table, "writeBinInBackground", QStringLiteral(" ") + outcome.followUpError);
        }
        stateDone(state);
    };
    m_fileWriter.write(path, asDataFile, done, followUp);
}

// Saves the pages of a read that broke off. It is called while the state is still current, and the
// flag it sets tells endSequence() to leave the closing signals to the handler below.
void TuvoDevice::keepPagesInBackground(const QString& path, bool claimed, const DataFileWriter::FollowUp& followUp)
{
    IToolState* state = m_current;
    m_keepingPages = true;
    const auto done = [this, path, claimed, state](const DataFileWriter::Outcome& outcome) {
        // Only a path the caller has claimed may be given back here.
        if (claimed)
            FileNameClaims::release(path);
        // A written file can still have a failed follow-up, which counts as a failure too; empty
        // text means that everything succeeded.
        QString failure = outcome.written ? outcome.followUpError : QStringLiteral("%1: %2").arg(path, outcome.error);
        if (failure.isEmpty()) {
            DeviceLog::line(m_table, "keepPagesInBackground", QStringLiteral(" kept in ") + path);
        } else {
            failure = tr("the pages read could not be kept: %1").arg(failure);
            m_facts.keptPages = 0;
            QString& error = m_facts.lastError;
            // Appended, so that the reason the read broke off stays in front of the reason the
            // pages were not kept.
            error += (error.isEmpty() ? QString() : QStringLiteral("; ")) + failure;
            DeviceLog::line(m_table, "keepPagesInBackground", QStringLiteral(" ") + failure);
        }
        // Unplugged meanwhile: nobody waits for this sequence.
        if (m_current != state)
            return;
        // Freed before the signals, so that a receiver may begin the next operation at once.
        m_current = nullptr;
        emit timeOut(m_facts.port);
        emit deviceUpdate(m_facts.id);
    };
    m_fileWriter.write(path, true, done, followUp);
}
