#pragma once

#include "export/ExportOptions.h"

#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

class QCommandLineParser;
class TimeZoneChoice;
class ToolManager;

// vandrel-cli: the program's jobs and file tools without a window. Exits 0
// only when everything asked for was done; errors go to standard error.
class CommandLine
{
public:
    CommandLine();
    int run(const QStringList& arguments);

    // The command word of arguments (the program's name first): the first
    // positional argument once every option and its value are taken out;
    // empty when there is none or the arguments cannot be parsed. Needs no
    // application object, so main() can ask before it makes one.
    static QString commandOf(const QStringList& arguments);

private:
    // Every option and the positional argument the parser knows.
    static void describe(QCommandLineParser& parser);
    int listDrivers(ToolManager& tools);
    int checkWorkstation(const ToolManager& tools, const QString& componentsDir);
    // With check, the file opened whole; times in UTC, or in zone when one
    // is given. Without, what its header and small sections say.
    int showInfo(ToolManager& tools, const QString& file, const TimeZoneChoice* zone, bool check);
    int showHeader(const QString& file, const QVariantMap& info);
    int exportFile(ToolManager& tools, const QString& file, const QCommandLineParser& parser, ExportOptions options);
    int fail(const QString& message);

    QTextStream m_out;
    QTextStream m_err;
};
