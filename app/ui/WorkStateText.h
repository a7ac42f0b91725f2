#pragma once

#include <QString>

// The coloured "[status Word]" line of a gauge, in the current language:
// blue when idle, green when recording, red for anything else.
QString workStateText(int workState);
