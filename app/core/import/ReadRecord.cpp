/*
 * Reads the JSON record beside a data file in stages, each of which can refuse it: the file
 * itself, repeated keys in its raw text, its syntax, the two keys it must have, then the optional
 * ones. The readers of optional keys share one Keys and go on after a bad value, so the verdict on
 * them falls once, after the last. A record comes back valid and filled, or not valid; its refusal
 * then tells a rejected file from one that is not there.
 */
#include "import/ReadRecord.h"

#include "model/CycloJson.h"
#include "model/DiagLog.h"
#include "model/JsonKeys.h"
#include "model/ReadRecordName.h"
#include "model/RegularFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// The keys besides readAt and clockOffsetSeconds, which older records lack:
// a missing one keeps its default; one of the wrong kind spoils the record,
// and the first such key is noted in wrong.
struct Keys
{
    const QJsonObject& object;
    QString wrong;
};

// The key's value; false when the key is missing.
bool present(const Keys& keys, const char* key, QJsonValue* value)
{
    *value = keys.object.value(QLatin1String(key));
    // A JSON null is a value, not a missing key: it passes here, and the readers then spoil the
    // record for it.
    return !value->isUndefined();
}

void spoil(Keys& keys, const char* key)
{
    if (keys.wrong.isEmpty())
        keys.wrong = QLatin1String(key);
}

void readText(Keys& keys, const char* key, QString* text)
{
    QJsonValue v;
    if (!present(keys, key, &v))
        return;
    if (v.isString())
        *text = v.toString();
    else
        spoil(keys, key);
}

void readNumber(Keys& keys, const char* key, qint64* number)
{
    QJsonValue v;
    if (!present(keys, key, &v))
        return;
    // Whole, not below 0, and exact in a double.
    const double d = v.toDouble(-1.0);
    // 12.5 differs from its floor and -1 is below 0, so both spoil the record. The upper bound
    // lies just under 2^53, about 9.007e15, up to which a double holds each whole number. In a
    // valid record, -1 for dataFileBytes thus means a missing key.
    if (v.isDouble() && std::isfinite(d) && d == std::floor(d) && d >= 0 && d <= 9.0e15)
        *number = qint64(d);
    else
        spoil(keys, key);
}

void readFlag(Keys& keys, const char* key, bool* flag)
{
    QJsonValue v;
    if (!present(keys, key, &v))
        return;
    if (v.isBool())
        *flag = v.toBool();
    else
        spoil(keys, key);
}

// Lower-case hexadecimal digits of one length, or nothing: a USB id, a digest.
// Checked by hand rather than by a regular expression: the expression's
// just-in-time compiler keeps per-thread memory that outlives every record.
void readHex(Keys& keys, const char* key, int digits, QString* text)
{
    QString read;
    readText(keys, key, &read);
    const bool hex = std::all_of(read.cbegin(), read.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
    // An empty string is taken like a missing key. With four digits, "00af" passes, while "00AF"
    // and "0af" spoil the record. A value that is no string was already noted by readText and
    // leaves read empty.
    if (read.isEmpty() || (read.size() == digits && hex))
        *text = read;
    else
        spoil(keys, key);
}

void readTime(Keys& keys, const char* key, QDateTime* time)
{
    QString text;
    readText(keys, key, &text);
    if (text.isEmpty())
        return;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A time with an offset is converted: 12:00:00+03:00 is kept as 09:00 UTC. One without an
    // offset counts as the computer's local time.
    if (parsed.isValid())
        *time = parsed.toUTC();
    else
        spoil(keys, key);
}

void readCyclogram(Keys& keys, const char* key, Cyclogramma* cyclogram)
{
    QJsonValue v;
    // fromJson is reached only with an array. What it may leave in cyclogram on failure does not
    // matter, since beside drops the whole record.
    if (present(keys, key, &v) && (!v.isArray() || !CycloJson::fromJson(v.toArray(), cyclogram)))
        spoil(keys, key);
}

} // namespace

QString ReadRecord::pathFor(const QString& dataFile)
{
    return ReadRecordName::pathFor(dataFile);
}

ReadRecord ReadRecord::beside(const QString& dataFile)
{
    ReadRecord record;
    const QString path = pathFor(dataFile);
    // No file is no error: the refusal stays empty, which ReadRecordCheck::correction takes as no
    // record.
    if (!QFileInfo::exists(path))
        return record;
    // Every refusal keeps its reason: whoever shows the record says why.
    const auto ignored = [&path, &record](const QString& reason) {
        DiagLog::plain(Q_FUNC_INFO) << "read record ignored:" << path << reason;
        record.m_refusal = reason;
    };
    QByteArray text;
    QString unread;
    if (!RegularFile::read(path, ReadRecordName::MaxRecordBytes, &text, &unread)) {
        ignored(unread);
        return record;
    }
    QString repeated;
    // The parsed object holds one value per key, so a repeat can be seen only in the raw text,
    // before parsing.
    if (JsonKeys::repeatsKey(text, &repeated)) {
        ignored(QStringLiteral("the key \"%1\" is given twice").arg(repeated));
        return record;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // True for broken syntax and for sound JSON with something else at the top, such as an array;
    // parseError tells the two apart.
    if (!document.isObject()) {
        ignored(parseError.error != QJsonParseError::NoError
                    ? QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset)
                    : QStringLiteral("not a JSON object"));
        return record;
    }
    const QJsonObject object = document.object();
    const QDateTime readAt =
        QDateTime::fromString(object.value(QStringLiteral("readAt")).toString(), Qt::ISODateWithMs);
    const QJsonValue offset = object.value(QStringLiteral("clockOffsetSeconds"));
    if (!readAt.isValid()) {
        ignored(QStringLiteral("no ISO 8601 readAt"));
        return record;
    }
    if (!offset.isDouble() || !std::isfinite(offset.toDouble())) {
        ignored(QStringLiteral("no number clockOffsetSeconds"));
        return record;
    }
    Keys keys{object, QString()};
    readText(keys, "software", &record.m_software);
    readText(keys, "softwareVersion", &record.m_softwareVersion);
    readText(keys, "model", &record.m_model);
    readText(keys, "serial", &record.m_serial);
    readText(keys, "port", &record.m_port);
    readHex(keys, "usbVendorId", 4, &record.m_usbVendorId);
    readHex(keys, "usbProductId", 4, &record.m_usbProductId);
    readTime(keys, "gaugeClockAt", &record.m_gaugeClockAt);
    readNumber(keys, "recordedPages", &record.m_recordedPages);
    readNumber(keys, "pagesRead", &record.m_pagesRead);
    readFlag(keys, "resumed", &record.m_resumed);
    readNumber(keys, "resumedFromPage", &record.m_resumedFromPage);
    readCyclogram(keys, "cyclogram", &record.m_cyclogram);
    readNumber(keys, "dataFileBytes", &record.m_dataFileBytes);
    readHex(keys, "dataFileSha256", 64, &record.m_dataFileSha256);
    // By now record holds whatever optional values were good, so the refusal goes out in a fresh
    // one and no half-filled record leaves here. With both "port" and "pagesRead" wrong, it names
    // "port", which is read first.
    if (!keys.wrong.isEmpty()) {
        ReadRecord refused;
        refused.m_refusal = QStringLiteral("%1 is not what a read record holds there").arg(keys.wrong);
        DiagLog::plain(Q_FUNC_INFO) << "read record ignored:" << path << refused.m_refusal;
        return refused;
    }
    record.m_valid = true;
    record.m_readAt = readAt.toUTC();
    record.m_clockOffset = offset.toDouble();
    return record;
}
