/*
 * Loads a LAS file whole, walks its header line by line and then parses the data section straight
 * from the bytes. The header supplies the null value, the start date, an offset and the list of
 * curves; reading it stops at ~A, so a setting after that has no effect. The curves then decide
 * the time scale and which columns hold pressure and temperature, and the date gives the origin
 * added to each row's time. Usable rows go through ImportedLog, which drops those running
 * backwards and builds the log. A failure gives a null log, with the reason in error.
 */
#include "analysis/LasImport.h"

#include "analysis/ImportedLog.h"
#include "analysis/IsoTimeReader.h"
#include "analysis/PressureUnit.h"
#include "model/DiagLog.h"
#include "model/RegularFile.h"
#include "text/DecimalNumber.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

// Also keeps every position in the content within the range of int, which the header loop counts
// in.
constexpr qint64 MaxFileBytes = qint64(1) << 30;

// A curve of the ~C section. Its place in the list is its column in the data rows.
struct Curve
{
    QString mnemonic;
    QString unit;
};

// "MNEM.UNIT  DATA : DESCRIPTION" of a header section.
bool headerLine(const QString& line, QString* mnemonic, QString* unit, QString* data)
{
    // The first dot ends the mnemonic and the last colon starts the description, so a clock in the
    // data survives: "TIMS. 12:30:00 : START" gives the data "12:30:00".
    const int dot = line.indexOf(QLatin1Char('.'));
    const int colon = line.lastIndexOf(QLatin1Char(':'));
    if (dot < 0 || colon < dot)
        return false;
    *mnemonic = line.left(dot).trimmed().toUpper();
    const QString rest = line.mid(dot + 1, colon - dot - 1);
    // The unit has to touch the dot. In "NULL. -999.25 : X" a blank follows it, so the unit is
    // empty and -999.25 is the data.
    const int space = rest.indexOf(QLatin1Char(' '));
    *unit = space < 0 ? rest.trimmed() : rest.left(space).trimmed();
    *data = space < 0 ? QString() : rest.mid(space).trimmed();
    return true;
}

// Gives the seconds in one unit of the index. A unit not listed here, such as a length, is
// refused, and that is how a file indexed by depth is turned away.
bool elapsedScale(const QString& unit, double* scale)
{
    const QString u = unit.toLower();
    if (u == QLatin1String("s") || u == QLatin1String("sec") || u == QStringLiteral("сек")) {
        *scale = 1.0;
    } else if (u == QLatin1String("min")) {
        *scale = 60.0;
    } else if (u == QLatin1String("h") || u == QLatin1String("hr")) {
        *scale = 3600.0;
    } else {
        return false;
    }
    return true;
}

// Expects the mnemonic in upper case, as headerLine leaves it. The prefix lets numbered curves
// such as PRES1 match.
bool isPressure(const QString& mnemonic)
{
    return mnemonic.startsWith(QLatin1String("PRES")) || mnemonic == QStringLiteral("ДАВЛЕНИЕ");
}

bool isTemperature(const QString& mnemonic)
{
    return mnemonic.startsWith(QLatin1String("TEMP")) || mnemonic == QStringLiteral("ТЕМПЕРАТУРА");
}

// "dd.mm.yyyy" or "yyyy-mm-dd", with "hh:mm:ss" after it or in time, as ISO text.
QString isoOf(const QString& date, const QString& time)
{
    // A clock written after the date wins over the time argument: "05.03.2024 10:15:00" becomes
    // "2024-03-05T10:15:00". A text in neither shape gives a null string, which read uses to try
    // the next source. The clock itself is not checked here but by IsoTimeReader.
    static const QRegularExpression dotted(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})(?:\\s+(\\S+))?$"));
    static const QRegularExpression dashed(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T\\s]+(\\S+))?$"));
    QString day;
    QString clock = time;
    QRegularExpressionMatch m = dotted.match(date.trimmed());
    if (m.hasMatch()) {
        day = QStringLiteral("%1-%2-%3").arg(m.captured(3), m.captured(2), m.captured(1));
        if (!m.captured(4).isEmpty())
            clock = m.captured(4);
    } else if ((m = dashed.match(date.trimmed())).hasMatch()) {
        day = QStringLiteral("%1-%2-%3").arg(m.captured(1), m.captured(2), m.captured(3));
        if (!m.captured(4).isEmpty())
            clock = m.captured(4);
    } else {
        return QString();
    }
    // A date with no clock at all starts at midnight.
    return day + QLatin1Char('T') + (clock.isEmpty() ? QStringLiteral("00:00:00") : clock.trimmed());
}

// The offset our LAS export names in its other information, "UTC+05:00".
bool namedOffset(const QString& line, int* seconds)
{
    // Found anywhere in the line. "UTC-03:30" gives -(3 * 3600 + 30 * 60) = -12600; without a
    // match seconds is left as it was.
    static const QRegularExpression pattern(QStringLiteral("UTC([+-])(\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return false;
    *seconds =
        (m.captured(1) == QLatin1String("-") ? -1 : 1) * (m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60);
    return true;
}

} // namespace

bool LasImport::probe(const QByteArray& head)
{
    // The first line that is neither blank nor a comment decides; later lines are not looked at.
    for (const QByteArray& raw : head.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        return line.startsWith("~V") || line.startsWith("~v");
    }
    return false;
}

DataLogPtr LasImport::read(const QString& fileName, const TimeZoneChoice& zone, QString* error, QStringList* warnings)
{
    // Every refusal goes through here, so the reason is logged even when the caller passes no
    // error pointer.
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

    char section = 0;
    QList<Curve> curves;
    QString date;
    QString time;
    // Not a number until the header gives NULL: comparisons with it are false, so without a NULL
    // line no value counts as null.
    double nullValue = std::nan("");
    bool wrapped = false;
    bool offsetNamed = false;
    int offset = 0;
    int dataStart = -1;
    int position = 0;
    while (position < content.size()) {
        int lineEnd = content.indexOf('\n', position);
        if (lineEnd < 0)
            lineEnd = content.size();
        const QString line = QString::fromUtf8(content.constData() + position, lineEnd - position).trimmed();
        position = lineEnd + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('~'))) {
            // Only the letter after the tilde matters, in either case: "~Curve" and "~C" both give
            // 'C'.
            section = line.size() > 1 ? char(line.at(1).toUpper().toLatin1()) : 0;
            if (section == 'A') {
                // position already points past the ~A line, so the data starts at the line after
                // it, and column titles on the ~A line itself are not parsed.
                dataStart = position;
                break;
            }
            continue;
        }
        if (section == 'O') {
            // The first offset named stands: once it is found, the short circuit keeps later lines
            // from overwriting it.
            offsetNamed = offsetNamed || namedOffset(line, &offset);
            continue;
        }
        QString mnemonic, unit, data;
        if (!headerLine(line, &mnemonic, &unit, &data))
            continue;
        if (section == 'V' && mnemonic == QLatin1String("WRAP"))
            wrapped = data.startsWith(QLatin1String("YES"), Qt::CaseInsensitive);
        else if (section == 'W' && mnemonic == QLatin1String("NULL")) {
            const QByteArray text = data.toLatin1();
            // A NULL line with no value is accepted and leaves nullValue not a number.
            if (!text.trimmed().isEmpty()
                && !DecimalNumber::parse(text.constData(), text.constData() + text.size(), &nullValue))
                return fail(tr("the LAS file's NULL value is no number: %1").arg(data));
        } else if (section == 'W' && mnemonic == QLatin1String("DATE"))
            date = data;
        else if (section == 'W' && (mnemonic == QLatin1String("TIMS") || mnemonic == QLatin1String("TIME")))
            time = data;
        else if (section == 'C')
            curves << Curve{mnemonic, unit};
    }
    if (dataStart < 0)
        return fail(tr("a LAS file without its data section (~A)"));
    // The row loop below takes one line as one row, which a wrapped file breaks.
    if (wrapped)
        return fail(tr("a wrapped LAS file (WRAP YES) is not read"));
    if (curves.isEmpty())
        return fail(tr("the LAS file names no curves"));
    double timeScale = 0.0;
    if (!elapsedScale(curves.first().unit, &timeScale))
        return fail(tr("the LAS file is not indexed by time: its index is %1 [%2]")
                        .arg(curves.first().mnemonic, curves.first().unit));
    int pressure = -1;
    int temperature = -1;
    bool fahrenheit = false;
    PressureUnit::Unit pressureUnit = PressureUnit::MegaPascal;
    // Column 0 is the index, so the search starts at 1. The first curve that fits is kept; a
    // pressure curve in an unknown unit is passed over, so a later one can still serve.
    for (int c = 1; c < curves.size(); ++c) {
        const Curve& curve = curves.at(c);
        PressureUnit::Unit unit;
        // The comma expression sets the unit for the Cyrillic name and then yields true, so both
        // ways of recognising a unit leave it assigned.
        if (pressure < 0 && isPressure(curve.mnemonic)
            && (PressureUnit::fromName(curve.unit, &unit)
                || (curve.unit == QStringLiteral("Па") && (unit = PressureUnit::Pascal, true)))) {
            pressure = c;
            pressureUnit = unit;
        } else if (temperature < 0 && isTemperature(curve.mnemonic)) {
            const QString u = curve.unit.toUpper();
            // The last of these is the Cyrillic letter, which looks the same as the Latin C. A
            // temperature curve in any other unit is ignored and the log goes without temperature
            // unless a later curve fits.
            if (u == QLatin1String("C") || u == QLatin1String("DEGC") || u == QStringLiteral("С")) {
                temperature = c;
            } else if (u == QLatin1String("F") || u == QLatin1String("DEGF")) {
                temperature = c;
                fahrenheit = true;
            }
        }
    }
    if (pressure < 0)
        return fail(tr("the LAS file has no pressure curve in a unit we know (%1)")
                        .arg(PressureUnit::names().join(QLatin1Char('|'))));

    double origin = 0.0;
    // Our exports give the whole date and time in TIMS; others split them.
    QString start = isoOf(time, QString());
    // A bare clock in TIMS matches neither date pattern, so the date and the clock are then joined
    // from their two lines.
    if (start.isEmpty())
        start = isoOf(date, time);
    if (!start.isEmpty()) {
        const QByteArray text = start.toLatin1();
        // With a named offset the text is first read as if it were UTC and the offset taken off
        // after: 12:00 under UTC+05:00 is 12:00 less 18000 s, 07:00 UTC.
        IsoTimeReader reader(offsetNamed ? TimeZoneChoice::utc() : zone);
        if (!reader.read(text.constData(), text.constData() + text.size(), &origin))
            return fail(tr("the LAS file's start date is not read: %1").arg(start));
        if (offsetNamed)
            origin -= offset;
    }

    ImportedLog::Columns columns;
    const double pascals = PressureUnit::pascals(pressureUnit);
    // Columns past the last one used need not be present: with pressure in column 1 and
    // temperature in 3 a row needs 4 numbers.
    const int needed = qMax(pressure, temperature) + 1;
    qint64 skipped = 0;
    const char* p = content.constData() + dataStart;
    const char* const end = content.constData() + content.size();
    // Reused for every row. Numbers left from an earlier row do no harm, as a row with fewer than
    // needed is dropped.
    QVector<double> values(needed);
    while (p < end) {
        int found = 0;
        bool ok = true;
        while (p < end && *p != '\n') {
            // A run of separators counts as one gap. The carriage return is among them, so files
            // with Windows line ends need no extra step.
            if (*p == ' ' || *p == '\t' || *p == '\r' || *p == ',') {
                ++p;
                continue;
            }
            double value = 0.0;
            const char* parsed = DecimalNumber::parse(p, end, &value);
            if (!parsed) {
                // One field that is no number spoils the row; the rest of the line is passed over
                // so that the next row starts cleanly.
                ok = false;
                while (p < end && *p != '\n')
                    ++p;
                break;
            }
            if (found < needed)
                values[found] = value;
            // Counted even when not stored, so that extra columns are allowed.
            ++found;
            p = parsed;
        }
        if (p < end)
            ++p;
        // A blank line is not a row, so it is not counted among those skipped.
        if (found == 0 && ok)
            continue;
        const auto isNull = [nullValue](double v) { return std::abs(v - nullValue) < 1e-9; };
        // A null in any column used drops the whole row, which keeps the columns equally long, as
        // ImportedLog needs.
        if (!ok || found < needed || isNull(values.at(0)) || isNull(values.at(pressure))
            || (temperature >= 0 && isNull(values.at(temperature)))) {
            ++skipped;
            continue;
        }
        // With an origin of 1000 s, an index of 2 in minutes gives 1000 + 2 * 60 = 1120.
        columns.times << origin + values.at(0) * timeScale;
        // By way of pascals: 250000 Pa gives 0.25 MPa.
        columns.megapascals << values.at(pressure) * pascals / 1e6;
        if (temperature >= 0) {
            // 212 °F gives (212 - 32) * 5 / 9 = 100 °C.
            const double t = values.at(temperature);
            columns.celsius << (fahrenheit ? (t - 32.0) * 5.0 / 9.0 : t);
        }
    }
    if (columns.times.isEmpty())
        return fail(tr("the LAS file has no rows of data that could be read"));
    // The first row is kept whatever follows it, so the columns are still not empty after this.
    const int backward = ImportedLog::dropBackwardRows(columns);
    if (warnings && skipped > 0)
        *warnings << tr("LAS rows left out that could not be read or hold the null value: %1").arg(skipped);
    if (warnings && backward > 0)
        *warnings << tr("rows left out whose time goes back: %1").arg(backward);
    // The device name is the file name up to its last dot: "well.01.las" gives "well.01".
    return ImportedLog::make(QFileInfo(fileName).completeBaseName(), std::move(columns));
}
