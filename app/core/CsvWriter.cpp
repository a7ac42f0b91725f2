/*
 * Writes a log as CSV: a header row of "name [unit]" fields, then one row per sample, with the
 * time channel as ISO 8601 text and the other channels as decimal numbers. Rows gather in a byte
 * buffer that goes to the file each time it reaches FlushSize, so memory use does not grow with
 * the log. QSaveFile keeps the output in a temporary file until commit(), so a failed export
 * leaves an existing file at the path as it was.
 */
#include "CsvWriter.h"

#include "IDataLog.h"
#include "IsoTime.h"

#include <QSaveFile>
#include <QStringList>

#include <charconv>

namespace {

constexpr int FlushSize = 1 << 20;

QByteArray quoted(const QString& field)
{
    QByteArray text = field.toUtf8();
    if (text.contains(',') || text.contains('"') || text.contains('\n') || text.contains('\r')) {
        // Inner quotes are doubled before the enclosing ones are added; the other order would
        // double those too. The field a"b becomes "a""b".
        text.replace('"', "\"\"");
        text = '"' + text + '"';
    }
    return text;
}

void appendNumber(QByteArray& out, double value, int precision)
{
    char buffer[64];
    // std::to_chars ignores the locale, so the decimal point cannot turn into a comma and split
    // the field. A value too long for the buffer in fixed notation, such as 1e300, reports an
    // error and is written in the 'g' form below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, qBound(0, precision, 17));
    if (result.ec == std::errc())
        out.append(buffer, int(result.ptr - buffer));
    else
        out.append(QByteArray::number(value, 'g', 17));
}

bool flush(QSaveFile& file, QByteArray& buffer)
{
    // A short write and the -1 of a failed one both differ from the buffer's size.
    const bool ok = file.write(buffer) == buffer.size();
    buffer.clear();
    return ok;
}

} // namespace

bool CsvWriter::write(const IDataLog& log, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const int channels = log.count();
    const int timeKey = log.timeChannel();
    QByteArray buffer;
    buffer.reserve(FlushSize + 4096);
    for (int c = 0; c < channels; ++c) {
        if (c)
            buffer.append(',');
        // The two-argument arg() fills both places in one pass, so a "%2" inside a channel name
        // stays literal.
        buffer.append(quoted(QStringLiteral("%1 [%2]").arg(log.name(c), log.unit(c))));
    }
    buffer.append("\r\n");

    QVector<int> precisions(channels);
    for (int c = 0; c < channels; ++c)
        precisions[c] = log.precision(c);
    bool ok = true;
    const int rows = log.size();
    for (int row = 0; row < rows && ok; ++row) {
        for (int c = 0; c < channels; ++c) {
            if (c)
                buffer.append(',');
            const double value = log.value(c, row);
            if (c == timeKey)
                IsoTime::append(buffer, value);
            else
                appendNumber(buffer, value, precisions[c]);
        }
        buffer.append("\r\n");
        if (buffer.size() >= FlushSize)
            ok = flush(file, buffer);
    }
    // The last rows, fewer than FlushSize bytes, are still in the buffer here.
    if (ok)
        ok = flush(file, buffer);
    // After a failed write commit() is not attempted, so the old file is not replaced by a partial
    // one.
    if (!ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
