#include "cli/CommandLine.h"
#include "program/AppSettings.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    AppSettings::applyIdentity();
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppSettings::ProgramVersion));
    return CommandLine().run(QCoreApplication::arguments());
}
