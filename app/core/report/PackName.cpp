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
    name = name.mid(start, MaxCharacters);
    // A cut must not leave half of a surrogate pair.
    if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
        name.chop(1);
    while (!name.isEmpty() && trimmed(name.at(name.size() - 1)))
        name.chop(1);
    return name.isEmpty() ? fallback : name;
}

QString PackName::forJob(const JobHeader& job, const QDate& firstLogDate)
{
    const QDate date = job.jobStart.isValid() ? job.jobStart : firstLogDate;
    const QString dateText = date.isValid() ? date.toString(Qt::ISODate) : QString();
    // The well is cut, not the date, when the name would be too long.
    const QString well = safe(job.well.simplified(), QString()).left(MaxCharacters - 11);
    const QString name =
        well.isEmpty() ? QStringLiteral("Data pack %1").arg(dateText) : well + QLatin1Char(' ') + dateText;
    return safe(name, QStringLiteral("Data pack"));
}

QString PackName::candidate(const QString& base, const QString& suffix, int n)
{
    const QString dotted = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    return n <= 1 ? base + dotted : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(dotted);
}
