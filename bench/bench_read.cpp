// Reading a gauge's memory over a pseudo-terminal from the simulator: the
// driver's read (every request through the device, its states and the
// serial port) against a minimal client that sends the same requests on a
// raw file descriptor and blocks for each reply. Both talk to the same
// simulated gauge, once answering at once and once after a delay like a USB
// adapter's. Prints pages per second, medians of alternating runs, and the
// processor time each side spent per request on its own thread (user and
// system), which the load of the machine disturbs less than the rates.
//
// The driver's time runs from readData() to the last reply of the read (the
// calibration block, which the read logs), the span the client's requests
// cover; the data file is compressed and written after that, and how long
// that took is printed beside it.
//
// Last, a whole Tuvo-K1 (262,140 pages, the memory of the largest data
// file given to the simulator) with a 1 ms reply delay read by
// `vandrel-cli read` as the operator runs it, from the command's start to
// its end (plug-ins, search, read, file written), against the minimal
// client's read of the same memory: the requests times the delay and the
// simulator's own turnaround. --no-whole leaves it out (it takes minutes).
#include "bench/LargestK1File.h"
#include "gauges/ToolManager.h"
#include "model/IDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

struct Model
{
    const char* id;
    const char* name;
    quint8 lengthCode;
    quint8 readCode;
    int replyLength;
    int pagesPerRequest;
    int firstPage;
    bool bigEndian;
};

const Model Models[] = {{"k1", "Tuvo-K1", 5, 8, 1029, 4, 4, false}, {"k2", "Tuvo-K2", 9, 6, 257, 1, 0, true}};

struct Case
{
    const char* name;
    int replyDelayMs;
    // Recorded seconds: 28,800 pages, or a quarter of them where every
    // request waits for the delay.
    int recordSeconds;
    double goal;
    int runs;
};

const Case Cases[] = {{"no delay", 0, 864000, 0.9, 7}, {"reply delay 1 ms", 1, 216000, 0.97, 3}};

// When the driver's read logged its last reply, on the clock of the run.
QElapsedTimer* runClock = nullptr;
qint64 lastReplyNs = -1;

// Processor time of the calling thread, user and system, in seconds.
double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing
{
    double seconds = -1;
    double cpuSeconds = -1;
};

bool exchange(int fd, const QByteArray& request, QByteArray& reply, int length)
{
    if (::write(fd, request.constData(), size_t(request.size())) != request.size())
        return false;
    reply.resize(length);
    int got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, reply.data() + got, size_t(length - got));
        if (n <= 0)
            return false;
        got += int(n);
    }
    return true;
}

QByteArray word(const Model& model, quint32 value)
{
    QByteArray bytes(4, '\0');
    if (model.bigEndian)
        qToBigEndian(value, bytes.data());
    else
        qToLittleEndian(value, bytes.data());
    return bytes;
}

// The port opened raw, as a serial line to a gauge; -1 when it cannot be.
int openRaw(const QString& port)
{
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return fd;
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    return fd;
}

// The simulator builds its memory on the first request: one asked before
// the timed reads. False when the gauge did not answer.
bool askLength(const Model& model, const QString& port)
{
    const int fd = openRaw(port);
    if (fd < 0)
        return false;
    QByteArray reply;
    const bool answered = exchange(fd, QByteArray(1, char(model.lengthCode)), reply, 5);
    ::close(fd);
    return answered;
}

// The same requests the driver's read sends for the memory, one at a time.
// Negative seconds when the gauge did not answer.
Timing minimalClient(const Model& model, const QString& port, quint32* pages)
{
    Timing timing;
    const int fd = openRaw(port);
    if (fd < 0)
        return timing;
    QByteArray reply;
    QElapsedTimer timer;
    const double cpuBefore = threadCpuSeconds();
    timer.start();
    if (!exchange(fd, QByteArray(1, char(model.lengthCode)), reply, 5)) {
        ::close(fd);
        return timing;
    }
    const auto* p = reinterpret_cast<const uchar*>(reply.constData() + 1);
    *pages = model.bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    const quint32 end = *pages + quint32(model.firstPage);
    for (quint32 address = quint32(model.firstPage); address <= end; address += quint32(model.pagesPerRequest)) {
        if (!exchange(fd, QByteArray(1, char(model.readCode)) + word(model, address), reply, model.replyLength)) {
            ::close(fd);
            return timing;
        }
    }
    timing.seconds = timer.nsecsElapsed() / 1e9;
    timing.cpuSeconds = threadCpuSeconds() - cpuBefore;
    ::close(fd);
    return timing;
}

struct DriverRun
{
    Timing wire;
    double fileSeconds = -1;
};

DriverRun driverRead(IDevice* device, const QString& folder)
{
    DriverRun run;
    QSignalSpy done(device, &IDevice::deviceUpdate);
    QElapsedTimer timer;
    runClock = &timer;
    lastReplyNs = -1;
    const double cpuBefore = threadCpuSeconds();
    timer.start();
    device->readData(folder);
    const bool ended = done.wait(600000);
    const qint64 endNs = timer.nsecsElapsed();
    const double cpuSeconds = threadCpuSeconds() - cpuBefore;
    runClock = nullptr;
    if (!ended || device->lastFileName().isEmpty() || lastReplyNs < 0)
        return run;
    run.wire = {lastReplyNs / 1e9, cpuSeconds};
    run.fileSeconds = (endNs - lastReplyNs) / 1e9;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString rate(double pagesPerSecond)
{
    return QLocale(QLocale::English).toString(qlonglong(pagesPerSecond + 0.5));
}

bool waitForLink(const QString& port)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo(port).isSymLink()) {
        if (waited.elapsed() > 20000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// One model and case: false, with the reason on standard error, when
// either side could not read the gauge.
bool measure(const Model& model, const Case& c, const QString& portsFolder, const QString& filesFolder)
{
    const QString sim = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vandrel-gauge-sim"));
    const QString name = QStringLiteral("bench-%1-%2").arg(QLatin1String(model.id)).arg(c.replyDelayMs);
    const QString port = QDir(portsFolder).filePath(name);
    QProcess gauge;
    gauge.setStandardOutputFile(QProcess::nullDevice());
    gauge.setStandardErrorFile(QProcess::nullDevice());
    gauge.start(sim,
                {QStringLiteral("--model"),
                 QLatin1String(model.id),
                 QStringLiteral("--port"),
                 name,
                 QStringLiteral("--record-length"),
                 QString::number(c.recordSeconds),
                 QStringLiteral("--reply-delay"),
                 QString::number(c.replyDelayMs)});
    const auto fail = [&](const char* why) {
        std::fprintf(stderr, "%s %s: %s\n", model.name, c.name, why);
        gauge.terminate();
        gauge.waitForFinished(5000);
        return false;
    };
    if (!waitForLink(port))
        return fail("the simulated gauge did not plug in");

    if (!askLength(model, port))
        return fail("the simulated gauge did not answer the minimal client");
    quint32 pages = 0;

    ToolManager::Options options = ToolManager::Options::standard();
    options.listPorts = [port] { return QStringList{port}; };
    options.watchDevices = false;
    ToolManager tools(options);
    QSignalSpy found(&tools, &IToolManager::deviceFound);
    if (!found.wait(20000))
        return fail("the driver did not find the simulated gauge");
    IDevice* device = tools.get(found.first().first().toInt());

    std::vector<double> client;
    std::vector<double> clientCpu;
    std::vector<double> wire;
    std::vector<double> wireCpu;
    std::vector<double> file;
    for (int run = 0; run < c.runs; ++run) {
        const Timing clientRun = minimalClient(model, port, &pages);
        if (clientRun.seconds < 0)
            return fail("the minimal client lost the gauge");
        client.push_back(clientRun.seconds);
        clientCpu.push_back(clientRun.cpuSeconds);
        const DriverRun driver = driverRead(device, filesFolder);
        if (driver.wire.seconds < 0)
            return fail("the driver's read ended without a file or without its last reply");
        wire.push_back(driver.wire.seconds);
        wireCpu.push_back(driver.wire.cpuSeconds);
        file.push_back(driver.fileSeconds);
    }
    const double clientRate = pages / median(client);
    const double driverRate = pages / median(wire);
    // The client's requests: the length and every memory request.
    const double requests = 2.0 + pages / model.pagesPerRequest;
    std::printf(
        "%s %s: driver %s p/s, client %s p/s, ratio %.2f, goal \u2265 %.2g"
        " (%s pages, medians of %d; processor per request: driver %.1f \u00b5s, client %.1f \u00b5s;"
        " file written %.2f s after the last reply)\n",
        model.name,
        c.name,
        qPrintable(rate(driverRate)),
        qPrintable(rate(clientRate)),
        driverRate / clientRate,
        c.goal,
        qPrintable(QLocale(QLocale::English).toString(pages)),
        c.runs,
        median(wireCpu) / requests * 1e6,
        median(clientCpu) / requests * 1e6,
        median(file));
    std::fflush(stdout);
    gauge.terminate();
    gauge.waitForFinished(5000);
    return true;
}

// `vandrel-cli read` of a whole Tuvo-K1 against the minimal client. False,
// with the reason on standard error, when either could not read it.
bool measureWholeRead(const QString& portsFolder, const QString& filesFolder, int runs)
{
    const Model& model = Models[0];
    constexpr int DelayMs = 1;
    // Every page of the memory recorded.
    const QString full = QDir(filesFolder).filePath(QStringLiteral("largest-k1.kdt"));
    QString error;
    if (!LargestK1File::write(full, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(full), qPrintable(error));
        return false;
    }
    const QString binaries = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral("bench-whole");
    const QString port = QDir(portsFolder).filePath(name);
    QProcess gauge;
    gauge.setStandardOutputFile(QProcess::nullDevice());
    gauge.setStandardErrorFile(QProcess::nullDevice());
    gauge.start(QDir(binaries).filePath(QStringLiteral("vandrel-gauge-sim")),
                {QStringLiteral("--model"),
                 QLatin1String(model.id),
                 QStringLiteral("--port"),
                 name,
                 QStringLiteral("--from-file"),
                 full,
                 QStringLiteral("--reply-delay"),
                 QString::number(DelayMs)});
    const auto fail = [&](const QString& why) {
        std::fprintf(stderr, "whole %s read: %s\n", model.name, qPrintable(why));
        gauge.terminate();
        gauge.waitForFinished(5000);
        return false;
    };
    if (!waitForLink(port))
        return fail(QStringLiteral("the simulated gauge did not plug in"));
    if (!askLength(model, port))
        return fail(QStringLiteral("the simulated gauge did not answer"));

    std::vector<double> client;
    std::vector<double> command;
    quint32 pages = 0;
    for (int run = 0; run < runs; ++run) {
        const Timing clientRun = minimalClient(model, port, &pages);
        if (clientRun.seconds < 0)
            return fail(QStringLiteral("the minimal client lost the gauge"));
        client.push_back(clientRun.seconds);

        const QString folder = QDir(filesFolder).filePath(QStringLiteral("whole-%1").arg(run));
        QDir().mkpath(folder);
        QProcess cli;
        QElapsedTimer timer;
        timer.start();
        cli.start(QDir(binaries).filePath(QStringLiteral("vandrel-cli")),
                  {QStringLiteral("read"), QStringLiteral("--folder"), folder});
        if (!cli.waitForFinished(30 * 60 * 1000))
            return fail(QStringLiteral("vandrel-cli read did not end"));
        command.push_back(timer.nsecsElapsed() / 1e9);
        if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
            return fail(QStringLiteral("vandrel-cli read failed: ")
                        + QString::fromLocal8Bit(cli.readAllStandardError()));
        if (QDir(folder).entryList(QDir::Files).isEmpty())
            return fail(QStringLiteral("vandrel-cli read wrote no file"));
    }
    gauge.terminate();
    gauge.waitForFinished(5000);
    const double requests = 2.0 + pages / model.pagesPerRequest;
    const double clientSeconds = median(client);
    const double commandSeconds = median(command);
    std::printf(
        "whole %s, reply delay %d ms: vandrel-cli read %.1f s, minimal client %.1f s"
        " (%s pages, %s requests, %.3f ms each), ratio %.3f, goal \u2264 1.1 (medians of %d)\n",
        model.name,
        DelayMs,
        commandSeconds,
        clientSeconds,
        qPrintable(QLocale(QLocale::English).toString(pages)),
        qPrintable(QLocale(QLocale::English).toString(qlonglong(requests))),
        clientSeconds / requests * 1e3,
        commandSeconds / clientSeconds,
        runs);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ports;
    QTemporaryDir files;
    qputenv("VANDREL_PORTS_DIR", ports.path().toUtf8());
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtInfoMsg && runClock && text.contains(QLatin1String("ReadState::rxProcess"))
            && text.contains(QLatin1String("Calibration")))
            lastReplyNs = runClock->nsecsElapsed();
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    const QStringList arguments = app.arguments();
    for (const Case& c : Cases) {
        for (const Model& model : Models) {
            if (!measure(model, c, ports.path(), files.path()))
                return 1;
        }
    }
    if (arguments.contains(QStringLiteral("--no-whole")))
        return 0;
    return measureWholeRead(ports.path(), files.path(), 1) ? 0 : 1;
}
