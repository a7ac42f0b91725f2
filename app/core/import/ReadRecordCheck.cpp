/*
 * Compares a record with its data file and with itself, gathers what does not match as flags, and
 * turns the outcome into the seconds to add to the data's times. The check keeps the values it
 * compared, so that the disagreements can be worded later. One flag of any kind is enough to
 * withhold the correction.
 */
#include "import/ReadRecordCheck.h"

#include "import/ReadRecord.h"
#include "model/DiagLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ReadRecordCheck", text);
}

// Up to 15 significant digits and no trailing zeros: 1234567.5 stays so, where the default six
// digits would give 1.23457e+06.
QString seconds(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

ReadRecordCheck ReadRecordCheck::of(const ReadRecord& record, const QString& dataFile)
{
    ReadRecordCheck check;
    if (!record.isValid())
        return check;

    check.m_recordBytes = record.dataFileBytes();
    // A size of 0 is a noted size; -1 means none. With neither size nor digest noted, the file is
    // not opened.
    if (record.dataFileBytes() >= 0 || !record.dataFileSha256().isEmpty()) {
        QFile file(dataFile);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
            check.m_disagreements |= FileUnreadable;
            check.m_fileError = file.errorString();
        } else {
            check.m_fileBytes = file.size();
            if (record.dataFileBytes() >= 0 && record.dataFileBytes() != file.size())
                check.m_disagreements |= FileBytes;
            // toHex gives lower-case digits, the only ones readHex lets into a record, so
            // comparing the texts is enough.
            if (!record.dataFileSha256().isEmpty()
                && QString::fromLatin1(hash.result().toHex()) != record.dataFileSha256())
                check.m_disagreements |= FileSha256;
        }
    }

    check.m_offset = record.clockOffsetSeconds();
    if (record.gaugeClockAt().isValid()) {
        // Positive when the gauge is ahead. Read at 12:00:00 with the gauge at 12:00:05 gives 5: a
        // noted offset of 5.4 passes, one of 8 is 3 off and disagrees.
        check.m_clocks = double(record.readAt().secsTo(record.gaugeClockAt()));
        if (std::abs(check.m_offset - check.m_clocks) > ClockSlackSeconds)
            check.m_disagreements |= OffsetAgainstClocks;
    }
    // Tested apart from the clocks: both may agree on an absurd offset, or the gauge clock may not
    // be noted.
    if (std::abs(check.m_offset) > MaxOffsetSeconds)
        check.m_disagreements |= OffsetImplausible;

    if (!check.agrees())
        DiagLog::plain(Q_FUNC_INFO) << "read record of" << dataFile << "disagrees:" << check.summary();
    return check;
}

ReadRecordCheck::Correction ReadRecordCheck::correction(const ReadRecord& record, const ReadRecordCheck& check)
{
    Correction correction;
    // Tested first: the check of an invalid record has no flags and would pass as agreeing.
    if (!record.isValid()) {
        if (!record.refusal().isEmpty()) {
            correction.source = Correction::Source::Refused;
            correction.problems << record.refusal();
        }
    } else if (!check.agrees()) {
        correction.source = Correction::Source::Disagrees;
        correction.problems = check.texts();
    } else {
        correction.source = Correction::Source::Record;
        // The offset is gauge minus computer, so a gauge 5 s ahead gives -5.
        correction.seconds = -record.clockOffsetSeconds();
    }
    return correction;
}

ReadRecordCheck::Correction ReadRecordCheck::correctionFor(const QString& dataFile)
{
    const ReadRecord record = ReadRecord::beside(dataFile);
    return correction(record, of(record, dataFile));
}

QStringList ReadRecordCheck::texts() const
{
    QStringList texts;
    if (m_disagreements.testFlag(FileUnreadable))
        texts << tr("the data file cannot be read to compare: %1").arg(m_fileError);
    if (m_disagreements.testFlag(FileBytes))
        texts << tr("the data file has %1 bytes, the record says %2").arg(m_fileBytes).arg(m_recordBytes);
    if (m_disagreements.testFlag(FileSha256))
        texts << tr("the data file's SHA-256 is not the record's");
    if (m_disagreements.testFlag(OffsetAgainstClocks))
        texts << tr("its clock offset %1 s is not the gauge clock minus the read time, %2 s")
                     .arg(seconds(m_offset), seconds(m_clocks));
    // The limit is worded from the constant: 157788000 s at 31557600 s a year shows as 5.
    if (m_disagreements.testFlag(OffsetImplausible))
        texts << tr("its clock offset %1 s is more than %2 years")
                     .arg(seconds(m_offset))
                     .arg(MaxOffsetSeconds / (365.25 * 86400.0));
    return texts;
}

QString ReadRecordCheck::summary() const
{
    return texts().join(QStringLiteral("; "));
}
