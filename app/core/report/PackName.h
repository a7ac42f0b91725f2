#pragma once

#include <QDate>
#include <QString>

class JobHeader;

// Names of the pack and of its members, made from outside text (a well's
// name from a job file, a data file's name): they must stay a single name in
// the folder they are meant for, on any file system the pack may be written
// to, a FAT USB stick included.
class PackName
{
public:
    // Longer names are cut, in UTF-8 bytes on a character's boundary: a
    // file name has at most 255 bytes (120 CJK characters are 360), and the
    // suffixes " (12).zip" or ".partial" still have to fit.
    static constexpr int MaxBytes = 200;

    // text as one file name: path separators, control characters and the
    // characters FAT refuses become "_", leading dots and blanks go (no
    // "..", no hidden file), trailing dots and blanks too (FAT drops them);
    // fallback when nothing is left.
    static QString safe(const QString& text, const QString& fallback);

    // The pack's name without ".zip": the job's well and its start date
    // ("Well 12 2026-12-01"); without a well "Data pack" and the date; the
    // date is the first log's when the job gives none.
    static QString forJob(const JobHeader& job, const QDate& firstLogDate);

    // The n-th name tried for base.suffix: n = 1 is "base.suffix", then
    // "base (2).suffix", "base (3).suffix", ...
    static QString candidate(const QString& base, const QString& suffix, int n);

private:
    // The longest start of text of at most maxBytes in UTF-8 that ends on a
    // character's boundary.
    static QString cut(const QString& text, int maxBytes);
};
