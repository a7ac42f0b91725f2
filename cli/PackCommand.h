#pragma once

#include "text/TimeZoneChoice.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;
class ToolManager;

// vandrel-cli pack: the client's data pack of FILE... in one zip in --out,
// named after the job of --job; prints the zip's path. Needs the
// QGuiApplication main() makes for this command (the PDF's fonts).
class PackCommand
{
public:
    PackCommand(QTextStream& out, QTextStream& err);

    static void addOptions(QCommandLineParser& parser);
    int run(ToolManager& tools, const QStringList& files, const QCommandLineParser& parser, const TimeZoneChoice& zone);

private:
    int usage(const QString& message);
    int fail(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
};
