// Erasing a simulated gauge over a healthy link and over one that loses
// every third reply: how much the lost replies cost, against what they
// would cost if every one of them waited the protocol's whole time-out
// (500 ms) before the request went again. Prints seconds per model and case,
// the share of requests sent again, what each lost reply cost, and the lossy
// erase's time against that whole-time-out figure.
#include "gauges/ToolManager.h"
#include "model/IDevice.h"
#include "model/IDeviceExtension.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr double FullTimeoutSeconds = 0.5;

struct Erase
{
    double seconds = -1;
    double resentShare = 0;
    int requests = 0;
};

bool waitForLink(const QString& port)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(port + QStringLiteral(".usb"))) {
        if (waited.elapsed() > 20000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

Erase erase(const QString& model, int dropEvery, const QString& portsFolder)
{
    Erase result;
    const QString sim = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vandrel-gauge-sim"));
    const QString name = QStringLiteral("lossy-%1-%2").arg(model).arg(dropEvery);
    const QString port = QDir(portsFolder).filePath(name);
    QStringList arguments{QStringLiteral("--model"), model, QStringLiteral("--port"), name};
    if (dropEvery > 0)
        arguments << QStringLiteral("--drop-every") << QString::number(dropEvery);
    QProcess gauge;
    gauge.setStandardOutputFile(QProcess::nullDevice());
    gauge.setStandardErrorFile(QProcess::nullDevice());
    gauge.start(sim, arguments);
    if (waitForLink(port)) {
        ToolManager::Options options = ToolManager::Options::standard();
        options.listPorts = [port] { return QStringList{port}; };
        options.watchDevices = false;
        ToolManager tools(options);
        QSignalSpy found(&tools, &IToolManager::deviceFound);
        if (found.wait(60000)) {
            IDevice* device = tools.get(found.first().first().toInt());
            const auto* extension = qobject_cast<IDeviceExtension*>(device);
            QSignalSpy done(device, &IDevice::deviceUpdate);
            QSignalSpy timeOut(device, &IDevice::timeOut);
            QElapsedTimer timer;
            timer.start();
            device->eraseMemory();
            if (done.wait(1800000) && timeOut.isEmpty()) {
                result.seconds = timer.nsecsElapsed() / 1e9;
                result.resentShare = extension ? extension->resentShare() : 0.0;
            }
        }
    }
    gauge.terminate();
    gauge.waitForFinished(5000);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ports;
    qputenv("VANDREL_PORTS_DIR", ports.path().toUtf8());
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const struct
    {
        const char* id;
        const char* name;
        int sectors;
    } models[] = {{"k1", "Tuvo-K1", 1024}, {"k2", "Tuvo-K2", 254}};
    for (const auto& model : models) {
        const Erase healthy = erase(QLatin1String(model.id), 0, ports.path());
        const Erase lossy = erase(QLatin1String(model.id), 3, ports.path());
        if (healthy.seconds < 0 || lossy.seconds < 0) {
            std::fprintf(stderr, "%s: the erase did not end\n", model.name);
            return 1;
        }
        // An erase sends a sector request and a busy poll per sector, each
        // counted once however often it went; every re-send stood for a lost
        // reply that waited the whole time-out.
        const double resends = 2.0 * model.sectors * lossy.resentShare;
        const double wholeTimeouts = healthy.seconds + resends * FullTimeoutSeconds;
        std::printf(
            "%s erase: healthy %.1f s; one reply in three lost %.1f s (%.0f re-sends, %.0f ms each);"
            " with the whole time-out before every re-send %.0f s: ratio %.2f\n",
            model.name,
            healthy.seconds,
            lossy.seconds,
            resends,
            (lossy.seconds - healthy.seconds) / resends * 1000.0,
            wholeTimeouts,
            lossy.seconds / wholeTimeouts);
        std::fflush(stdout);
    }
    return 0;
}
