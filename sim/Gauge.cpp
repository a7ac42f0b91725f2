/*
 * Answers requests as a gauge would, from its own clock, memory, recorder and stored blocks. After
 * construction, prepare() fills the memory from a data file or by running the built-in program up
 * to the present. respond() then finds the command by its code byte, brings the recording up to
 * date, calls the handler and fits the reply to the length in the model's table. No timer drives
 * the recording; it advances only when a known request arrives. The clock runs at the time scale
 * of the options during a recording and at 1.0 otherwise.
 */
#include "sim/Gauge.h"

#include "sim/CycloProgram.h"
#include "sim/DataFileImage.h"
#include "sim/GaugeModel.h"
#include "sim/SimOptions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr quint32 StatusBusy = 1u << 0;
constexpr quint32 StatusRecording = 1u << 1;
constexpr quint32 StatusMemoryFull = 1u << 2;

constexpr int NameSize = 32;
constexpr int SerialTextSize = 16;
constexpr int UidSize = 12;

// A gauge that is told to record with nothing on record yet runs the
// built-in program for an hour; one that already holds S seconds of it runs
// it for 2 S, so it is half-way through.
constexpr quint32 FreshProgramLength = 3600;

// The result has exactly size bytes: longer text is cut, shorter text is filled with zeros, and
// text that fills the field has no zero after it.
QByteArray fixedText(const QByteArray& text, int size)
{
    QByteArray field = text.left(size);
    field.append(QByteArray(size - field.size(), '\0'));
    return field;
}

QByteArray littleEndianWord(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, reinterpret_cast<uchar*>(bytes.data()));
    return bytes;
}

} // namespace

// Members are initialised in the order the class declares them. m_recorder and m_calibration use
// m_memory and m_sensors, so those two must stay declared before them. The model and the options
// are kept as references and must outlive the gauge.
Gauge::Gauge(const GaugeModel& model, const SimOptions& options)
    : m_model(model)
    , m_options(options)
    , m_serialText(options.serial)
    , m_serialNumber(model.descriptorLayout == GaugeModel::DescriptorLayout::Short ? options.serial.toUInt() : 0)
    , m_clock(QDateTime::currentSecsSinceEpoch() - model.clockZero() + options.clockStartOffset)
    , m_memory(model)
    , m_sensors(model, seedOf(options.serial))
    , m_recorder(model, m_memory, m_sensors)
    , m_cyclogram(CycloProgram::erased(model))
    , m_calibration(m_sensors.block(model.calibrationSize))
{
    m_memory.setDamagedPages(options.damagedPages);
}

// This is the 32-bit FNV-1a hash of the UTF-8 text, so the same serial number gives the same seed
// in every run.
quint32 Gauge::seedOf(const QString& serial)
{
    quint32 hash = 2166136261u;
    for (char c : serial.toUtf8())
        hash = (hash ^ quint8(c)) * 16777619u;
    return hash;
}

bool Gauge::prepare(QString* error)
{
    if (!m_options.fromFile.isEmpty()) {
        DataFileImage image;
        if (!image.load(m_options.fromFile, m_model, error))
            return false;
        if (!m_memory.load(image.memory)) {
            *error = QStringLiteral("%1: %2 pages do not fit in a %3")
                         .arg(m_options.fromFile)
                         .arg(image.memory.size() / GaugeMemory::PageSize)
                         .arg(m_model.name);
            return false;
        }
        m_cyclogram = image.cyclogram;
        m_calibration = image.calibration;
    }

    const quint32 recorded = m_options.recordLength;
    // A data file that is only to be recorded on keeps its own cyclogram; a given record length
    // replaces it with the built-in program.
    if (m_options.hasRecordLength || (m_options.recording && m_options.fromFile.isEmpty())) {
        // A recorded length of 7200 gives a program of 14400 seconds, one of 600 gives the minimum
        // of 3600. The doubling is done in 64 bits so that it cannot wrap before it is capped.
        const quint32 length = m_options.recording
            ? std::max<quint32>(FreshProgramLength, quint32(std::min<quint64>(2ull * recorded, 0xFFFFFFFFull)))
            : recorded;
        m_cyclogram = CycloProgram::wellTest(m_model, length);
    }

    const qint64 now = m_clock.now();
    if (qint64(recorded) > now) {
        *error = QStringLiteral("--record-length %1 reaches back before the %2 clock's zero")
                     .arg(recorded)
                     .arg(m_model.name);
        return false;
    }
    if (recorded > 0) {
        // The recording starts in the past and is run forward to now, so its samples lead up to
        // the present.
        if (!startRecording(now - recorded)) {
            *error = QStringLiteral("the built-in program could not start");
            return false;
        }
        m_recorder.advanceTo(now);
        if (!m_options.recording)
            m_recorder.stop();
    } else if (m_options.recording && !startRecording(now)) {
        *error = QStringLiteral("cannot record: the cyclogram has no steps or the memory is full");
        return false;
    }
    // The recorder is asked, not the options, because the recording may have ended during
    // advanceTo().
    if (m_recorder.isRecording())
        m_clock.setRate(m_options.timeScale);
    else if (m_options.recording)
        qWarning("the memory filled up within the recorded length; the gauge does not record");
    return true;
}

QString Gauge::describe() const
{
    return QStringLiteral("%1 serial %2, %3 pages recorded%4")
        .arg(m_model.name, m_serialText)
        .arg(m_memory.recordedPages())
        .arg(m_recorder.isRecording() ? QStringLiteral(", recording") : QString());
}

QByteArray Gauge::respond(const QByteArray& request)
{
    // The code byte is read without a length check, so the request must not be empty.
    const GaugeModel::Command* command = m_model.command(quint8(request.at(0)));
    if (!command)
        return {};
    // This comes before the handler so that the status, the page count and the memory include the
    // samples due by now.
    catchUp();
    QByteArray reply(1, request.at(0));
    reply += (this->*command->handler)(request.mid(1, command->requestLength - 1));
    // Handlers may return fewer or more bytes than the table says; the reply leaves here with
    // exactly replyLength bytes, code included.
    if (reply.size() > command->replyLength)
        reply.truncate(command->replyLength);
    reply.append(QByteArray(command->replyLength - reply.size(), '\0'));
    return reply;
}

void Gauge::catchUp()
{
    if (!m_recorder.isRecording())
        return;
    m_recorder.advanceTo(m_clock.now());
    // Only the increase since the last warning is reported; otherwise the same samples would be
    // warned about at each request.
    if (m_recorder.clampedSamples() > m_reportedClamps) {
        qWarning("%d samples lie outside what the sensors can measure; they hold the nearest counts",
                 m_recorder.clampedSamples() - m_reportedClamps);
        m_reportedClamps = m_recorder.clampedSamples();
    }
    if (!m_recorder.isRecording()) {
        // The recording may have ended well before this request, so the normal rate is applied
        // from that moment and not from now.
        m_clock.setRateFrom(m_recorder.endedAt(), 1.0);
        qInfo("recording ended by itself (%s), %d pages recorded",
              m_memory.isFull() ? "memory full" : "end of the program",
              m_memory.recordedPages());
    }
}

bool Gauge::startRecording(qint64 second)
{
    // The block is decoded at each start, so a cyclogram written during a recording takes effect
    // at the next one.
    return m_recorder.start(second, CycloProgram::decode(m_model, m_cyclogram));
}

void Gauge::stopRecording()
{
    if (!m_recorder.isRecording())
        return;
    m_recorder.stop();
    m_clock.setRate(1.0);
    qInfo("recording stopped, %d pages recorded", m_memory.recordedPages());
}

quint32 Gauge::statusWord() const
{
    // Reading the status leaves the busy count as it is; only readBusyFlag() counts it down.
    quint32 status = 0;
    if (m_busyPolls > 0)
        status |= StatusBusy;
    if (m_recorder.isRecording())
        status |= StatusRecording;
    if (m_memory.isFull())
        status |= StatusMemoryFull;
    return status;
}

QByteArray Gauge::done(bool accepted) const
{
    return m_model.word(accepted ? 1 : 0);
}

QByteArray Gauge::readDescriptor(const QByteArray&)
{
    QByteArray block = fixedText(m_model.name.toLatin1(), NameSize);
    if (m_model.descriptorLayout == GaugeModel::DescriptorLayout::Long) {
        for (quint32 v : m_model.hardVersion)
            block += littleEndianWord(v);
        for (quint32 v : m_model.softVersion)
            block += littleEndianWord(v);
        block += fixedText(m_serialText.toUtf8(), SerialTextSize);
        // The id is the first 12 of the 20 hash bytes. It depends on the serial number alone, so
        // it stays the same between runs and changes when a new number is written.
        block += QCryptographicHash::hash("vandrel-gauge-sim:" + m_serialText.toUtf8(), QCryptographicHash::Sha1)
                     .left(UidSize);
    } else {
        // Each version number takes one byte here, against four in the long layout.
        for (quint32 v : m_model.hardVersion)
            block += char(v);
        for (quint32 v : m_model.softVersion)
            block += char(v);
        // The reply has room for the low three bytes of the number only.
        block += littleEndianWord(m_serialNumber);
    }
    return block;
}

QByteArray Gauge::readStatus(const QByteArray&)
{
    return m_model.word(statusWord());
}

QByteArray Gauge::readClock(const QByteArray&)
{
    // The clock counts in 64 bits and may lie outside the 32-bit reply, below zero included; the
    // nearest value that fits is sent.
    return m_model.word(quint32(std::clamp<qint64>(m_clock.now(), 0, 0xFFFFFFFF)));
}

QByteArray Gauge::setClock(const QByteArray& payload)
{
    if (m_options.refuseClock) {
        qInfo("clock write refused (--refuse-clock)");
        return done(false);
    }
    // Moving the clock under a running program would tear its page times.
    if (m_recorder.isRecording()) {
        qInfo("clock write refused: the gauge is recording");
        return done(false);
    }
    // Only the first accepted write is set off; a second one sets the exact time. Refused writes
    // return earlier and do not use this up.
    const qint64 offset = m_clockWritten ? 0 : m_options.clockOffset;
    m_clock.set(qint64(m_model.readWord(payload)) + offset);
    m_clockWritten = true;
    if (offset != 0)
        qInfo("clock set %lld s off (--clock-off)", static_cast<long long>(offset));
    return done(true);
}

QByteArray Gauge::readRecordedLength(const QByteArray&)
{
    return m_model.word(quint32(m_memory.recordedPages()));
}

QByteArray Gauge::eraseSector(const QByteArray& payload)
{
    if (m_recorder.isRecording()) {
        qInfo("erase refused: the gauge is recording");
        return done(false);
    }
    const quint32 sector = m_model.readWord(payload);
    if (!m_memory.eraseSector(sector)) {
        qInfo("erase refused: no sector %u (0 to %d)", sector, m_model.sectors() - 1);
        return done(false);
    }
    m_busyPolls = m_options.busyPolls;
    return done(true);
}

QByteArray Gauge::readBusyFlag(const QByteArray&)
{
    // With busyPolls at 3, the three reads after an erase or a cyclogram write answer 1 and the
    // fourth answers 0.
    const bool busy = m_busyPolls > 0;
    if (busy)
        --m_busyPolls;
    return QByteArray(1, busy ? '\1' : '\0');
}

QByteArray Gauge::readMemory(const QByteArray& payload)
{
    const quint32 address = m_model.readWord(payload);
    // The first model's reply starts with four bytes nobody reads; it
    // repeats the address there.
    QByteArray reply = m_model.readReplyPrefix > 0 ? m_model.word(address).left(m_model.readReplyPrefix) : QByteArray();
    reply += m_memory.read(address, m_model.pagesPerRead);
    return reply;
}

QByteArray Gauge::startStop(const QByteArray& payload)
{
    const quint32 value = m_model.readWord(payload);
    // A stop is accepted even when nothing is being recorded.
    if (value == 0) {
        stopRecording();
        return done(true);
    }
    if (value != 1)
        return done(false);
    // A repeated start is accepted but changes nothing, so a sender that lost the first reply can
    // ask again without restarting the program.
    if (m_recorder.isRecording())
        return done(true);
    if (!startRecording(m_clock.now())) {
        qInfo("start refused: %s", m_memory.isFull() ? "the memory is full" : "the cyclogram has no steps");
        return done(false);
    }
    m_clock.setRate(m_options.timeScale);
    qInfo("recording started");
    return done(true);
}

QByteArray Gauge::readCyclogram(const QByteArray&)
{
    // This happens once, and only after a cyclogram has been written. Flipping the lowest bit of
    // the first record changes its duration by one second, 180 to 181 for example; the stored
    // block stays intact, so the next read matches.
    if (m_options.cyclogramDiffersOnce && m_cyclogramWritten && !m_cyclogramAltered) {
        m_cyclogramAltered = true;
        QByteArray altered = m_cyclogram;
        altered[m_model.cyclogramRecordsAt] = char(altered.at(m_model.cyclogramRecordsAt) ^ 1);
        qInfo("cyclogram read back altered (--cyclogram-differs-once)");
        return altered;
    }
    return m_cyclogram;
}

QByteArray Gauge::writeCyclogram(const QByteArray& payload)
{
    // A write is accepted during a recording too; the running program keeps the steps it was
    // started with.
    m_cyclogram = payload;
    m_cyclogramWritten = true;
    m_busyPolls = m_options.busyPolls;
    return done(true);
}

QByteArray Gauge::writeSerialNumber(const QByteArray& payload)
{
    // The long layout takes the text up to the first zero byte, or the whole payload if there is
    // none; the short one takes a number. The sensors keep the seed of the serial number given in
    // the options.
    if (m_model.descriptorLayout == GaugeModel::DescriptorLayout::Long) {
        const int end = payload.indexOf('\0');
        m_serialText = QString::fromUtf8(end < 0 ? payload : payload.left(end));
    } else {
        m_serialNumber = m_model.readWord(payload);
        m_serialText = QString::number(m_serialNumber);
    }
    qInfo("serial number set to %s", qPrintable(m_serialText));
    return done(true);
}

QByteArray Gauge::readCalibration(const QByteArray&)
{
    return m_calibration;
}

QByteArray Gauge::writeCalibration(const QByteArray& payload)
{
    // Only the block that is read back changes; m_sensors, which the recorder works with, is not
    // touched.
    m_calibration = payload;
    qInfo("calibration block written");
    return done(true);
}

QByteArray Gauge::answerUnused(const QByteArray&)
{
    // respond() fills this up with zeros, so the sender still gets a reply of full length.
    return {};
}
