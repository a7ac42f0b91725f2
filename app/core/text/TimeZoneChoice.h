#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The time zone the program shows and exports local times in: the
// computer's own (the default, as the operator sees it on the desk), UTC,
// or a named IANA zone. Read-only after it is made; copies are cheap.
class TimeZoneChoice
{
public:
    enum class Kind { Computer, Utc, Named };

    // The computer's zone.
    TimeZoneChoice() = default;
    static TimeZoneChoice utc();

    // "local", "UTC" (any letter case) or an IANA name such as
    // "Asia/Yekaterinburg"; false with the reason for anything else.
    static bool fromName(const QString& name, TimeZoneChoice* zone, QString* error = nullptr);

    Kind kind() const { return m_kind; }
    bool isComputer() const { return m_kind == Kind::Computer; }
    // What fromName() reads back: "local", "UTC" or the IANA name.
    QString name() const;
    // The IANA name of a named zone; empty otherwise.
    QByteArray ianaId() const { return m_id; }

    // Seconds to add to UTC for the local time at that instant.
    int offsetAt(qint64 utcSeconds) const;
    // "UTC+05:00", "UTC-03:30", "UTC+00:00".
    static QString offsetText(int offsetSeconds);
    // For titles and file headers: "UTC+05:00" for UTC and the computer's
    // zone, "Asia/Yekaterinburg, UTC+05:00" for a named one; the offset is
    // the one at that instant.
    QString label(qint64 utcSeconds) const;

    // The instant as a date and time of this zone.
    QDateTime toDateTime(qint64 utcSeconds) const;
    enum class Parsed {
        Time,
        // Not an ISO 8601 date and time.
        NotIso,
        // A local time the zone skips (a daylight-saving gap).
        Skipped,
    };
    // An ISO 8601 date and time; one without a zone or offset is read in
    // this zone. A local time the zone has twice (the hour repeated when
    // daylight saving ends) is its first occurrence. utcSeconds is set only
    // for Parsed::Time.
    Parsed parseIso(const QString& text, double* utcSeconds) const;

private:
    // A name of the system's time zone database.
    static bool inDatabase(const QByteArray& id);

    Kind m_kind = Kind::Computer;
    QByteArray m_id;
};
