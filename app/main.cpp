#include "AppContext.h"
#include "AppSettings.h"
#include "Language.h"
#include "LogFile.h"
#include "ToolManager.h"
#include "TuvoApp.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppSettings::applyIdentity();

    auto* language = new Language;
    LogFile::install(AppSettings::ensureLogFolder());
    {
        const QSettings settings;
        language->load(AppSettings::startupLanguage(QLocale::system().name(), settings));
    }

    // Built after the translator is installed: the plug-ins' texts are made
    // in the chosen language when they load.
    auto* tools = new ToolManager;
    appContext.setToolManager(tools);

    auto* window = new TuvoApp;
    window->setWindowTitle(QCoreApplication::applicationName());
    window->show();

    const int rc = app.exec();

    delete window;
    delete tools;
    delete language;
    LogFile::uninstall();
    return rc;
}
