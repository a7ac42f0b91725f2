#pragma once

#include <QStringList>
#include <QTextStream>

class ToolManager;

// vandrel-cli: the program's jobs and file tools without a window. Exits 0
// only when everything asked for was done; errors go to standard error.
class CommandLine
{
public:
    CommandLine();
    int run(const QStringList& arguments);

private:
    int listDrivers(ToolManager& tools);

    QTextStream m_out;
    QTextStream m_err;
};
