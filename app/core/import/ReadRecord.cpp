#include "import/ReadRecord.h"

#include "model/CycloJson.h"
#include "model/DiagLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

// A read record is a few lines; anything far larger is not one.
constexpr qint64 MaxRecordBytes = 1 << 20;

// The keys besides readAt and clockOffsetSeconds, which older records lack:
// a missing one keeps its default, one of the wrong kind spoils the record.
class OptionalKeys
{
public:
    explicit OptionalKeys(const QJsonObject& object)
        : m_object(object)
    {
    }

    QString wrongKey() const { return m_wrong; }

    void text(const char* key, QString* value)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return;
        if (!v.isString())
            return fail(key);
        *value = v.toString();
    }

    void number(const char* key, qint64 minimum, qint64* value)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return;
        const double d = v.toDouble(-1.0);
        if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < double(minimum) || d > 9.0e15)
            return fail(key);
        *value = qint64(d);
    }

    void flag(const char* key, bool* value)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return;
        if (!v.isBool())
            return fail(key);
        *value = v.toBool();
    }

    void time(const char* key, QDateTime* value)
    {
        QString text;
        this->text(key, &text);
        if (text.isEmpty())
            return;
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!parsed.isValid())
            return fail(key);
        *value = parsed.toUTC();
    }

    // Four hexadecimal digits, or empty for a port without the id.
    void usbId(const char* key, QString* value)
    {
        static const QRegularExpression hex(QStringLiteral("^([0-9a-f]{4})?$"));
        QString text;
        this->text(key, &text);
        if (!hex.match(text).hasMatch())
            return fail(key);
        *value = text;
    }

    void cyclogram(const char* key, Cyclogramma* value)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return;
        if (!v.isArray() || !CycloJson::fromJson(v.toArray(), value))
            fail(key);
    }

    void sha256(const char* key, QString* value)
    {
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        QString text;
        this->text(key, &text);
        if (!text.isEmpty() && !hex.match(text).hasMatch())
            return fail(key);
        *value = text;
    }

private:
    void fail(const char* key)
    {
        if (m_wrong.isEmpty())
            m_wrong = QLatin1String(key);
    }

    QJsonObject m_object;
    QString m_wrong;
};

} // namespace

QString ReadRecord::pathFor(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    return data.dir().filePath(data.completeBaseName() + QStringLiteral(".json"));
}

ReadRecord ReadRecord::beside(const QString& dataFile)
{
    ReadRecord record;
    const QString path = pathFor(dataFile);
    QFile file(path);
    if (!file.exists())
        return record;
    const auto ignored = [&path](const QString& reason) {
        DiagLog::plain(Q_FUNC_INFO) << "read record ignored:" << path << reason;
    };
    if (file.size() > MaxRecordBytes) {
        ignored(QStringLiteral("too large"));
        return record;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ignored(file.errorString());
        return record;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        ignored(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                             : QStringLiteral("not an object"));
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
    OptionalKeys keys(object);
    keys.text("software", &record.m_software);
    keys.text("softwareVersion", &record.m_softwareVersion);
    keys.text("model", &record.m_model);
    keys.text("serial", &record.m_serial);
    keys.text("port", &record.m_port);
    keys.usbId("usbVendorId", &record.m_usbVendorId);
    keys.usbId("usbProductId", &record.m_usbProductId);
    keys.time("gaugeClockAt", &record.m_gaugeClockAt);
    keys.number("recordedPages", 0, &record.m_recordedPages);
    keys.number("pagesRead", 0, &record.m_pagesRead);
    keys.flag("resumed", &record.m_resumed);
    keys.number("resumedFromPage", 0, &record.m_resumedFromPage);
    keys.cyclogram("cyclogram", &record.m_cyclogram);
    keys.number("dataFileBytes", 0, &record.m_dataFileBytes);
    keys.sha256("dataFileSha256", &record.m_dataFileSha256);
    if (!keys.wrongKey().isEmpty()) {
        ignored(QStringLiteral("%1 is not what a read record holds there").arg(keys.wrongKey()));
        return ReadRecord();
    }
    record.m_valid = true;
    record.m_readAt = readAt.toUTC();
    record.m_clockOffset = offset.toDouble();
    return record;
}
