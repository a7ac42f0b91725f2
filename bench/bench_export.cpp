// LAS, TAB, BSP and CSV export of a log the size of the largest Tuvo-K1
// data file (262140 pages of 30 samples, the seven channels a driver
// builds), against copying the finished file to a new one through the page
// cache and onto the disk (the floor no export of that size can go below,
// and the goal's measure), and for reference against the time the driver
// plug-in needs to open that file, measured in the same run when the
// plug-ins are beside the benchmark.
// Prints medians; never passes or fails on time.
//   bench_export [--no-open] [las|tab|bsp|csv ...]   (default: all four)
#include "bench/LargestK1File.h"
#include "export/ExportFormat.h"
#include "gauges/ToolManager.h"
#include "model/DataLog.h"
#include "model/LogChannel.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int Runs = 5;
// Each export at most this many times a copy of the file it wrote.
constexpr double CopyGoal = 1.5;

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

LogChannel* channel(const QString& name, const QString& unit, int precision, bool visible, int samples,
                    ChannelValues::Type type = ChannelValues::Type::Double)
{
    auto* result = new LogChannel(name, unit);
    result->values = ChannelValues(type);
    result->precision = precision;
    result->visible = visible;
    result->values.resize(samples);
    return result;
}

// Values that vary like a well test: slow swings, noise in the last digits,
// one second between samples.
QSharedPointer<DataLog> largestLog()
{
    const int samples = LargestK1File::Pages * LargestK1File::SamplesPerPage;
    auto* time = channel(LogText::Time, LogText::Sec, 0, false, samples);
    auto* temperatureSignal =
        channel(MeasurementText::Temperature, LogText::Signal, 0, false, samples, ChannelValues::Type::UInt32);
    auto* pressureSignal =
        channel(MeasurementText::Pressure, LogText::Signal, 0, false, samples, ChannelValues::Type::UInt32);
    auto* cycloItem = channel(LogText::CycloItem, LogText::Signal, 0, false, samples, ChannelValues::Type::UInt8);
    auto* battery = channel(MeasurementText::Battary, LogText::Signal, 0, false, samples, ChannelValues::Type::UInt16);
    auto* temperature = channel(MeasurementText::Temperature, MeasurementText::Celsius, 5, true, samples);
    auto* pressure = channel(MeasurementText::Pressure, MeasurementText::MegaPascal, 3, true, samples);
    QRandomGenerator noise(2026);
    for (int i = 0; i < samples; ++i) {
        const double phase = double(i) / 400000.0;
        const double t = std::floor(400000 + 150000 * std::sin(phase) + noise.bounded(40));
        const double p = std::floor(80000000 + 20000000 * std::cos(phase * 0.7) + noise.bounded(2000));
        time->values.set(i, 1700000000.0 + i);
        temperatureSignal->values.set(i, t);
        pressureSignal->values.set(i, p);
        cycloItem->values.set(i, 0);
        battery->values.set(i, 3600 - i / 30000);
        temperature->values.set(i, -40.0 + 2.0e-4 * t + 1.0e-12 * t * t);
        pressure->values.set(i, -12.0 + 1.2e-3 * (p / 1000.0) + 1.0e-6 * t);
    }
    auto log = QSharedPointer<DataLog>::create(QStringLiteral("Tuvo-K1"));
    for (LogChannel* c : {time, temperatureSignal, pressureSignal, cycloItem, battery, temperature, pressure}) {
        c->recalcRange();
        log->addChannel(log->count(), c);
    }
    return log;
}

// Milliseconds to write this many bytes of text already formatted, the way
// an export writes its file: what no export of that size can go below on
// this machine's disk. Negative when the file could not be written.
double writeOnlyMs(const QString& path, qint64 bytes)
{
    const QByteArray block(1 << 20, '7');
    QElapsedTimer timer;
    timer.start();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1.0;
    for (qint64 left = bytes; left > 0; left -= block.size()) {
        const qint64 length = qMin<qint64>(left, block.size());
        if (file.write(block.constData(), length) != length)
            return -1.0;
    }
    if (!file.commit())
        return -1.0;
    const double ms = timer.nsecsElapsed() / 1e6;
    QFile::remove(path);
    return ms;
}

// Copies the file as an export would leave it (a new file, committed to the
// disk), reading it from the page cache; -1 when it cannot.
double copyMs(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return -1.0;
    QByteArray block(1 << 20, Qt::Uninitialized);
    QElapsedTimer timer;
    timer.start();
    QSaveFile file(to);
    if (!file.open(QIODevice::WriteOnly))
        return -1.0;
    for (;;) {
        const qint64 length = source.read(block.data(), block.size());
        if (length < 0)
            return -1.0;
        if (length == 0)
            break;
        if (file.write(block.constData(), length) != length)
            return -1.0;
    }
    if (!file.commit())
        return -1.0;
    const double ms = timer.nsecsElapsed() / 1e6;
    QFile::remove(to);
    return ms;
}

struct Figures
{
    QVector<double> wall;
    QVector<double> processor;
    QVector<double> copy;
    qint64 bytes = 0;
    // The file of the last run.
    QString kept;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    const QStringList names = ExportFormat::names();
    QStringList wanted = app.arguments().mid(1);
    const bool measureOpen = !wanted.removeAll(QStringLiteral("--no-open"));
    QVector<ExportFormat::Format> formats;
    for (const QString& name : qAsConst(wanted)) {
        ExportFormat::Format format;
        if (!ExportFormat::fromName(name, &format)) {
            std::fprintf(stderr, "usage: bench_export [--no-open] [las|tab|bsp|csv ...]\n");
            return 2;
        }
        formats << format;
    }
    if (formats.isEmpty())
        formats = {ExportFormat::Las, ExportFormat::Tab, ExportFormat::Bsp, ExportFormat::Csv};

    // The open is timed in the same runs as the exports, one of each in
    // turn, so that a machine busy with something else slows both alike.
    ToolManager tools(ToolManager::Options::filesOnly(ToolManager::Options::standard().componentsDir));
    const QString dataFile = dir.filePath(QStringLiteral("largest-k1.kdt"));
    const bool open = measureOpen && !tools.loadedDrivers().isEmpty();
    if (measureOpen && !open)
        std::printf(
            "no driver plug-ins beside the benchmark: open time not measured here "
            "(compare with what bench_open prints)\n");
    QString error;
    if (open && !LargestK1File::write(dataFile, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(dataFile), qPrintable(error));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const auto log = largestLog();
    std::printf("log in memory: %d samples, %d channels, built in %.1f s\n",
                log->size(),
                log->count(),
                timer.elapsed() / 1000.0);

    const QString source = dir.filePath(QStringLiteral("Tuvo-K1-0001_2023-11-14_22-13-20.kdt"));
    QVector<double> openTimes;
    QMap<int, Figures> figures;
    for (int run = 0; run < Runs; ++run) {
        if (open) {
            timer.restart();
            const DataLogPtr opened = tools.logOpen(dataFile);
            openTimes << timer.nsecsElapsed() / 1e6;
            if (!opened || opened->size() == 0) {
                std::fprintf(stderr, "the plug-in opened no log from %s\n", qPrintable(dataFile));
                return 1;
            }
        }
        for (ExportFormat::Format format : qAsConst(formats)) {
            Figures& figure = figures[format];
            QString path;
            const std::clock_t processorStart = std::clock();
            timer.restart();
            const bool written = ExportFormat::write(*log, source, format, ExportOptions(), &path, &error);
            figure.wall << timer.nsecsElapsed() / 1e6;
            figure.processor << double(std::clock() - processorStart) * 1000.0 / CLOCKS_PER_SEC;
            if (!written) {
                std::fprintf(stderr, "%s export failed: %s\n", qPrintable(names.at(format)), qPrintable(error));
                return 1;
            }
            figure.bytes = QFileInfo(path).size();
            // The next run writes a new file: replacing this one would add
            // the file system's freeing of hundreds of MiB to the figure.
            // The last one is kept to be copied.
            if (!figure.kept.isEmpty())
                QFile::remove(figure.kept);
            figure.kept = QFileInfo(path).dir().filePath(names.at(format) + QStringLiteral(".kept"));
            if (!QFile::rename(path, figure.kept)) {
                std::fprintf(stderr, "cannot keep %s\n", qPrintable(path));
                return 1;
            }
        }
    }

    const double openMs = open ? median(openTimes) : 0.0;
    if (open)
        std::printf(
            "logOpen of the largest Tuvo-K1 file through the plug-in: median %.1f ms over %d runs\n", openMs, Runs);
    for (ExportFormat::Format format : qAsConst(formats)) {
        const Figures& figure = figures[format];
        const double ms = median(figure.wall);
        const double mib = figure.bytes / (1024.0 * 1024.0);
        std::printf("%s export: median %.1f ms over %d runs (processor %.1f ms), %.0f MiB (%.0f MiB/s)",
                    qPrintable(names.at(format)),
                    ms,
                    Runs,
                    median(figure.processor),
                    mib,
                    mib / (ms / 1000.0));
        if (open)
            std::printf(", %.2f x the open time", ms / openMs);
        std::printf("\n");
    }
    for (ExportFormat::Format format : qAsConst(formats)) {
        QVector<double> writeOnly;
        for (int run = 0; run < Runs; ++run)
            writeOnly << writeOnlyMs(dir.filePath(QStringLiteral("write-only.txt")), figures[format].bytes);
        const double ms = median(writeOnly);
        std::printf("%s floor: writing its %.0f MiB already formatted %.1f ms",
                    qPrintable(names.at(format)),
                    figures[format].bytes / (1024.0 * 1024.0),
                    ms);
        if (open)
            std::printf(", %.2f x the open time", ms / openMs);
        std::printf("\n");
    }
    // Copied apart from the exports, so that no copy waits on the disk
    // still writing an export's file.
    for (ExportFormat::Format format : qAsConst(formats)) {
        Figures& figure = figures[format];
        for (int run = 0; run < Runs; ++run) {
            const double copied = copyMs(figure.kept, dir.filePath(QStringLiteral("copy.out")));
            if (copied < 0) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(figure.kept));
                return 1;
            }
            figure.copy << copied;
        }
        QFile::remove(figure.kept);
    }
    for (ExportFormat::Format format : qAsConst(formats)) {
        const double ms = median(figures[format].wall);
        const double copy = median(figures[format].copy);
        std::printf("%s: %.1f ms, copy of the file written %.1f ms, ratio %.2f, goal <= %.1f\n",
                    qPrintable(names.at(format)),
                    ms,
                    copy,
                    ms / copy,
                    CopyGoal);
    }
    return 0;
}
