#include "cli/CommandLine.h"
#include "program/AppSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

// pack draws its report with Qt's PDF writer, which needs a QGuiApplication
// (fonts); every other command stays off the window system.
bool packs(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "pack") == 0)
            return true;
    }
    return false;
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
