#include "gauges/ToolManager.h"
#include "jobs/DeviceJobManager.h"
#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "program/Language.h"
#include "program/LogFile.h"
#include "ui/TuvoApp.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// --version and --help are answered before the window's application object
// exists, so that they work without a display.
bool answeredAtOnce(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("Vandrel %s\n", AppSettings::ProgramVersion);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Usage: Vandrel [--help | --version] [Qt options] [FILE...]\n"
                "The desktop program for Tuvo-K1 and Tuvo-K2 memory gauges: program, start and read\n"
                "them, open, plot and export their data files. vandrel-cli does the same from a\n"
                "terminal. Data files named on the command line are opened on one plot.\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (answeredAtOnce(argc, argv))
        return 0;
    auto* app = new QApplication(argc, argv);
    AppSettings::applyIdentity();

    auto* language = new Language;
    LogFile::install(AppSettings::ensureLogFolder());
    QString code;
    {
        const QSettings settings;
        code = AppSettings::startupLanguage(QLocale::system().name(), settings);
    }
    language->setLanguage(code);

    // Built after the translator is installed: the plug-ins' texts are made
    // in the chosen language when they load.
    auto* tools = new ToolManager;
    appContext.setToolManager(tools);
    auto* jobs = new DeviceJobManager;
    appContext.setJobManager(jobs);

    auto* window = new TuvoApp;
    window->setLanguage(language);
    window->buildLanguageMenu(language->languages(), code);
    window->show();
    // What is left after Qt took its own options: the files to open.
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (!files.isEmpty()) {
        window->openFiles(files, false);
        window->updateActions();
    }

    const int rc = app->exec();

    delete window;
    appContext.setJobManager(nullptr);
    delete jobs;
    appContext.setToolManager(nullptr);
    delete tools;
    delete language;
    LogFile::uninstall();
    delete app;
    return rc;
}
