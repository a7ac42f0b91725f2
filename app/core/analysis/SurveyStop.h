#pragma once

// A place where the gauge stood still on its way into the well: from start
// to end (seconds since 1970 UTC), with the pressure (pascals) and the
// temperature (degrees Celsius; not a number when the log has none) it
// settled at.
struct SurveyStop
{
    double start = 0.0;
    double end = 0.0;
    double pressure = 0.0;
    double temperature = 0.0;
};
