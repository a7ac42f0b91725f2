/*
 * Reads two options that several commands share, handing back a message for a bad value and
 * writing the caller's result only once the value is accepted.
 */
#include "cli/AnalysisOptions.h"

#include <QCommandLineParser>

QString AnalysisOptions::format(const QCommandLineParser& parser, const QString& command, const QStringList& formats,
                                int* format)
{
    const QString name = parser.value(QStringLiteral("format"));
    // No name means index 0; an unknown one gives -1, so with text|csv|json, csv sets 1 and xml is
    // refused.
    const int found = name.isEmpty() ? 0 : int(formats.indexOf(name));
    if (found < 0)
        return QStringLiteral("unknown format of %1: %2 (%3)").arg(command, name, formats.join(QLatin1Char('|')));
    *format = found;
    return QString();
}

QString AnalysisOptions::pressureUnit(const QCommandLineParser& parser, PressureUnit::Unit* unit)
{
    const QString name = parser.value(QStringLiteral("pressure-unit"));
    if (name.isEmpty())
        return QString();
    // Reading into a local keeps *unit untouched when the name is refused.
    PressureUnit::Unit read = PressureUnit::Psi;
    if (!PressureUnit::fromName(name, &read) || read == PressureUnit::Pascal)
        return QStringLiteral("unknown pressure unit: %1 (%2)").arg(name, PressureUnit::names().join(QLatin1Char('|')));
    *unit = read;
    return QString();
}
