// Reading a gauge's memory over a pseudo-terminal from the simulator: the
// driver's read (every request through the device, its states and the
// serial port) against a minimal client that sends the same requests on a
// raw file descriptor and blocks for each reply. Prints pages per second.
#include "gauges/ToolManager.h"
#include "model/IDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Model
{
    const char* name;
    quint8 lengthCode;
    quint8 readCode;
    int replyLength;
    int pagesPerRequest;
    int firstPage;
    bool bigEndian;
};

const Model Models[] = {{"k1", 5, 8, 1029, 4, 4, false}, {"k2", 9, 6, 257, 1, 0, true}};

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

// The same requests the driver's read sends for the memory, one at a time.
double minimalClient(const Model& model, const QString& port, quint32* pages)
{
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    if (!exchange(fd, QByteArray(1, char(model.lengthCode)), reply, 5)) {
        ::close(fd);
        return -1;
    }
    const auto* p = reinterpret_cast<const uchar*>(reply.constData() + 1);
    *pages = model.bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    const quint32 end = *pages + quint32(model.firstPage);
    for (quint32 address = quint32(model.firstPage); address <= end; address += quint32(model.pagesPerRequest)) {
        if (!exchange(fd, QByteArray(1, char(model.readCode)) + word(model, address), reply, model.replyLength)) {
            ::close(fd);
            return -1;
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    ::close(fd);
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ports;
    QTemporaryDir files;
    qputenv("VANDREL_PORTS_DIR", ports.path().toUtf8());
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const QString sim = QDir(app.applicationDirPath()).filePath(QStringLiteral("vandrel-gauge-sim"));

    for (const Model& model : Models) {
        const QString name = QStringLiteral("bench-%1").arg(QLatin1String(model.name));
        const QString port = QDir(ports.path()).filePath(name);
        QProcess gauge;
        gauge.setStandardOutputFile(QProcess::nullDevice());
        gauge.setStandardErrorFile(QProcess::nullDevice());
        gauge.start(sim,
                    {QStringLiteral("--model"),
                     QLatin1String(model.name),
                     QStringLiteral("--port"),
                     name,
                     QStringLiteral("--record-length"),
                     QStringLiteral("864000")});
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo(port).isSymLink() && waited.elapsed() < 20000)
            QThread::msleep(20);

        // The simulator builds its memory on the first request: a read
        // before the timed ones, then the client timed before and after.
        quint32 pages = 0;
        minimalClient(model, port, &pages);
        double clientSeconds = minimalClient(model, port, &pages);

        ToolManager::Options options = ToolManager::Options::standard();
        options.listPorts = [port] { return QStringList{port}; };
        options.watchDevices = false;
        ToolManager tools(options);
        QSignalSpy found(&tools, &IToolManager::deviceFound);
        if (clientSeconds < 0 || !found.wait(20000)) {
            std::fprintf(stderr, "%s: the simulated gauge did not answer\n", model.name);
            return 1;
        }
        IDevice* device = tools.get(found.first().first().toInt());
        QSignalSpy done(device, &IDevice::deviceUpdate);
        QElapsedTimer timer;
        timer.start();
        device->readData(files.path());
        done.wait(600000);
        const double driverSeconds = timer.nsecsElapsed() / 1e9;
        clientSeconds = qMin(clientSeconds, minimalClient(model, port, &pages));
        if (device->lastFileName().isEmpty()) {
            std::fprintf(stderr, "%s: the driver's read wrote no file\n", model.name);
            return 1;
        }
        if (clientSeconds < 0) {
            std::fprintf(stderr, "%s: the minimal client lost the gauge\n", model.name);
            return 1;
        }
        const double clientRate = pages / clientSeconds;
        const double driverRate = pages / driverSeconds;
        std::printf(
            "%s: %u pages; minimal client %.0f pages/s (%.2f s); driver read %.0f pages/s (%.2f s, file written);"
            " driver/client %.2f (target >= 0.9); client: best of two runs\n",
            model.name,
            pages,
            clientRate,
            clientSeconds,
            driverRate,
            driverSeconds,
            driverRate / clientRate);
        gauge.terminate();
        gauge.waitForFinished(5000);
    }
    return 0;
}
