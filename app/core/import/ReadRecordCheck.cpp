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

QString seconds(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

ReadRecordCheck ReadRecordCheck::of(const ReadRecord& record, const QString& dataFile)
{
    ReadRecordCheck check;
    if (!record.isValid())
        return check;

    if (record.dataFileBytes() >= 0 || !record.dataFileSha256().isEmpty()) {
        QFile file(dataFile);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
            check.add(FileUnreadable, tr("the data file cannot be read to compare: %1").arg(file.errorString()));
        } else {
            if (record.dataFileBytes() >= 0 && record.dataFileBytes() != file.size())
                check.add(FileBytes,
                          tr("the data file has %1 bytes, the record says %2")
                              .arg(file.size())
                              .arg(record.dataFileBytes()));
            if (!record.dataFileSha256().isEmpty()
                && QString::fromLatin1(hash.result().toHex()) != record.dataFileSha256())
                check.add(FileSha256, tr("the data file's SHA-256 is not the record's"));
        }
    }

    const double offset = record.clockOffsetSeconds();
    if (record.gaugeClockAt().isValid()) {
        const double clocks = double(record.readAt().secsTo(record.gaugeClockAt()));
        if (std::abs(offset - clocks) > ClockSlackSeconds)
            check.add(OffsetAgainstClocks,
                      tr("its clock offset %1 s is not the gauge clock minus the read time, %2 s")
                          .arg(seconds(offset), seconds(clocks)));
    }
    if (std::abs(offset) > MaxOffsetSeconds)
        check.add(OffsetImplausible,
                  tr("its clock offset %1 s is more than %2 years").arg(seconds(offset)).arg(
                      MaxOffsetSeconds / (365.25 * 86400.0)));

    if (!check.agrees())
        DiagLog::plain(Q_FUNC_INFO) << "read record of" << dataFile << "disagrees:" << check.summary();
    return check;
}

QString ReadRecordCheck::summary() const
{
    return m_texts.join(QStringLiteral("; "));
}

void ReadRecordCheck::add(Disagreement disagreement, const QString& text)
{
    m_disagreements |= disagreement;
    m_texts << text;
}
