/*
 * Words a read record and the outcome of its checks as lines of text. lines(dataFile) finds and
 * loads the record, then passes it with its check to the other lines(), which does the formatting.
 * correctionWarnings() and correctionText() instead take a correction that is already worked out
 * and choose their words by its source, the first as a full warning, the second as a short phrase.
 */
#include "cli/ReadRecordBlock.h"

#include "import/ReadRecord.h"

#include <QFileInfo>

namespace {

// Converts before printing, so 14:00 at two hours ahead of UTC ends in T12:00:00Z. An invalid time
// becomes "unknown" instead of an empty string.
QString utc(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QStringLiteral("unknown");
}

QString orUnknown(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

// "first second", or first alone when second is empty.
QString joined(const QString& first, const QString& second)
{
    return second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

} // namespace

QStringList ReadRecordBlock::lines(const QString& dataFile)
{
    const QString path = ReadRecord::pathFor(dataFile);
    // Tested before loading, so that a data file without a record gives no lines, while a record
    // that exists but is refused still gives one.
    if (!QFileInfo::exists(path))
        return {};
    const ReadRecord record = ReadRecord::beside(dataFile);
    return lines(record, ReadRecordCheck::of(record, dataFile), path);
}

QStringList ReadRecordBlock::lines(const ReadRecord& record, const ReadRecordCheck& check, const QString& recordPath)
{
    // A refused record gives its reason and nothing else; none of its fields is printed.
    if (!record.isValid())
        return {QStringLiteral("Read record: %1: %2").arg(recordPath, record.refusal())};
    const double offset = record.clockOffsetSeconds();
    QStringList lines{QStringLiteral("Read record: %1").arg(recordPath)};
    // First, so that no fact below is taken for the file's without it.
    if (!check.agrees())
        lines << QStringLiteral("  Warning: the record disagrees: ") + check.summary();
    // The plus sign is added by hand because arg() writes only a minus: 2.5 gives "+2.5 s", -2.5
    // gives "-2.5 s" and zero gives "+0 s". An empty model with serial 1234 reads "unknown 1234",
    // so the serial is not taken for the model.
    lines << QStringList{QStringLiteral("  Read at: %1").arg(utc(record.readAt())),
                         QStringLiteral("  Gauge clock: %1").arg(utc(record.gaugeClockAt())),
                         QStringLiteral("  Clock offset: %1%2 s (gauge minus computer)")
                             .arg(offset >= 0 ? QStringLiteral("+") : QString())
                             .arg(offset),
                         QStringLiteral("  Software: ")
                             + joined(orUnknown(record.software()), record.softwareVersion()),
                         QStringLiteral("  Gauge: ") + joined(orUnknown(record.model()), record.serial()),
                         QStringLiteral("  Port: %1").arg(orUnknown(record.port()))};
    // The vendor id alone decides whether the pair is printed.
    lines << (record.usbVendorId().isEmpty()
                  ? QStringLiteral("  USB ids: none")
                  : QStringLiteral("  USB ids: %1:%2").arg(record.usbVendorId(), record.usbProductId()));
    lines << QStringLiteral("  Pages: %1 recorded, %2 read").arg(record.recordedPages()).arg(record.pagesRead());
    lines << (record.resumed() ? QStringLiteral("  Resumed: yes, from page %1").arg(record.resumedFromPage())
                               : QStringLiteral("  Resumed: no"));
    // A negative size leaves the line out; zero counts as a size and is printed.
    if (record.dataFileBytes() >= 0)
        lines << QStringLiteral("  Data file bytes: %1").arg(record.dataFileBytes());
    lines << QStringLiteral("  SHA-256: %1").arg(orUnknown(record.dataFileSha256()));
    return lines;
}

QStringList ReadRecordBlock::correctionWarnings(const QString& dataFile, const ReadRecordCheck::Correction& correction)
{
    const QString path = ReadRecord::pathFor(dataFile);
    const QString problems = correction.problems.join(QStringLiteral("; "));
    switch (correction.source) {
    case ReadRecordCheck::Correction::Source::Refused:
        return {QStringLiteral("Warning: read record %1: %2; its clock offset is not applied").arg(path, problems)};
    case ReadRecordCheck::Correction::Source::Disagrees:
        return {QStringLiteral("Warning: read record %1 disagrees: %2; its clock offset is not applied")
                    .arg(path, problems)};
    case ReadRecordCheck::Correction::Source::NoRecord:
    case ReadRecordCheck::Correction::Source::Record:
        break;
    }
    return {};
}

QString ReadRecordBlock::correctionText(const ReadRecordCheck::Correction& correction)
{
    switch (correction.source) {
    case ReadRecordCheck::Correction::Source::Record:
        // Zero gets no sign here, unlike the offset in lines(). Eight significant digits turn
        // 12345.6789 into "+12345.679 s".
        return QStringLiteral("%1%2 s, from its read record")
            .arg(correction.seconds > 0.0 ? QStringLiteral("+") : QString())
            .arg(correction.seconds, 0, 'g', 8);
    case ReadRecordCheck::Correction::Source::Refused:
        return QStringLiteral("not applied (its read record cannot be read)");
    case ReadRecordCheck::Correction::Source::Disagrees:
        return QStringLiteral("not applied (its read record disagrees)");
    case ReadRecordCheck::Correction::Source::NoRecord:
        // Leaves the switch for the "none" below.
        break;
    }
    return QStringLiteral("none");
}
