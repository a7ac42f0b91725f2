/*
 * Converts a sampling program between its text form and a list of steps, and checks each step
 * against the given limits. load() reads the bytes, parseBytes() checks and decodes them, and
 * parse() strips comments and hands each remaining line to parseLine(), which appends one step.
 * The first fault ends the work through fail(), which stores the line and reason for
 * errorString(), and no partial program is kept. write() goes the other way and checks nothing.
 */
#include "jobs/CyclogramFile.h"

#include "model/ParamValue.h"
#include "model/RegularFile.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

#include <limits>

namespace {

// Leaves *on untouched when the field is neither word, so the caller must look at the result
// first.
bool parseSwitch(const QString& field, bool* on)
{
    if (field.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0) {
        *on = true;
        return true;
    }
    if (field.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        *on = false;
        return true;
    }
    return false;
}

// Seconds of "5400" or "1h30m"; 0 with *error set when the text is no duration.
quint64 parseDuration(const QString& field, QString* error)
{
    // Each part is optional but the order is fixed, so 30m1h does not match. The pattern also
    // matches an empty text, which is why that is tested separately below.
    static const QRegularExpression parts(QStringLiteral("^(?:(\\d+)d)?(?:(\\d+)h)?(?:(\\d+)m)?(?:(\\d+)s)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const quint64 unitSeconds[] = {86400, 3600, 60, 1};
    // A step stores its duration in 32 bits, so 4294967295 seconds is the longest one accepted.
    constexpr quint64 limit = std::numeric_limits<quint32>::max();

    bool plain = false;
    const quint64 seconds = field.toULongLong(&plain);
    // toULongLong() takes a leading plus sign. Such a field goes on to the pattern, which refuses
    // it.
    if (plain && !field.startsWith(QLatin1Char('+'))) {
        if (seconds > limit)
            *error = QCoreApplication::translate("CyclogramFile", "duration \"%1\" is too long").arg(field);
        return seconds;
    }
    const QRegularExpressionMatch match = parts.match(field);
    if (field.isEmpty() || !match.hasMatch()) {
        *error =
            QCoreApplication::translate("CyclogramFile", "duration \"%1\" is neither seconds nor parts such as 2h30m")
                .arg(field);
        return 0;
    }
    quint64 total = 0;
    // Group 1 is days and group 4 seconds, matching unitSeconds. A part may exceed its usual size:
    // 1h30m gives 3600 + 1800 = 5400, and so does 90m.
    for (int group = 1; group <= 4; ++group) {
        const QString digits = match.captured(group);
        if (digits.isEmpty())
            continue;
        bool ok = false;
        const quint64 count = digits.toULongLong(&ok);
        // The division comes first so that the product cannot wrap. At most 49710 days fit, which
        // leaves 23295 seconds: 49710d6h is accepted, while 49710d7h fails on the sum.
        if (!ok || count > limit / unitSeconds[group - 1] || total + count * unitSeconds[group - 1] > limit) {
            *error = QCoreApplication::translate("CyclogramFile", "duration \"%1\" is too long").arg(field);
            return 0;
        }
        total += count * unitSeconds[group - 1];
    }
    return total;
}

// Takes the largest unit first and carries the remainder on, leaving out units that do not occur:
// 9000 becomes 2h30m and 86401 becomes 1d1s.
QString durationText(quint32 seconds)
{
    static const struct
    {
        quint32 seconds;
        char unit;
    } units[] = {{86400, 'd'}, {3600, 'h'}, {60, 'm'}, {1, 's'}};
    // The loop would produce an empty text for zero, and the sampling word would then be read as
    // the duration.
    if (seconds == 0)
        return QStringLiteral("0");
    QString text;
    for (const auto& unit : units) {
        if (seconds >= unit.seconds) {
            text += QString::number(seconds / unit.seconds) + QLatin1Char(unit.unit);
            seconds %= unit.seconds;
        }
    }
    return text;
}

QString switchText(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

CyclogramFile::CyclogramFile(const ProgramLimits& limits)
    : m_limits(limits)
{
}

QString CyclogramFile::write(const Cyclogramma& program)
{
    QString text = QStringLiteral("# duration  sampling  interval  continuous\n");
    for (int i = 0; i < program.size(); ++i) {
        const CycloStep& step = program.at(i);
        const bool sampling = step.params.value(ParamOnOff).value() != 0;
        text += durationText(step.interval.value()) + QLatin1Char(' ') + switchText(sampling);
        // The interval and mode of a step with sampling off are not written. parse() gives such a
        // step interval 1 and continuous off.
        if (sampling) {
            text += QLatin1Char(' ') + QString::number(step.params.value(ParamInterval).value()) + QLatin1Char(' ')
                + switchText(step.params.value(ParamContinuous).value() != 0);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

bool CyclogramFile::load(const QString& path)
{
    m_cyclogram.clear();
    QByteArray bytes;
    QString refusal;
    if (!RegularFile::read(path, MaxFileBytes, &bytes, &refusal))
        return fail(0, refusal);
    return parseBytes(bytes);
}

bool CyclogramFile::parseBytes(const QByteArray& bytes)
{
    m_cyclogram.clear();
    // Tested before decoding, on the raw bytes. The line is the number of newlines before the byte
    // plus one.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        return fail(bytes.left(nul).count('\n') + 1, QCoreApplication::translate("CyclogramFile", "holds a NUL byte"));
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0) {
        const int bad = text.indexOf(QChar::ReplacementCharacter);
        return fail(text.left(bad).count(QLatin1Char('\n')) + 1,
                    QCoreApplication::translate("CyclogramFile", "is not UTF-8 text"));
    }
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return parse(lines);
}

bool CyclogramFile::parse(const QString& text)
{
    // Clears the error as well, so a reason left by an earlier attempt does not survive a
    // successful one.
    m_cyclogram.clear();
    m_error.clear();
    m_errorLine = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // The comment is cut off before trimming, so a line holding only a comment counts as
        // blank. It still counts towards the line numbers.
        const int comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!parseLine(line, i + 1)) {
            // Steps from the lines before the bad one are dropped too; the program is taken whole
            // or not at all.
            m_cyclogram.clear();
            return false;
        }
    }
    if (m_cyclogram.isEmpty())
        return fail(0, QCoreApplication::translate("CyclogramFile", "the program has no step"));
    return true;
}

// Expects a trimmed line that is not empty, as parse() passes it, so there is a first field.
// Appends the step only after every check has passed.
bool CyclogramFile::parseLine(const QString& line, int number)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);

    // Checked before the line is read: with a limit of 3, the fourth step is refused whatever it
    // says.
    if (m_cyclogram.size() >= m_limits.maxSteps)
        return fail(
            number,
            QCoreApplication::translate("CyclogramFile", "a program has at most %1 steps").arg(m_limits.maxSteps));

    QString error;
    const quint64 duration = parseDuration(fields.at(0), &error);
    // The error must be looked at before the value, since a malformed duration also comes back as
    // 0.
    if (!error.isEmpty())
        return fail(number, error);
    if (duration == 0)
        return fail(number, QCoreApplication::translate("CyclogramFile", "the duration must not be zero"));

    if (fields.size() < 2)
        return fail(number, QCoreApplication::translate("CyclogramFile", "sampling on or off is missing"));
    bool sampling = false;
    if (!parseSwitch(fields.at(1), &sampling))
        return fail(
            number,
            QCoreApplication::translate("CyclogramFile", "sampling is \"%1\", not on or off").arg(fields.at(1)));

    // Only a step with sampling off may stop after two fields. Three fields are refused in either
    // case.
    const bool shortOff = !sampling && fields.size() == 2;
    if (!shortOff && fields.size() != 4)
        return fail(number,
                    QCoreApplication::translate(
                        "CyclogramFile", "expected 4 fields (duration, sampling, interval, continuous), found %1")
                        .arg(fields.size()));

    int interval = 1;
    bool continuous = false;
    if (!shortOff) {
        bool ok = false;
        interval = fields.at(2).toInt(&ok);
        if (!ok || interval < m_limits.minInterval || interval > m_limits.maxInterval)
            return fail(
                number,
                QCoreApplication::translate("CyclogramFile", "interval \"%1\" is not a number of seconds from %2 to %3")
                    .arg(fields.at(2))
                    .arg(m_limits.minInterval)
                    .arg(m_limits.maxInterval));
        if (!parseSwitch(fields.at(3), &continuous))
            return fail(
                number,
                QCoreApplication::translate("CyclogramFile", "continuous is \"%1\", not on or off").arg(fields.at(3)));
        if (continuous && !sampling)
            return fail(number, QCoreApplication::translate("CyclogramFile", "continuous mode needs sampling on"));
        // Continuous mode has its own interval limits, applied on top of the general ones above.
        if (continuous && (interval < m_limits.minContinuousInterval || interval > m_limits.maxContinuousInterval))
            return fail(
                number,
                QCoreApplication::translate("CyclogramFile", "continuous mode needs an interval from %1 to %2 seconds")
                    .arg(m_limits.minContinuousInterval)
                    .arg(m_limits.maxContinuousInterval));
    }
    // An interval given for a step with sampling off must still be valid, but is then replaced by
    // 1.
    if (!sampling)
        interval = 1;

    CycloStep step;
    // The step's own interval member is its duration; the time between samples goes into
    // ParamInterval below. The cast loses nothing because parseDuration() refuses more than 32
    // bits.
    step.interval.setValue(static_cast<quint32>(duration));
    ParamValue onOff(ParamOnOff);
    onOff.setValue(sampling ? 1 : 0);
    ParamValue every(ParamInterval);
    every.setValue(interval);
    ParamValue mode(ParamContinuous);
    mode.setValue(continuous ? 1 : 0);
    step.setParam(onOff);
    step.setParam(every);
    step.setParam(mode);
    m_cyclogram.append(step);
    return true;
}

// Returns false in every case so that a caller can record the reason and leave in one statement.
bool CyclogramFile::fail(int line, const QString& reason)
{
    m_errorLine = line;
    m_error = reason;
    return false;
}

QString CyclogramFile::errorString() const
{
    if (m_error.isEmpty() || m_errorLine == 0)
        return m_error;
    return QCoreApplication::translate("CyclogramFile", "line %1: %2").arg(m_errorLine).arg(m_error);
}
