#include "framework/TuvoDevice.h"

#include "framework/Calibration.h"
#include "framework/DataFile.h"
#include "model/DiagLog.h"

#include <QDateTime>
#include <QDir>
#include <QThread>

#include <memory>

TuvoDevice::TuvoDevice(const ProtocolTable& table, QObject* parent)
    : IDevice(parent)
    , m_table(table)
    , m_txBuffer(table.txBufferSize, '\0')
{
    connect(&m_timer, &QTimer::timeout, this, &TuvoDevice::onTimer);
    connect(&m_port, &QSerialPort::readyRead, this, &TuvoDevice::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &TuvoDevice::onPortError);
}

TuvoDevice::~TuvoDevice()
{
    // A file being written holds data that cannot be read again: let it land.
    for (QThread* writer : qAsConst(m_writers)) {
        writer->wait();
        delete writer;
    }
}

void TuvoDevice::logLine(const char* function, const QString& text) const
{
    const QByteArray signature = QByteArray("void ") + m_table.deviceClass + "::" + function + "()";
    if (text.isEmpty())
        DiagLog::timed(signature.constData());
    else
        DiagLog::timed(signature.constData()) << text;
}

void TuvoDevice::begin(IToolState& state, bool isSearch)
{
    if (m_current || m_port.isOpen()) {
        // One operation at a time: the running one is left undisturbed.
        if (isSearch)
            emit anotheToolFound(m_portName);
        else
            emit timeOut(m_portName);
        return;
    }
    m_port.setPortName(m_portName);
    if (!m_port.open(QIODevice::ReadWrite)) {
        logLine("begin", QStringLiteral(" cannot open %1: %2").arg(m_portName, m_port.errorString()));
        if (isSearch)
            emit anotheToolFound(m_portName);
        else
            emit timeOut(m_portName);
        return;
    }
    m_txLength = 0;
    m_expectedLength = 0;
    m_discardRx = false;
    m_rxBuffer.clear();
    m_rxCount = 0;
    m_current = &state;
    state.start();
    if (m_current == &state && !state.isActive())
        finishCurrent();
}

bool TuvoDevice::isNeeded(const QByteArray& block)
{
    const QByteArray signature = QByteArray("virtual bool ") + m_table.modelClass + "::isNeeded(const QByteArray&)";
    const Descriptor found = parseDescriptor(block);
    if (!modelDisplayName().contains(found.name)) {
        if (m_table.logsIdentityChecks)
            DiagLog::plain(signature.constData()) << "descriptor name is not valid";
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const int accepted = m_table.acceptedSoftVersion[size_t(i)];
        if (accepted >= 0 && found.soft_version[size_t(i)] != quint32(accepted)) {
            if (m_table.logsIdentityChecks)
                DiagLog::plain(signature.constData()) << "descriptor soft_version is not valid: " << i;
            return false;
        }
    }
    // A re-read after a serial-number write keeps the calibration learned before.
    Descriptor identity = found;
    identity.calibration_date = m_descriptor.calibration_date;
    identity.calibration_valid = m_descriptor.calibration_valid;
    m_descriptor = identity;
    return true;
}

void TuvoDevice::parsingCalibration(const QByteArray& block)
{
    if (m_table.logsIdentityChecks) {
        const QByteArray signature = QByteArray("virtual void ") + m_table.modelClass + "::parsingCalibration(const QByteArray&)";
        DiagLog::plain(signature.constData()) << block.toHex();
    }
    Calibration calibration;
    calibration.read(block, 1);
    m_descriptor.calibration_date = calibration.date();
    m_descriptor.calibration_valid = calibration.date().isValid();
}

void TuvoDevice::find(const QString& interfaceName)
{
    m_portName = interfaceName;
    begin(m_scanState, true);
}

void TuvoDevice::writeCyclogramma(const Cyclogramma& cyclogram)
{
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
    setProperty("lastError", QString());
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

bool TuvoDevice::refuseLonger(const char* what, int size, int limit)
{
    // A shorter value is padded with zeros; a longer one would be cut on the
    // wire, so it is refused before anything is sent.
    if (size <= limit)
        return false;
    logLine("refuseLonger", QStringLiteral(" %1 of %2 bytes refused, at most %3").arg(QLatin1String(what)).arg(size).arg(limit));
    emit timeOut(m_portName);
    emit deviceUpdate(m_id);
    return true;
}

void TuvoDevice::writeCalibration(const QByteArray& block)
{
    if (refuseLonger("calibration block", block.size(), m_table.calibrationWriteLength))
        return;
    QByteArray padded = block;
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
        padded.append(QByteArray(m_table.serialLength - serial.size(), '\0'));
        m_serialNumberState.setSerial(padded, 0);
    } else {
        bool ok = false;
        const quint32 number = serial.trimmed().toUInt(&ok, 10);
        m_serialNumberState.setSerial(QByteArray(), ok ? number : 0);
    }
    begin(m_serialNumberState, false);
}

void TuvoDevice::interfaceRemoved()
{
    DiagLog::timed((QByteArray("virtual void ") + m_table.deviceClass + "::interfaceRemoved()").constData());
    m_timer.stop();
    closePort();
    m_id = -1;
    m_expectedLength = 0;
    // The state gets nothing more; the object may serve the next search.
    m_current = nullptr;
}

void TuvoDevice::sendCommand(quint8 code, int timeoutMs)
{
    m_rxCount = 0;
    m_rxBuffer.clear();
    m_discardRx = false;
    m_txBuffer[0] = char(code);
    m_expectedLength = replyLength(code);
    m_retriesLeft = MaxTransmissions;
    m_txLength = qMin(requestLength(code), m_txBuffer.size());
    m_timeoutMs = timeoutMs;
    transmit();
    startTimer();
}

void TuvoDevice::transmit()
{
    m_port.write(m_txBuffer.constData(), m_txLength);
    // Out now rather than on the next turn of the event loop: a memory read
    // is tens of thousands of request/reply rounds.
    m_port.flush();
}

void TuvoDevice::startTimer()
{
    m_timer.start(qMax(1, int(m_timeoutMs * m_timeoutScale)));
}

void TuvoDevice::setTxWord(quint32 value)
{
    for (int i = 0; i < 4; ++i)
        m_txBuffer[1 + i] = char((value >> (8 * i)) & 0xFF);
}

void TuvoDevice::setTxPayload(const QByteArray& bytes)
{
    const int length = qMin(bytes.size(), m_txBuffer.size() - 1);
    std::copy_n(bytes.constData(), length, m_txBuffer.data() + 1);
}

void TuvoDevice::closePort()
{
    if (m_port.isOpen())
        m_port.close();
}

void TuvoDevice::onReadyRead()
{
    const QByteArray bytes = m_port.readAll();
    if (m_expectedLength == 0 || !m_current)
        return;
    if (m_discardRx) {
        m_discardRx = false;
        m_rxBuffer.clear();
    }
    m_rxBuffer += bytes;
    m_rxCount = m_rxBuffer.size();
    if (m_rxCount < m_expectedLength)
        return;

    m_timer.stop();
    IToolState* state = m_current;
    const QByteArray reply = m_rxBuffer;
    if (!state->rxProcess(reply)) {
        // An answer to something else counts as no answer: the timer re-sends.
        logLine("onReadyRead", QStringLiteral(" unexpected reply code %1").arg(quint8(reply.at(0))));
        m_rxBuffer.clear();
        m_rxCount = 0;
        startTimer();
        return;
    }
    if (m_current == state && !state->isActive())
        finishCurrent();
}

void TuvoDevice::finishCurrent()
{
    IToolState* state = m_current;
    m_current = nullptr;
    m_timer.stop();
    m_expectedLength = 0;
    state->finished();
}

void TuvoDevice::stateDone(IToolState* state)
{
    if (m_current != state) {
        // Unplugged while the file was written: nobody waits for this state.
        return;
    }
    finishCurrent();
}

void TuvoDevice::onTimer()
{
    m_timer.stop();
    if (m_txLength == 0 || !m_current)
        return;
    if (--m_retriesLeft > 0) {
        logLine("onTimer", QStringLiteral(" resend"));
        transmit();
        m_discardRx = true;
        startTimer();
        return;
    }
    endSequence();
}

void TuvoDevice::endSequence()
{
    // No sequence may hang: whatever the state would do next, the port is
    // released and whoever waits learns that this gauge did not answer.
    IToolState* state = m_current;
    m_current = nullptr;
    m_timer.stop();
    m_expectedLength = 0;
    if (state == &m_scanState) {
        logLine("onTimer", QStringLiteral(" anotheToolFound"));
        closePort();
        emit anotheToolFound(m_portName);
        return;
    }
    state->timeout();
    closePort();
    emit timeOut(m_portName);
    emit deviceUpdate(m_id);
}

void TuvoDevice::onPortError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    // The other end is gone; Qt would report ReadError in a tight loop.
    logLine("onPortError", QStringLiteral(" %1").arg(m_port.errorString()));
    if (m_current)
        endSequence();
    else
        closePort();
}

void TuvoDevice::setSection(int key, const QByteArray& payload, int used, int size)
{
    QByteArray& section = m_bin.section(key);
    section = payload.left(used);
    section.append(QByteArray(qMax(0, size - section.size()), '\0'));
}

QString TuvoDevice::dataFilePath(const QString& folder, const QString& serial, const QDateTime& time) const
{
    QString safeSerial = serial;
    for (QChar& c : safeSerial) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('#'))
            c = QLatin1Char('_');
    }
    const QString name = QStringLiteral("%1-%2_%3.%4")
                             .arg(modelDisplayName(), safeSerial,
                                  time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")), fileSuffix());
    return QDir(folder).filePath(name);
}

void TuvoDevice::writeBinInBackground(const QString& path, bool asDataFile, IToolState* state)
{
    m_expectedLength = 0;
    struct Outcome
    {
        bool ok = false;
        QString error;
    };
    auto outcome = std::make_shared<Outcome>();
    QThread* writer = nullptr;
    if (asDataFile) {
        const QByteArray payload = m_bin.section(0) + m_bin.section(1) + m_bin.section(2);
        DataFileHeader header;
        header.formatMark = fileType();
        header.fileType = fileType();
        header.payloadSize = payload.size();
        writer = QThread::create([=] { outcome->ok = DataFile::writeDataFile(path, header, payload, &outcome->error); });
    } else {
        const Tuvo::TuvoBin bin = m_bin;
        writer = QThread::create([=] { outcome->ok = bin.save(path, &outcome->error); });
    }
    m_writers << writer;
    connect(writer, &QThread::finished, this, [this, writer, outcome, path, state] {
        m_writers.removeOne(writer);
        writer->deleteLater();
        if (outcome->ok) {
            m_lastFileName = path;
            setProperty("lastError", QString());
        } else {
            // Never claim a file that is not there; say why it is not.
            m_lastFileName.clear();
            const QString reason = QStringLiteral("%1: %2").arg(path, outcome->error);
            setProperty("lastError", reason);
            logLine("writeBinInBackground", QStringLiteral(" not written ") + reason);
        }
        stateDone(state);
    });
    writer->start();
}
