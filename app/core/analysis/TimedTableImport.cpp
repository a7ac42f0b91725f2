/*
 * Turns a delimited text table into a log of times in seconds, pressures in megapascals and, where
 * present, temperatures in degrees Celsius. The header line is resolved first into a Layout of
 * column positions and units; probe and read share that step, so both judge a header by the same
 * rules. read then holds the whole file in one buffer and walks it with pointers into it, so the
 * buffer must stay unchanged until the last row is parsed. A row that cannot be parsed is counted
 * and passed over, and the import fails only when no row is left.
 */
#include "analysis/TimedTableImport.h"

#include "analysis/ImportedLog.h"
#include "analysis/IsoTimeReader.h"
#include "analysis/PressureUnit.h"
#include "model/DiagLog.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"
#include "model/RegularFile.h"
#include "text/DecimalNumber.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace {

// As large as the gauge-table import takes.
constexpr qint64 MaxFileBytes = qint64(1) << 30;

// A column index of -1 means the header has no such column. Only the temperature may still be -1
// when rows are read, because layoutOf gives a reason for refusal when the time or the pressure is
// missing.
struct Layout
{
    char separator = ',';
    int timeColumn = -1;
    // Seconds per unit of an elapsed time; 0 for ISO date-times.
    double timeScale = 0.0;
    int pressureColumn = -1;
    PressureUnit::Unit pressureUnit = PressureUnit::MegaPascal;
    int temperatureColumn = -1;
    bool fahrenheit = false;
};

struct Field
{
    QString name;
    QString unit;
    bool hasUnit;
};

// Splits a header cell into name and bracketed unit: "Pressure [psi]" gives "Pressure" and "psi",
// with round brackets taken as well. A cell that does not fit the pattern, such as one with text
// after the bracket, becomes a name without a unit.
Field fieldOf(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*\"?\\s*([^\\[\\(\"]*?)\\s*(?:[\\[\\(]([^\\]\\)]*)[\\]\\)])?\\s*\"?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {text.trimmed(), QString(), false};
    // An empty "[]" still counts as a unit, an empty "()" does not; this matters because a single
    // cell with a unit is enough for layoutOf to set named.
    return {
        match.captured(1), match.captured(2).trimmed(), match.capturedLength(2) > 0 || text.contains(QLatin1Char('['))};
}

bool isTimeName(const QString& name)
{
    for (const char* word : {"time", "date", "datetime", "date time", "date/time", "timestamp", "время"}) {
        if (name.compare(QString::fromUtf8(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return name.compare(LogText::Time, Qt::CaseInsensitive) == 0;
}

bool isPressureName(const QString& name)
{
    return name.compare(QLatin1String("pressure"), Qt::CaseInsensitive) == 0
        || name.compare(MeasurementText::Pressure, Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral("Давление"), Qt::CaseInsensitive) == 0;
}

bool isTemperatureName(const QString& name)
{
    return name.compare(QLatin1String("temperature"), Qt::CaseInsensitive) == 0
        || name.compare(MeasurementText::Temperature, Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral("Температура"), Qt::CaseInsensitive) == 0;
}

// Seconds per unit of an elapsed time; 0 for a unit that names none
// (the date-time columns: no unit, "UTC", or our own exports' "sec", whose
// values are date-times all the same: the content decides).
bool timeScaleOf(const QString& unit, double* scale)
{
    const QString u = unit.toLower();
    if (u.isEmpty() || u == QLatin1String("utc") || u == QLatin1String("iso 8601")) {
        *scale = 0.0;
        return true;
    }
    if (u == QLatin1String("s") || u == QLatin1String("sec") || u == QStringLiteral("сек")
        || u == LogText::Sec.toLower()) {
        *scale = 1.0;
        return true;
    }
    if (u == QLatin1String("min")) {
        *scale = 60.0;
        return true;
    }
    if (u == QLatin1String("h") || u == QLatin1String("hr") || u == QStringLiteral("ч")) {
        *scale = 3600.0;
        return true;
    }
    // The scale is left untouched here; layoutOf turns the false into a refusal that quotes the
    // unit.
    return false;
}

// A tab wins over the others, and a semicolon counts only where the header has no comma. A header
// with none of them falls to the comma and comes out as one column.
char separatorOf(const QByteArray& line)
{
    if (line.contains('\t'))
        return '\t';
    if (line.contains(';') && !line.contains(','))
        return ';';
    return ',';
}

QList<QByteArray> split(const char* begin, const char* end, char separator)
{
    QList<QByteArray> fields;
    const char* p = begin;
    while (true) {
        const char* q = static_cast<const char*>(std::memchr(p, separator, size_t(end - p)));
        if (!q) {
            fields << QByteArray(p, int(end - p));
            return fields;
        }
        fields << QByteArray(p, int(q - p));
        p = q + 1;
    }
}

// Sets named once a cell has a unit or bears a time or pressure name; without that the line is no
// header and reason stays empty. With named set, a non-empty reason means a refusal. For each
// quantity the first usable column wins.
Layout layoutOf(const QByteArray& firstLine, QString* reason, bool* named)
{
    Layout layout;
    layout.separator = separatorOf(firstLine);
    const QList<QByteArray> raw =
        split(firstLine.constData(), firstLine.constData() + firstLine.size(), layout.separator);
    *named = false;
    QString timeUnit;
    QString badPressureUnit;
    for (int c = 0; c < raw.size(); ++c) {
        const Field field = fieldOf(QString::fromUtf8(raw.at(c)));
        if (field.hasUnit)
            *named = true;
        if (layout.timeColumn < 0 && isTimeName(field.name)) {
            layout.timeColumn = c;
            timeUnit = field.unit;
            *named = true;
        } else if (layout.pressureColumn < 0 && isPressureName(field.name)) {
            *named = true;
            PressureUnit::Unit unit;
            // The comma expressions assign the unit and then yield true, so a Cyrillic spelling is
            // accepted within the same condition. A column whose unit is unknown does not take the
            // place: a later pressure column with a known unit is still used, and the bad unit is
            // reported only if none follows.
            if (PressureUnit::fromName(field.unit, &unit)
                || (field.unit == QStringLiteral("МПа") && (unit = PressureUnit::MegaPascal, true))
                || (field.unit == QStringLiteral("Па") && (unit = PressureUnit::Pascal, true))) {
                layout.pressureColumn = c;
                layout.pressureUnit = unit;
            } else if (badPressureUnit.isEmpty()) {
                badPressureUnit = field.unit;
            }
        } else if (layout.temperatureColumn < 0 && isTemperatureName(field.name)) {
            // Removing the degree sign lets "°C" and "C" match alike; the second literal below is
            // the Cyrillic letter that looks the same. A temperature in another unit is ignored,
            // not refused, since the column is optional.
            const QString unit = field.unit.toUpper().remove(QChar(0x00B0));
            if (unit == QLatin1String("C") || unit == QStringLiteral("С")) {
                layout.temperatureColumn = c;
            } else if (unit == QLatin1String("F")) {
                layout.temperatureColumn = c;
                layout.fahrenheit = true;
            }
        }
    }
    if (!*named)
        return layout;
    if (layout.timeColumn < 0) {
        *reason = TimedTableImport::tr("the header names no time column (Time, Date or Time [s], Time [h])");
    } else if (!timeScaleOf(timeUnit, &layout.timeScale)) {
        *reason = TimedTableImport::tr("unknown unit of the time column: %1").arg(timeUnit);
    } else if (layout.pressureColumn < 0) {
        *reason = badPressureUnit.isEmpty()
            ? TimedTableImport::tr("the header names no pressure column (Pressure [unit])")
            : TimedTableImport::tr("unknown pressure unit: %1 (%2)")
                  .arg(badPressureUnit, PressureUnit::names().join(QLatin1Char('|')));
    }
    return layout;
}

// Returns the end of the line's text, without "\n" or a "\r" before it, and sets next to the start
// of the following line. A last line without "\n" ends at the buffer's end, which also stops the
// caller's loop.
const char* lineEndOf(const char* p, const char* end, const char** next)
{
    const char* q = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    *next = q ? q + 1 : end;
    if (!q)
        q = end;
    if (q > p && q[-1] == '\r')
        --q;
    return q;
}

bool number(const char* begin, const char* end, double* value)
{
    while (begin < end && (*begin == ' ' || *begin == '"'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '"'))
        --end;
    const char* parsed = DecimalNumber::parse(begin, end, value);
    // The number must fill the whole field, so digits followed by other text are rejected.
    return parsed && parsed == end;
}

} // namespace

// The caller's reason is written only for a header of named columns: empty for Table, the cause
// for Refused. For Other it keeps what it held.
TimedTableImport::Kind TimedTableImport::probe(const QByteArray& firstLine, QString* reason)
{
    QString why;
    bool named = false;
    layoutOf(firstLine, &why, &named);
    if (!named)
        return Kind::Other;
    if (reason)
        *reason = why;
    return why.isEmpty() ? Kind::Table : Kind::Refused;
}

DataLogPtr TimedTableImport::read(const QString& fileName, const TimeZoneChoice& zone, QString* error,
                                  QStringList* warnings)
{
    const auto fail = [error, &fileName](const QString& reason) {
        DiagLog::timed(Q_FUNC_INFO) << fileName << reason;
        if (error)
            *error = reason;
        return DataLogPtr();
    };
    QByteArray content;
    QString reason;
    if (!RegularFile::read(fileName, MaxFileBytes, &content, &reason))
        return fail(reason);
    const char* p = content.constData();
    const char* const end = p + content.size();
    if (content.startsWith("\xEF\xBB\xBF"))
        p += 3;
    const char* next = nullptr;
    const char* headerEnd = lineEndOf(p, end, &next);
    bool named = false;
    Layout layout = layoutOf(QByteArray(p, int(headerEnd - p)), &reason, &named);
    if (!named)
        return fail(tr("no header line naming a time and a pressure column"));
    if (!reason.isEmpty())
        return fail(reason);
    p = next;

    ImportedLog::Columns columns;
    const double pascals = PressureUnit::pascals(layout.pressureUnit);
    IsoTimeReader times(zone);
    // Fields to the right of the last column used are never split off. With time in column 0,
    // pressure in 2 and no temperature, needed is 3.
    const int needed = qMax(layout.timeColumn, qMax(layout.pressureColumn, layout.temperatureColumn)) + 1;
    qint64 lineNumber = 1;
    qint64 skipped = 0;
    qint64 firstSkipped = 0;
    QVector<const char*> starts(needed + 1);
    for (; p < end; p = next) {
        const char* lineEnd = lineEndOf(p, end, &next);
        ++lineNumber;
        if (lineEnd == p)
            continue;
        // Where each of the fields needed starts; starts[c + 1] - 1 is the end of field c.
        int found = 0;
        const char* q = p;
        starts[0] = p;
        while (found < needed) {
            const char* s = static_cast<const char*>(std::memchr(q, layout.separator, size_t(lineEnd - q)));
            // A missing separator is treated as if one stood at lineEnd, so fieldEnd can subtract
            // 1 in both cases. For "10,20" the starts are 0, 3 and 6, which gives the fields [0,
            // 2) and [3, 5). A row with too few fields leaves found below needed and is skipped.
            starts[++found] = s ? s + 1 : lineEnd + 1;
            if (!s)
                break;
            q = s + 1;
        }
        double t = 0.0, pressure = 0.0, temperature = 0.0;
        const auto fieldEnd = [&starts](int c) { return starts[c + 1] - 1; };
        bool ok = found >= needed;
        // Tried only until a row has been kept, so a damaged time further down cannot change how
        // the rest of the file is read.
        if (ok && columns.times.isEmpty() && layout.timeScale > 0.0
            && !number(starts[layout.timeColumn], fieldEnd(layout.timeColumn), &t))
            // Our own exports name the unit of their date-times "sec".
            layout.timeScale = 0.0;
        if (ok)
            ok = layout.timeScale > 0.0 ? number(starts[layout.timeColumn], fieldEnd(layout.timeColumn), &t)
                                        : times.read(starts[layout.timeColumn], fieldEnd(layout.timeColumn), &t);
        ok = ok && number(starts[layout.pressureColumn], fieldEnd(layout.pressureColumn), &pressure);
        // An unreadable temperature drops the whole row, which keeps the columns the same length,
        // index for index.
        if (ok && layout.temperatureColumn >= 0)
            ok = number(starts[layout.temperatureColumn], fieldEnd(layout.temperatureColumn), &temperature);
        if (!ok) {
            if (skipped++ == 0)
                firstSkipped = lineNumber;
            continue;
        }
        // An elapsed time of 1.5 h is stored as 5400 s; a date-time is stored as the reader gave
        // it.
        columns.times << (layout.timeScale > 0.0 ? t * layout.timeScale : t);
        columns.megapascals << pressure * pascals / 1e6;
        if (layout.temperatureColumn >= 0)
            columns.celsius << (layout.fahrenheit ? (temperature - 32.0) * 5.0 / 9.0 : temperature);
    }
    if (columns.times.isEmpty())
        return fail(skipped > 0 ? tr("no row of the table could be read (the first: line %1)").arg(firstSkipped)
                                : tr("the table has no rows"));
    const int backward = ImportedLog::dropBackwardRows(columns);
    if (warnings && skipped > 0)
        *warnings << tr("rows left out that could not be read: %1 (the first: line %2)").arg(skipped).arg(firstSkipped);
    if (warnings && backward > 0)
        *warnings << tr("rows left out whose time goes back: %1").arg(backward);
    return ImportedLog::make(QFileInfo(fileName).completeBaseName(), std::move(columns));
}
