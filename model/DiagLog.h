#pragma once

#include <QDebug>

// Diagnostic lines: information level, default category. The timed form
// starts with the current UTC time, both forms with the emitting function's
// signature (pass Q_FUNC_INFO); QDebug then quotes texts and brackets lists.
class DiagLog
{
public:
    static QDebug timed(const char* signature);
    static QDebug plain(const char* signature);
};
