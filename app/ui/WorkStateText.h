#pragma once

#include <QString>

// The coloured "[status Word]" line of a gauge, in the current language:
// blue when idle, green when recording, red for anything else.
QString workStateText(int workState);

// The red "[status No answer]" line of a gauge whose last sequence of
// commands went unanswered, with the job report's own words for it.
QString noAnswerText();
