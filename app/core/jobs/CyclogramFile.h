#pragma once

#include "model/Cyclogramma.h"
#include "model/ProgramLimits.h"

#include <QString>

// A sampling program as plain text, one step per line:
//
//     duration  sampling  interval  continuous
//     2h30m     on        10        off
//     1d        off                            # interval and continuous may be left out
//
// The duration is in seconds, or made of d, h, m and s parts in that order;
// sampling and continuous are on or off; the interval is in seconds. "#"
// starts a comment. A step sampling off gets interval 1. How many steps and
// which intervals a program may have is the gauge models' to say: the file
// is read against the limits their drivers give.
class CyclogramFile
{
public:
    // Any program a gauge takes, with comments, fits many times over.
    static constexpr int MaxFileBytes = 64 * 1024;

    explicit CyclogramFile(const ProgramLimits& limits);

    // A regular file of at most MaxFileBytes of UTF-8 text without NUL bytes.
    bool load(const QString& path);
    // The file's bytes: refused with the line of a NUL byte or of bytes
    // that are not UTF-8.
    bool parseBytes(const QByteArray& bytes);
    bool parse(const QString& text);
    // The program as text that parse() reads back to the same steps: each
    // duration in d, h, m and s parts, a step sampling off on two fields.
    // A program parse() would refuse (a zero duration, too many steps) is
    // written all the same, so that the caller can show parse()'s reason.
    static QString write(const Cyclogramma& program);

    Cyclogramma cyclogram() const { return m_cyclogram; }
    // "line N: reason", or the reason alone when no line is to blame; in the
    // language of the moment it failed (the window's, English on the command line).
    QString errorString() const;
    // 1-based; 0 when the error concerns the file as a whole.
    int errorLine() const { return m_errorLine; }

private:
    bool parseLine(const QString& line, int number);
    bool fail(int line, const QString& reason);

    ProgramLimits m_limits;
    Cyclogramma m_cyclogram;
    QString m_error;
    int m_errorLine = 0;
};
