#include "framework/LogBuilder.h"

#include "framework/DamageText.h"
#include "framework/TuvoVersion.h"
#include "model/DiagLog.h"
#include "model/InterfaceText.h"
#include "model/LogChannel.h"
#include "model/TranslateAtUse.h"

LogBuilder::LogBuilder(TuvoVersion& version, bool convertsWithoutCalibration, const QString& deviceName)
    : m_version(version)
    , m_convertsWithoutCalibration(convertsWithoutCalibration)
    , m_deviceName(deviceName)
{
}

bool LogBuilder::runWithProgress(void (TuvoVersion::*work)(quint64))
{
    // Progress is told once per percent, and the work between two percents
    // runs in one call.
    while (m_version.position() < m_version.pageCount()) {
        if (cancelled && cancelled())
            return false;
        const quint64 position = m_version.position();
        const quint64 total = m_version.pageCount();
        const quint64 percent = position * 100 / total;
        if (percent != m_shown) {
            m_shown = percent;
            if (onProgress)
                onProgress(quint32(percent));
        }
        const quint64 nextPercentAt = ((percent + 1) * total + 99) / 100;
        (m_version.*work)(qMax<quint64>(1, nextPercentAt - position));
    }
    return true;
}

QSharedPointer<DataLog> LogBuilder::open(const QString& fileName)
{
    return build(fileName, false);
}

QSharedPointer<DataLog> LogBuilder::openIfTaken(const QString& fileName)
{
    return build(fileName, true);
}

QSharedPointer<DataLog> LogBuilder::build(const QString& fileName, bool onlyTaken)
{
    const bool opened = m_version.openFile(fileName);
    if (onlyTaken && !m_version.fileTaken())
        return {};
    if (onTitle)
        onTitle(trUse(InterfaceText::ReadingDataFromFile));
    if (!runWithProgress(&TuvoVersion::parsePages))
        return {};

    QStringList damage;
    if (!m_version.fileDamage().isEmpty())
        damage << m_version.fileDamage();
    // A file that did not open says why, or its empty log would show as nothing.
    else if (!opened)
        damage << m_version.openFailure();
    damage << m_version.averagingDamage();
    const quint64 damagedPages = m_version.skippedPages() - m_version.erasedPages();
    if (damagedPages > 0)
        damage << DamageText::pages(
            damagedPages, m_version.pageCount() - m_version.erasedPages(), m_version.missingSamples());
    QList<LogChannel*> channels;
    const bool haveSamples = m_version.sampleCount() > 0;
    const TuvoVersion::CalibrationState calibration = m_version.calibrationState();
    // A partial calibration converts on a model that allows it; none at all,
    // a damaged or an out-of-range one never does: zeros or overflowing
    // numbers under degrees and megapascals are worse than raw counts.
    const bool converts = calibration == TuvoVersion::CalibrationState::Sound
        && (m_convertsWithoutCalibration || m_version.hasCalibration());
    if (haveSamples && converts) {
        m_version.createResultChannels();
        if (onTitle)
            onTitle(trUse(InterfaceText::CalibratingData));
        if (!runWithProgress(&TuvoVersion::convertSamples))
            return {};
        m_version.finishResults();
        channels = m_version.takeChannels();
    } else {
        channels = m_version.takeChannels();
        if (haveSamples) {
            // Raw counts under their own unit: never as degrees or megapascals.
            damage << DamageText::calibrationNotApplied(calibration == TuvoVersion::CalibrationState::Sound
                                                            ? TuvoVersion::CalibrationState::Absent
                                                            : calibration);
            showRawSignals(channels);
        }
    }
    for (const QString& sentence : qAsConst(damage))
        DiagLog::timed(Q_FUNC_INFO) << fileName << sentence;

    auto log = QSharedPointer<DataLog>::create(m_deviceName);
    for (LogChannel* channel : qAsConst(channels))
        log->addChannel(log->count(), channel);
    for (const QString& sentence : qAsConst(damage))
        log->addDamage(sentence);
    return log;
}

void LogBuilder::showRawSignals(const QList<LogChannel*>& channels)
{
    // Temperature and pressure signals follow the time channel.
    for (int c = 1; c <= 2 && c < channels.size(); ++c)
        channels.at(c)->visible = true;
}
