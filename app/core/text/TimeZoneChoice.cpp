#include "text/TimeZoneChoice.h"

#include <QObject>

#include <cstdlib>

TimeZoneChoice TimeZoneChoice::utc()
{
    TimeZoneChoice zone;
    zone.m_kind = Kind::Utc;
    return zone;
}

bool TimeZoneChoice::fromName(const QString& name, TimeZoneChoice* zone, QString* error)
{
    const QString trimmed = name.trimmed();
    TimeZoneChoice chosen;
    if (trimmed.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0) {
        *zone = chosen;
        return true;
    }
    if (trimmed.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0) {
        *zone = utc();
        return true;
    }
    const QByteArray id = trimmed.toUtf8();
    // QTimeZone also takes fixed "UTC+05:00"-style ids; only the names of
    // the zone database are taken, so that the offsets follow the zone's rules.
    if (id.isEmpty() || id.startsWith("UTC") || !QTimeZone::isTimeZoneIdAvailable(id)) {
        if (error)
            *error = QObject::tr("unknown time zone: %1 (local, UTC or a name such as Europe/Moscow)").arg(name);
        return false;
    }
    chosen.m_kind = Kind::Named;
    chosen.m_id = id;
    *zone = chosen;
    return true;
}

QString TimeZoneChoice::name() const
{
    switch (m_kind) {
    case Kind::Computer:
        return QStringLiteral("local");
    case Kind::Utc:
        return QStringLiteral("UTC");
    case Kind::Named:
        break;
    }
    return QString::fromUtf8(m_id);
}

int TimeZoneChoice::offsetAt(qint64 utcSeconds) const
{
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC);
    switch (m_kind) {
    case Kind::Computer: {
        // As LocalClock does: from the local date and time, which stays right
        // in an hour repeated without a change of daylight saving.
        const QDateTime local = instant.toLocalTime();
        return int(QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch() - utcSeconds);
    }
    case Kind::Utc:
        return 0;
    case Kind::Named:
        break;
    }
    return QTimeZone(m_id).offsetFromUtc(instant);
}

QString TimeZoneChoice::offsetText(int offsetSeconds)
{
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString TimeZoneChoice::label(qint64 utcSeconds) const
{
    const QString offset = offsetText(offsetAt(utcSeconds));
    return m_kind == Kind::Named ? name() + QStringLiteral(", ") + offset : offset;
}

QDateTime TimeZoneChoice::toDateTime(qint64 utcSeconds) const
{
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC);
    switch (m_kind) {
    case Kind::Computer:
        return instant.toLocalTime();
    case Kind::Utc:
        return instant;
    case Kind::Named:
        break;
    }
    return instant.toTimeZone(QTimeZone(m_id));
}

bool TimeZoneChoice::parseIso(const QString& text, double* utcSeconds) const
{
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return false;
    // Without "Z" or an offset Qt reads the text as the computer's time.
    if (time.timeSpec() == Qt::LocalTime) {
        if (m_kind == Kind::Utc)
            time = QDateTime(time.date(), time.time(), Qt::UTC);
        else if (m_kind == Kind::Named)
            time = QDateTime(time.date(), time.time(), QTimeZone(m_id));
    }
    if (!time.isValid())
        return false;
    *utcSeconds = double(time.toMSecsSinceEpoch()) / 1000.0;
    return true;
}
