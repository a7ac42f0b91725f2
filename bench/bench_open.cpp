// Opening the largest Tuvo-K1 data file through the driver plug-in, against
// what zlib alone needs to inflate its payload. Prints medians; the peak
// memory comes from a child process that only opens the file.
#include "bench/LargestK1File.h"
#include "framework/HugePages.h"
#include "gauges/ToolManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <zlib.h>

namespace {

constexpr int Runs = 5;

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

ToolManager::Options fileOnly()
{
    ToolManager::Options options = ToolManager::Options::standard();
    options.watchDevices = false;
    options.searchPorts = false;
    return options;
}

int openOnce(const QString& path)
{
    ToolManager tools(fileOnly());
    const long before = peakKiB();
    const auto log = tools.logOpen(path);
    if (!log || log->size() == 0)
        return 1;
    qint64 channelBytes = 0;
    for (int c = 0; c < log->count(); ++c)
        channelBytes += qint64(log->size()) * qint64(sizeof(double));
    std::printf("%ld %ld %lld %d\n", before, peakKiB(), static_cast<long long>(channelBytes), log->size());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--open-once"))
        return openOnce(args.at(2));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest-k1.kdt"));
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!LargestK1File::write(path, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    std::printf("built %s (%lld bytes) in %.1f s\n",
                qPrintable(path),
                static_cast<long long>(QFile(path).size()),
                timer.elapsed() / 1000.0);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const uLong expected = qFromLittleEndian<quint32>(bytes.constData() + 4);
    // zlib alone, into a fresh buffer as any reader of the file needs one,
    // with the same huge-page hint the driver gives its buffers (first
    // touches of fresh memory are costly on this kind of machine); and, for
    // comparison, into a buffer that is already mapped.
    QVector<double> inflate;
    QVector<double> inflateWarm;
    QByteArray warm(int(expected), Qt::Uninitialized);
    for (int run = 0; run < Runs; ++run) {
        for (bool fresh : {true, false}) {
            timer.restart();
            QByteArray fresher;
            if (fresh) {
                fresher = QByteArray(int(expected), Qt::Uninitialized);
                HugePages::advise(fresher.constData(), fresher.size());
            }
            QByteArray& out = fresh ? fresher : warm;
            uLongf produced = expected;
            uLong consumed = uLong(bytes.size() - 256);
            if (uncompress2(reinterpret_cast<Bytef*>(out.data()),
                            &produced,
                            reinterpret_cast<const Bytef*>(bytes.constData() + 256),
                            &consumed)
                != Z_OK)
                return 1;
            (fresh ? inflate : inflateWarm) << timer.nsecsElapsed() / 1e6;
        }
    }

    ToolManager tools(fileOnly());
    if (tools.loadedDrivers().isEmpty()) {
        std::fprintf(stderr, "no driver plug-ins beside the benchmark\n");
        return 1;
    }
    QVector<double> open;
    int samples = 0;
    for (int run = 0; run < Runs; ++run) {
        timer.restart();
        const auto log = tools.logOpen(path);
        open << timer.nsecsElapsed() / 1e6;
        samples = log ? log->size() : 0;
    }
    const double inflateMs = median(inflate);
    const double openMs = median(open);
    std::printf("samples: %d\n", samples);
    std::printf("zlib inflate of the payload: median %.1f ms over %d runs (%.1f ms into a mapped buffer)\n",
                inflateMs,
                Runs,
                median(inflateWarm));
    std::printf("logOpen through the plug-in: median %.1f ms over %d runs\n", openMs, Runs);
    std::printf("open / inflate: %.2f (target <= 2)\n", openMs / inflateMs);

    QProcess child;
    child.start(app.applicationFilePath(), {QStringLiteral("--open-once"), path});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 4) {
        const double before = fields.at(0).toDouble() / 1024.0;
        const double peak = fields.at(1).toDouble() / 1024.0;
        const double channels = fields.at(2).toDouble() / (1024.0 * 1024.0);
        const double image = double(expected) / (1024.0 * 1024.0);
        std::printf(
            "peak memory of the open: %.0f MiB (process before: %.0f MiB); channels %.0f MiB + image %.0f MiB;"
            " ratio %.2f (target <= 1.3)\n",
            peak - before,
            before,
            channels,
            image,
            (peak - before) / (channels + image));
    } else {
        std::fprintf(stderr, "the open-only child failed\n");
        return 1;
    }
    return 0;
}
