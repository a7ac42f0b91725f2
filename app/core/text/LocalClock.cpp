#include "text/LocalClock.h"

#include "text/CivilDate.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#ifdef Q_OS_UNIX
#include <ctime>
#endif

namespace {

constexpr qint64 BlockSeconds = 900;
// About 30,000 years either side of 1970.
constexpr double TimeLimit = 1e12;
#ifdef Q_OS_UNIX
// The instants for which Qt takes the computer's local time from
// localtime_r() as it is, 1970 to 2037; outside them it has rules of its own.
constexpr qint64 SystemClockLast = 2145916799;
#endif

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

qint64 LocalClock::wholeSeconds(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    return qint64(std::trunc(qBound(-TimeLimit, seconds, TimeLimit)));
}

LocalClock::LocalClock(const TimeZoneChoice& zone)
    : m_kind(zone.kind())
{
    if (m_kind == TimeZoneChoice::Kind::Named)
        m_zone = QTimeZone(zone.ianaId());
#ifdef Q_OS_UNIX
    // What Qt does before each conversion, once for the clock.
    if (m_kind == TimeZoneChoice::Kind::Computer)
        tzset();
#endif
}

int LocalClock::offsetAt(qint64 utcSeconds) const
{
    if (m_kind == TimeZoneChoice::Kind::Utc)
        return 0;
    if (m_kind == TimeZoneChoice::Kind::Named)
        return m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC));
#ifdef Q_OS_UNIX
    // Where Qt reads the system's local time, read it directly: Qt calls
    // tzset() before each conversion, and with TZ unset the C library then
    // looks at /etc/localtime afresh each time, three calls to the file
    // system, which cost a TAB or BSP export more than all its times else.
    if (utcSeconds >= 0 && utcSeconds <= SystemClockLast) {
        const std::time_t instant = std::time_t(utcSeconds);
        std::tm local{};
        // A leap second of a zone that counts them is left to Qt.
        if (localtime_r(&instant, &local) && local.tm_sec < 60) {
            const qint64 days = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).toJulianDay()
                - QDate(1970, 1, 1).toJulianDay();
            return int(days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec - utcSeconds);
        }
    }
#endif
    // From the local date and time rather than offsetFromUtc(): in the hour
    // repeated when clocks go back without a change of daylight saving (as
    // in Moscow in 2014), Qt maps the local time back to its first instance
    // and reports the offset before the change.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime);
    return int(QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch() - utcSeconds);
}

qint64 LocalClock::localSeconds(qint64 utcSeconds)
{
    const qint64 block = floorDiv(utcSeconds, BlockSeconds);
    if (!m_haveBlock || block != m_block) {
        const qint64 start = block * BlockSeconds;
        m_blockOffset = offsetAt(start);
        m_blockUniform = offsetAt(start + BlockSeconds - 1) == m_blockOffset;
        m_block = block;
        m_haveBlock = true;
    }
    return utcSeconds + (m_blockUniform ? m_blockOffset : offsetAt(utcSeconds));
}

LocalClock::Fields LocalClock::localFields(qint64 localSeconds)
{
    const qint64 days = floorDiv(localSeconds, 86400);
    const int rest = int(localSeconds - days * 86400);
    if (!m_haveDay || days != m_day) {
        CivilDate::fromDays(days, m_date.year, m_date.month, m_date.day);
        m_day = days;
        m_haveDay = true;
    }
    Fields result = m_date;
    result.hour = rest / 3600;
    result.minute = rest % 3600 / 60;
    result.second = rest % 60;
    return result;
}
