#pragma once

// A flow or shut-in period of a log, between two times in seconds since
// 1970-01-01 UTC.
struct Period
{
    enum class Kind { DrawDown, BuildUp };

    Kind kind = Kind::BuildUp;
    double start = 0.0;
    double end = 0.0;
};
