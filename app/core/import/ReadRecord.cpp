#include "import/ReadRecord.h"

#include "model/DiagLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// A read record is a few lines; anything far larger is not one.
constexpr qint64 MaxRecordBytes = 1 << 20;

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
    record.m_valid = true;
    record.m_readAt = readAt.toUTC();
    record.m_clockOffset = offset.toDouble();
    return record;
}
