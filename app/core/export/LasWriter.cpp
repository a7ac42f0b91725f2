/*
 * Writes a log as a LAS text file. write() first works out the well rows, the curves and their
 * column widths, then prints the header sections, and last has the samples formatted in blocks on
 * several threads. One list of curves, with time at its head, serves the curve section, the
 * headings and the data lines, so all three keep the same order. Well rows and zero calibration
 * take effect only when set before write().
 */
#include "export/LasWriter.h"

#include "export/ChannelNames.h"
#include "export/ExportFile.h"
#include "export/ExportProgress.h"
#include "export/ExportWindow.h"
#include "export/RowValues.h"
#include "model/IDataLog.h"
#include "model/LogColumn.h"
#include "model/MeasurementText.h"
#include "text/DecimalText.h"
#include "text/LocalClock.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A converted pressure channel: pascals with three decimals.
constexpr int PascalDecimals = 3;
// Spacings closer than this are one step: the time column has no decimals.
constexpr double StepTolerance = 1e-6;

// How one channel is printed. It is worked out once before the first line, and the formatting
// threads only read it.
struct Curve
{
    int key;
    QString mnemonic;
    QString unit;
    int decimals;
    DecimalText::Formatter format;
    // Written value = (value - offset) * scale.
    double offset;
    // 1e6 turns megapascals into pascals; 1 leaves the value as it is.
    double scale;
    int width;
};

// Also used to measure columns: the length of its result is the room a number needs.
QString numberText(double value, int decimals)
{
    char text[DecimalText::MaxLength];
    return QString::fromLatin1(text, int(DecimalText::write(text, value, decimals) - text));
}

// Field widths count characters, as a reader of the file sees them.
void appendPadded(TextBuffer& file, const QString& text, int width)
{
    file.append(text.toUtf8());
    file.appendSpaces(width - text.size());
}

void appendLine(TextBuffer& file, const char* text)
{
    file.append(text, int(qstrlen(text)));
    file.endLine();
}

// Day first with leading zeros, as in 05.03.2024 07:08:09. The time is printed from the position
// where the date ended, over its closing zero.
QString dateText(const LocalClock::Fields& f, bool withTime)
{
    char text[48];
    int length = std::snprintf(text, sizeof text, "%02d.%02d.%04d", f.day, f.month, f.year);
    if (withTime)
        length +=
            std::snprintf(text + length, sizeof text - size_t(length), " %02d:%02d:%02d", f.hour, f.minute, f.second);
    return QString::fromLatin1(text, length);
}

// Sets up any channel but time, whose curve write() builds itself. Pressure other than raw counts
// goes out in pascals, so 0.101325 MPa becomes 101325.000; other channels keep their unit and
// precision. Zero calibration takes the log's minimum as the offset, in the channel's own unit
// because the offset is subtracted before scaling.
Curve curveOf(const IDataLog& log, int key, bool zeroCalibration)
{
    Curve curve{key, log.name(key).toUpper(), log.unit(key), log.precision(key), nullptr, 0.0, 1.0, 0};
    if (ChannelNames::isPressure(log.name(key))) {
        const ChannelNames::PressureScale scale = ChannelNames::pressureScale(log.unit(key));
        if (scale != ChannelNames::PressureScale::Raw) {
            curve.unit = MeasurementText::Pascal;
            curve.decimals = PascalDecimals;
            curve.scale = scale == ChannelNames::PressureScale::MegaPascal ? 1e6 : 1.0;
            if (zeroCalibration)
                curve.offset = log.minimum(key);
        }
    }
    curve.format = DecimalText::formatter(curve.decimals);
    // Measured after offset and scale, as it is the converted number that gets printed: 101325.000
    // takes 10 characters, so a heading of 8 letters is padded to 10.
    const double widest = (log.maximum(key) - curve.offset) * curve.scale;
    curve.width = std::max(curve.mnemonic.size(), numberText(widest, curve.decimals).size());
    return curve;
}

} // namespace

LasWriter::LasWriter(const IDataLog& log)
    : TableWriter(log)
    , m_wellRows(defaultWellRows())
{
}

QVector<LasRow> LasWriter::defaultWellRows()
{
    // Unit and value stay empty, so an unedited row reaches the file with its mnemonic and
    // description alone.
    const auto row = [](const char* mnemonic, const char* description, const char* example) {
        return LasRow{QString::fromLatin1(mnemonic),
                      QString(),
                      QString(),
                      QString::fromLatin1(description),
                      QString::fromLatin1(example)};
    };
    // The examples are shown in the wizard's language.
    return {
        row("COMP", "COMPANY", QT_TRANSLATE_NOOP("LasDialog", "Company name")),
        row("WELL", "WELL NAME", QT_TRANSLATE_NOOP("LasDialog", "Well name")),
        row("FLD", "FIELD NAME", QT_TRANSLATE_NOOP("LasDialog", "Field name")),
        row("LOC", "LOCATION", QT_TRANSLATE_NOOP("LasDialog", "123-location")),
        row("CNTV", "COUNTY", QT_TRANSLATE_NOOP("LasDialog", "Volga Federal County")),
        row("STAT", "STATE", QT_TRANSLATE_NOOP("LasDialog", "Tatarstan")),
        row("CTRY", "COUNTRY", QT_TRANSLATE_NOOP("LasDialog", "Russia")),
        row("SRVC", "SERVICE COMPANY", QT_TRANSLATE_NOOP("LasDialog", "Good Company")),
        row("API", "API NUMBER", QT_TRANSLATE_NOOP("LasDialog", "1234-567-890")),
    };
}

// Replaces the whole list, defaults included. The rows from STRT to TIMS do not belong in it,
// since write() adds them itself.
void LasWriter::setWellRows(const QVector<LasRow>& rows)
{
    m_wellRows = rows;
}

void LasWriter::setZeroCalibration(bool on)
{
    m_zeroCalibration = on;
}

// The spacing shared by all chosen rows, or 0 when there are fewer than two or one differs. Times
// 0, 10, 20 give 10; times 0, 10, 30 give 0, as 20 is not 10. Each spacing is compared with the
// first one and not with its neighbour, so a slow drift cannot slip through in small steps.
double LasWriter::evenStep(const IDataLog& log, const RowSelection& rows)
{
    if (rows.count() < 2)
        return 0.0;
    // Read a run at a time, in the channel's own type: this pass comes
    // before any line is written.
    const LogColumn times(log, log.timeChannel());
    double run[RowValues::Run];
    double step = 0.0;
    // Kept outside the loop over the runs, so that the spacing between the last row of one run and
    // the first of the next is checked too.
    double previous = 0.0;
    for (int first = 0; first < rows.count(); first += RowValues::Run) {
        const int count = std::min(RowValues::Run, rows.count() - first);
        rows.read(times, first, count, run);
        for (int i = 0; i < count; ++i) {
            // first + i is the position among the chosen rows: 0 only fills previous, 1 sets the
            // step, and later ones are compared with it.
            if (first + i == 1)
                step = run[i] - previous;
            else if (first + i > 1 && std::abs(run[i] - previous - step) > StepTolerance)
                return 0.0;
            previous = run[i];
        }
    }
    return step;
}

bool LasWriter::write(const QString& path, QString* error) const
{
    ExportFile file(path);
    if (!open(file, error))
        return false;
    const int samples = m_rows.count();
    const int timeKey = m_log.timeChannel();
    // Both reads need at least one chosen row. m_rows.at() turns a position among the chosen rows
    // into a row of the log.
    const double first = m_log.value(timeKey, m_rows.at(0));
    const double last = m_log.value(timeKey, m_rows.at(samples - 1));
    // LAS 2.0 writes STEP 0 for a varying step: a gap in the recording (a
    // step of the program sampling off, damaged pages) must not pass for an
    // even spacing. A single sample has no step either.
    const double step = evenStep(m_log, m_rows);
    LocalClock clock(m_zone);
    const LocalClock::Fields start = clock.fields(LocalClock::wholeSeconds(first));

    // A copy, so that repeated calls of this const method do not pile up the computed rows.
    QVector<LasRow> wellRows = m_wellRows;
    // STRT, STOP and STEP count from the first chosen sample, whose clock time stands in DATE and
    // TIMS: samples from 100 s to 160 s, 10 s apart, give 0, 60 and 10.
    wellRows << LasRow{QStringLiteral("STRT"), QStringLiteral("sec"), QStringLiteral("0"), QStringLiteral("Start Time")}
             << LasRow{QStringLiteral("STOP"),
                       QStringLiteral("sec"),
                       numberText(last - first, 0),
                       QStringLiteral("Stop Time")}
             << LasRow{QStringLiteral("STEP"), QStringLiteral("sec"), numberText(step, 0), QStringLiteral("Step Time")}
             << LasRow{QStringLiteral("NULL"), QString(), QStringLiteral("-999.250"), QStringLiteral("NULL VALUE")}
             << LasRow{QStringLiteral("DATE"), QString(), dateText(start, false), QStringLiteral("LOG DATE")}
             << LasRow{QStringLiteral("TIMS"), QString(), dateText(start, true), QStringLiteral("LOG START TIME")};
    int keyWidth = 0;
    int dataWidth = 0;
    for (const LasRow& row : qAsConst(wellRows)) {
        keyWidth = std::max(keyWidth, row.mnemonic.size() + 1 + row.unit.size());
        dataWidth = std::max(dataWidth, row.value.size());
    }
    // The columns must also hold their own headings: "#MNEM.UNIT" has 10 characters and "DATA" has
    // 4.
    keyWidth = std::max(keyWidth, 10);
    dataWidth = std::max(dataWidth, 4);

    // Time is written in whole seconds since the first chosen sample, hence the offset. Its width
    // stays 0 until the latest time is known.
    Curve time{
        timeKey, m_log.name(timeKey).toUpper(), m_log.unit(timeKey), 0, DecimalText::formatter(0), first, 1.0, 0};
    // The log's maximum serves an export of all rows. For a selection it could lie outside the
    // chosen rows, so the largest time is searched among them, without relying on the last row
    // being the latest.
    double latest = m_log.maximum(timeKey);
    if (!m_rows.isWhole()) {
        latest = last;
        RowValues times(m_rows, {LogColumn(m_log, timeKey)});
        times.forRows(0, samples, [&times, &latest](int i) { latest = std::max(latest, times.value(0, i)); });
    }
    time.width = std::max(time.mnemonic.size(), numberText(latest - first, 0).size());
    QVector<Curve> curves{time};
    // The other channels follow in key order, hidden ones included, as isVisible() is not asked.
    for (int key = 0; key < m_log.count(); ++key) {
        if (key != timeKey)
            curves << curveOf(m_log, key, m_zeroCalibration);
    }
    int curveWidth = 0;
    for (const Curve& curve : qAsConst(curves))
        curveWidth = std::max(curveWidth, curve.mnemonic.size() + 1 + curve.unit.size());

    appendLine(file, "~VERSION INFORMATION");
    appendLine(file, "VERS.   2.0 : CWLS LOG ASCII STANDART - VERSION 2.0");
    appendLine(file, "WRAP.   NO  : ONE LINE PER DEPTH STEP");
    appendLine(file, "#END VERSION INFORMATION");
    appendLine(file, "#");
    appendLine(file, "~WELL INFORMATION");
    appendPadded(file, QStringLiteral("#MNEM.UNIT"), keyWidth);
    file.append("  ", 2);
    appendPadded(file, QStringLiteral("DATA"), dataWidth);
    // The number is the length of the text and must change with it: 4 for the separator and 23 for
    // the words.
    file.append("  : DESCRIPTION OF MNEMONIC", 27);
    file.endLine();
    // The # counts as part of the first column, so one dash less follows it. The last 23 dashes
    // match the length of "DESCRIPTION OF MNEMONIC".
    file.append(QByteArray(1, '#') + QByteArray(keyWidth - 1, '-') + "  " + QByteArray(dataWidth, '-') + "  : "
                + QByteArray(23, '-'));
    file.endLine();
    for (const LasRow& row : qAsConst(wellRows)) {
        appendPadded(file, row.mnemonic + QLatin1Char('.') + row.unit, keyWidth);
        file.append("  ", 2);
        appendPadded(file, row.value, dataWidth);
        file.append("  : ", 4);
        file.append(row.description.toUtf8());
        file.endLine();
    }
    appendLine(file, "#END WELL INFORMATION");
    appendLine(file, "#");
    appendLine(file, "~CURVE INFORMATION");
    for (const Curve& curve : qAsConst(curves)) {
        appendPadded(file, curve.mnemonic + QLatin1Char('.') + curve.unit, curveWidth);
        file.append(" : ", 3);
        file.append(curve.mnemonic.toUtf8());
        file.endLine();
    }
    appendLine(file, "#END CURVE INFORMATION");
    appendLine(file, "#");
    // Times in the computer's own zone carry no note. A chosen zone is labelled for the moment of
    // the first sample, the same one that DATE and TIMS show.
    if (!m_zone.isComputer()) {
        appendLine(file, "~OTHER INFORMATION");
        file.append("DATE and TIMS are in time zone " + m_zone.label(LocalClock::wholeSeconds(first)).toUtf8());
        file.endLine();
        appendLine(file, "#END OTHER INFORMATION");
        appendLine(file, "#");
    }
    // This character takes the first place of the time column, so that heading is padded to one
    // less than the width: 5 for a column of 6.
    file.append("#", 1);
    for (int c = 0; c < curves.size(); ++c) {
        appendPadded(file, curves.at(c).mnemonic, c == 0 ? curves.at(c).width - 1 : curves.at(c).width);
        file.append(' ');
    }
    file.endLine();
    appendLine(file, "~ASCII LOG DATA");

    // Filled in the order of curves, so that index c means the same channel in both.
    std::vector<LogColumn> columns;
    // Two bytes for CR LF, then a number at its full width and one space for each column. A line
    // is written through a bare pointer into this room, so a longer line needs a larger sum.
    int lineRoom = 2;
    for (const Curve& curve : qAsConst(curves)) {
        columns.emplace_back(m_log, curve.key);
        lineRoom += TextBuffer::numberRoom(curve.width) + 1;
    }
    ExportProgress progress(m_progress, samples);
    // A lambda cannot capture a member by name, so it takes this reference instead.
    const RowSelection& rows = m_rows;
    file.appendRows(
        samples,
        [&curves, &columns, &rows, lineRoom](TextBuffer& out, int begin, int end) {
            // One for each block, as several blocks are formatted at the same time. The captured
            // references stay valid because appendRows() returns only after its blocks are done.
            RowValues values(rows, columns);
            values.forRows(begin, end, [&](int i) {
                char* line = out.end(lineRoom);
                for (int c = 0; c < curves.size(); ++c) {
                    const Curve& curve = curves.at(c);
                    // The offset comes off before scaling: 0.3 MPa with an offset of 0.1 gives 0.2
                    // * 1e6, written as 200000.000.
                    line = TextBuffer::writeNumber(
                        line, (values.value(c, i) - curve.offset) * curve.scale, curve.format, curve.width);
                    *line++ = ' ';
                }
                out.setEnd(TextBuffer::writeLineEnd(line));
            });
        },
        progress);
    // Errors from writing the header or the rows, and a cancelled export, come out here; until
    // then the old file is still in place.
    return file.commit(error);
}
