#include "program/AppContext.h"
#include "program/AppSettings.h"
#include "jobs/DeviceJobManager.h"
#include "program/Language.h"
#include "program/LogFile.h"
#include "gauges/ToolManager.h"
#include "ui/TuvoApp.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>

int main(int argc, char* argv[])
{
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
    window->setWindowTitle(QCoreApplication::applicationName());
    window->show();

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
