#include "archive/ArchiveRun.h"

namespace {
const QString Format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");
}

QString ArchiveRun::timeText(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Format) : QString();
}

QDateTime ArchiveRun::timeFrom(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    QDateTime time = QDateTime::fromString(text, Format);
    time.setTimeSpec(Qt::UTC);
    return time;
}
