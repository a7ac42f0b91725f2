#include "cli/CommandLine.h"
#include "program/AppSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <memory>

namespace {

// pack draws its report with Qt's PDF writer, which needs a QGuiApplication
// (fonts); every other command stays off the window system.
bool packs(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return CommandLine::commandOf(arguments) == QLatin1String("pack");
}

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (packs(argc, argv)) {
        // No display is needed to draw a PDF: a server, a terminal over ssh.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    AppSettings::applyIdentity();
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppSettings::ProgramVersion));
    return CommandLine().run(QCoreApplication::arguments());
}
