/*
 * Turns an operator's text into seconds: a trailing "h" selects an offset from the first sample,
 * and other text goes to the zone's ISO reader.
 */
#include "analysis/PeriodTime.h"

#include <cmath>

namespace {

constexpr double SecondsPerHour = 3600.0;

} // namespace

bool PeriodTime::parse(const QString& text, const TimeZoneChoice& zone, double firstSample, double* seconds)
{
    const QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('h'))) {
        bool ok = false;
        // With a first sample at 1000, "12.5h" gives 1000 + 45000 = 46000.
        const double hours = t.left(t.size() - 1).toDouble(&ok);
        if (!ok || !std::isfinite(hours))
            return false;
        *seconds = firstSample + hours * SecondsPerHour;
        return true;
    }
    return zone.parseIso(t, seconds) == TimeZoneChoice::Parsed::Time;
}
