/*
 * Turns outside text into file names that fit a byte limit. Refused characters are replaced first,
 * then the start is trimmed, the rest is cut to length and the end is trimmed last. A pack's name
 * goes through this twice, once for the well alone and once for the whole name.
 */
#include "report/PackName.h"

#include "report/JobHeader.h"

namespace {

bool refused(QChar c)
{
    static const QString Forbidden = QStringLiteral("/\\<>:\"|?*");
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
        || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph || Forbidden.contains(c);
}

bool trimmed(QChar c)
{
    return c == QLatin1Char('.') || c.isSpace();
}

} // namespace

QString PackName::safe(const QString& text, const QString& fallback)
{
    QString name;
    for (const QChar c : text)
        name += refused(c) ? QLatin1Char('_') : c;
    int start = 0;
    while (start < name.size() && trimmed(name.at(start)))
        ++start;
    name = cut(name.mid(start), MaxBytes);
    // The end is trimmed after the cut, because the cut can itself leave a blank or a dot there.
    while (!name.isEmpty() && trimmed(name.at(name.size() - 1)))
        name.chop(1);
    return name.isEmpty() ? fallback : name;
}

QString PackName::forJob(const JobHeader& job, const QDate& firstLogDate)
{
    const QDate date = job.jobStart.isValid() ? job.jobStart : firstLogDate;
    const QString dateText = date.isValid() ? date.toString(Qt::ISODate) : QString();
    // The well is cut, not the date, when the name would be too long.
    const QString well = cut(safe(job.well.simplified(), QString()), MaxBytes - 11);
    // The 11 bytes kept free above are the blank and a date such as "2026-12-01": 189 + 11 = 200.
    const QString name =
        well.isEmpty() ? QStringLiteral("Data pack %1").arg(dateText) : well + QLatin1Char(' ') + dateText;
    return safe(name, QStringLiteral("Data pack"));
}

QString PackName::candidate(const QString& base, const QString& suffix, int n)
{
    const QString dotted = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    return n <= 1 ? base + dotted : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(dotted);
}

QString PackName::cut(const QString& text, int maxBytes)
{
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character of two QChars and 4 bytes, and is taken or left as a
        // whole.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const uint code = pair ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1)) : text.at(end).unicode();
        const int size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}
