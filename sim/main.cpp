/*
 * Runs one simulated gauge as a process driven by the Qt event loop. Options are parsed first,
 * signal handling is installed next and the service starts last; the loop then runs until a stop
 * signal or the service's finished signal. The exit code is 2 for a usage error and 1 when
 * start-up fails.
 */
#include "sim/GaugeService.h"
#include "sim/SignalWatcher.h"
#include "sim/SimOptions.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vandrel-gauge-sim"));

    SimOptions options;
    switch (options.parse(QCoreApplication::arguments())) {
    case SimOptions::Outcome::Done:
        return 0;
    case SimOptions::Outcome::UsageError:
        return 2;
    case SimOptions::Outcome::Run:
        break;
    }
    qSetMessagePattern(QStringLiteral("%{time hh:mm:ss.zzz} ") + options.portName + QStringLiteral(": %{message}"));

    QString error;
    SignalWatcher signalWatcher;
    if (!signalWatcher.install(&error)) {
        qCritical("%s", qPrintable(error));
        return 1;
    }
    GaugeService service(options);
    if (!service.start(&error)) {
        qCritical("%s", qPrintable(error));
        return 1;
    }
    QObject::connect(&signalWatcher, &SignalWatcher::stopRequested, &app, [&](int) {
        service.unplug();
        QCoreApplication::exit(0);
    });
    QObject::connect(&service, &GaugeService::finished, &app, &QCoreApplication::exit);
    const int exitCode = QCoreApplication::exec();
    // After a stop signal this is the second unplug() call, so unplug() has to bear repeating.
    service.unplug();
    return exitCode;
}
