#pragma once

#include <QString>

// Looks a shared text up in the current language at the moment it is shown;
// the shared constants themselves keep the language they were built in.
QString trUse(const QString& sourceText);
