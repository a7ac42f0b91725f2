#include "text/TimeZoneChoice.h"

#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QTimeZone>

#include <cstdlib>

TimeZoneChoice TimeZoneChoice::utc()
{
    TimeZoneChoice zone;
    zone.m_kind = Kind::Utc;
    return zone;
}

bool TimeZoneChoice::inDatabase(const QByteArray& id)
{
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return true;
    // Qt lists only the zones of the database's table of regions; links and
    // fixed zones such as Etc/GMT-14 or EST5EDT are in the database too.
    if (id.contains("..") || id.startsWith('/') || !QTimeZone(id).isValid())
        return false;
    const QByteArray folder =
        qEnvironmentVariableIsEmpty("TZDIR") ? QByteArrayLiteral("/usr/share/zoneinfo") : qgetenv("TZDIR");
    return QFileInfo(QString::fromUtf8(folder + '/' + id)).isFile();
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
    if (id.isEmpty() || id.startsWith("UTC") || !inDatabase(id)) {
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

TimeZoneChoice::Parsed TimeZoneChoice::parseIso(const QString& text, double* utcSeconds) const
{
    const QString trimmed = text.trimmed();
    const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    // Without "Z" or an offset Qt reads the text as the computer's time, and
    // a time the computer's zone skips as no time at all: the fields are
    // read as UTC, and placed in this zone here.
    if (time.isValid() && time.timeSpec() != Qt::LocalTime) {
        *utcSeconds = double(time.toMSecsSinceEpoch()) / 1000.0;
        return Parsed::Time;
    }
    QDateTime fields = QDateTime::fromString(trimmed + QLatin1Char('Z'), Qt::ISODateWithMs);
    // A date alone takes no "Z": its midnight is the one Qt read.
    if (!fields.isValid() && time.isValid())
        fields = QDateTime(time.date(), time.time(), Qt::UTC);
    if (!fields.isValid())
        return Parsed::NotIso;
    const qint64 wallMs = fields.toMSecsSinceEpoch();
    const qint64 wall = fields.toSecsSinceEpoch();
    // Every offset in force within a day of the wall time; an instant
    // counts when the zone's offset there is the one that led to it.
    qint64 first = 0;
    bool found = false;
    for (const qint64 probe : {wall - 86400, wall, wall + 86400}) {
        const int offset = offsetAt(probe);
        const qint64 instant = wall - offset;
        if (offsetAt(instant) != offset || (found && instant >= first))
            continue;
        first = instant;
        found = true;
    }
    if (!found)
        return Parsed::Skipped;
    *utcSeconds = double(first) + double(wallMs - wall * 1000) / 1000.0;
    return Parsed::Time;
}
