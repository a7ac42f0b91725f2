/*
 * Opens an information-level line and returns the stream, so the caller can append to it before it
 * is written out when the last QDebug copy goes.
 */
#include "model/DiagLog.h"

#include <QDateTime>

QDebug DiagLog::timed(const char* signature)
{
    QDebug line = qInfo();
    // Passed as a char pointer because QDebug would put quotes around a QString.
    line << QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8().constData()
         << signature;
    return line;
}

QDebug DiagLog::plain(const char* signature)
{
    QDebug line = qInfo();
    line << signature;
    return line;
}
