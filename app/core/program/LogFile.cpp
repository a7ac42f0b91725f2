/*
 * Sends Qt's messages to a dated log file and to stderr. install() closes the previous log,
 * removes old ones, opens the day's file for appending and then sets the handler, which shares the
 * logFile pointer. The name is chosen only there, so a run past midnight stays in the same file.
 */
#include "program/LogFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QFile* logFile = nullptr;

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = qFormatLogMessage(type, context, message).toUtf8() + '\n';
    if (logFile) {
        logFile->write(line);
        // Lines then do not sit in Qt's buffer, where a crash would lose them.
        logFile->flush();
    }
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void removeOldFiles(QDir folder)
{
    const QDate oldest = QDate::currentDate().addDays(-LogFile::KeepDays);
    const QStringList names = folder.entryList({QStringLiteral("vandrel-*.log")}, QDir::Files);
    for (const QString& name : names) {
        // The prefix "vandrel-" takes 8 characters and the date the next 10; a name without a
        // valid date there is kept.
        const QDate day = QDate::fromString(name.mid(8, 10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid() && day < oldest)
            folder.remove(name);
    }
}

} // namespace

bool LogFile::install(const QString& folder)
{
    uninstall();
    bool opened = false;
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        removeOldFiles(dir);
        const QString name =
            QStringLiteral("vandrel-%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        auto* file = new QFile(dir.filePath(name));
        if (file->open(QIODevice::WriteOnly | QIODevice::Append)) {
            logFile = file;
            opened = true;
        } else {
            std::fprintf(
                stderr, "cannot open log file %s: %s\n", qPrintable(file->fileName()), qPrintable(file->errorString()));
            delete file;
        }
    }
    // Set even when no file opened, so messages still reach stderr.
    qInstallMessageHandler(writeMessage);
    return opened;
}

void LogFile::uninstall()
{
    // The handler goes first, as it would otherwise write through a deleted file.
    qInstallMessageHandler(nullptr);
    delete logFile;
    logFile = nullptr;
}

QString LogFile::fileName()
{
    return logFile ? QFileInfo(*logFile).absoluteFilePath() : QString();
}
