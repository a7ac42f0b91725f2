#pragma once

#include <QByteArray>
#include <QString>

// Checks JSON text that comes from outside before Qt parses it. A key given
// twice in one object makes a file ambiguous (which value counts?), and Qt
// 5.15's parser also leaks the value it replaces; the readers of records we
// write refuse such a file instead.
class JsonKeys
{
public:
    // True when a key appears twice in one object, with the first such key
    // decoded; false when none does or when the text is not JSON (its
    // parser says why then).
    static bool repeatsKey(const QByteArray& text, QString* key);
};
