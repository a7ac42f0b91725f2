// Opening the largest Tuvo-K1 data file, measured as an operator meets it:
// whole vandrel-cli processes ("info --check" opens every page, converts
// every sample; "info" reads the header and the small sections) against a
// python3 process that does nothing but inflate the same payload with zlib.
// Every figure is a median; the three kinds of process take turns, so that
// a change in the machine's load touches all of them alike. Peak memory is
// each process's own, as /usr/bin/time reports it: a process started
// straight from this one would count this one's memory too, which it
// shares until it runs its program. In-process figures of the inflate and
// of the plug-in's open follow for reference, and the floor of this
// machine: the inflate plus the first touch of as much fresh memory as the
// channels take (in huge pages, as the drivers ask for them), which no open
// that builds them can beat. Last, huge pages: "info --check" with glibc's
// malloc asking for transparent huge pages for all its other memory too
// (GLIBC_TUNABLES=glibc.malloc.hugetlb=1) against without, warm (runs back
// to back) and cold (each run after another process touched and gave back
// 2 GiB), and the first touch alone with and without MADV_HUGEPAGE. Never
// passes or fails on time.
//   bench_open [--file PATH] [--runs N]
// With --file, an existing PATH is used as it is and a missing one is built
// there and kept.
#include "bench/LargestK1File.h"
#include "framework/DataFile.h"
#include "gauges/ToolManager.h"
#include "model/DataLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

namespace {

struct Child
{
    double ms = 0.0;
    double peakMiB = 0.0;
    bool ok = false;
};

struct Series
{
    QVector<double> ms;
    QVector<double> peakMiB;
    bool ok = true;

    void add(const Child& child)
    {
        ms << child.ms;
        peakMiB << child.peakMiB;
        ok = ok && child.ok;
    }
};

// Milliseconds one core takes to touch this much fresh memory for the
// first time: work that no open building channels of that size can skip on
// this machine, whatever it decodes. Negative when it cannot be mapped.
double firstTouchMs(qint64 bytes, bool hugePages = false)
{
    QElapsedTimer timer;
    timer.start();
    void* memory = mmap(nullptr, std::size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return -1.0;
    if (hugePages)
        madvise(memory, std::size_t(bytes), MADV_HUGEPAGE);
    std::memset(memory, 1, std::size_t(bytes));
    munmap(memory, std::size_t(bytes));
    return timer.nsecsElapsed() / 1e6;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// One process to its end, its output thrown away: wall time from spawn to
// reaped, and its own peak resident set. extra is added to its environment.
Child run(const QStringList& command, const QString& report, const QByteArrayList& extra = {})
{
    QVector<QByteArray> arguments{QByteArrayLiteral("/usr/bin/time"),
                                  QByteArrayLiteral("-f"),
                                  QByteArrayLiteral("%M"),
                                  QByteArrayLiteral("-o"),
                                  QFile::encodeName(report)};
    for (const QString& argument : command)
        arguments << QFile::encodeName(argument);
    QVector<char*> argv;
    for (QByteArray& argument : arguments)
        argv << argument.data();
    argv << nullptr;
    QVector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        environment << *variable;
    QByteArrayList extraCopy = extra;
    for (QByteArray& variable : extraCopy)
        environment << variable.data();
    environment << nullptr;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.first(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return child;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return child;
    child.ms = timer.nsecsElapsed() / 1e6;
    QFile peak(report);
    if (!peak.open(QIODevice::ReadOnly))
        return child;
    // The last line holds the figure, in KiB; any line before it says how
    // the program ended.
    child.peakMiB = peak.readAll().trimmed().split('\n').last().toDouble() / 1024.0;
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return child;
}

int fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString path;
    int runs = 7;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--file") && !args.isEmpty())
            path = args.takeFirst();
        else if (option == QLatin1String("--runs") && !args.isEmpty())
            runs = qMax(1, args.takeFirst().toInt());
        else
            return fail("usage: bench_open [--file PATH] [--runs N]");
    }

    QTemporaryDir dir;
    if (path.isEmpty())
        path = dir.filePath(QStringLiteral("largest-k1.kdt"));
    if (!QFileInfo::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!LargestK1File::write(path, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        std::printf("built %s in %.1f s\n", qPrintable(path), timer.elapsed() / 1000.0);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot read the data file");
    const QByteArray bytes = file.readAll();
    if (bytes.size() <= DataFile::HeaderSize)
        return fail("the data file has no payload");
    const qint64 payloadSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const double imageMiB = (payloadSize - 1024 - 256) / (1024.0 * 1024.0);
    std::printf("file: %s, %lld bytes, payload %lld bytes\n",
                qPrintable(path),
                static_cast<long long>(bytes.size()),
                static_cast<long long>(payloadSize));

    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/vandrel-cli");
    if (!QFileInfo(cli).isExecutable())
        return fail("no vandrel-cli beside the benchmark");
    if (!QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable())
        return fail("no /usr/bin/time (Debian package time) to measure peak memory with");
    const QString report = dir.filePath(QStringLiteral("peak.txt"));
    const QStringList python{QStringLiteral("/usr/bin/python3"),
                             QStringLiteral("-c"),
                             QStringLiteral("import sys, zlib\n"
                                            "data = open(sys.argv[1], 'rb').read()\n"
                                            "zlib.decompress(data[256:])"),
                             path};
    const QStringList check{cli, QStringLiteral("info"), QStringLiteral("--check"), path};
    const QStringList info{cli, QStringLiteral("info"), path};

    const QString loadBefore = loadAverage();
    Series pythonRuns;
    Series checkRuns;
    Series infoRuns;
    // One unmeasured round puts the programs and the file in the page cache.
    run(python, report);
    run(check, report);
    run(info, report);
    for (int round = 0; round < runs; ++round) {
        pythonRuns.add(run(python, report));
        checkRuns.add(run(check, report));
        infoRuns.add(run(info, report));
    }
    if (!pythonRuns.ok || !checkRuns.ok || !infoRuns.ok)
        return fail("a measured process failed");
    const QString loadAfter = loadAverage();

    // The channels a full open builds, for the memory goal: the plug-in's
    // own log, opened in this process.
    ToolManager tools(ToolManager::Options::filesOnly(ToolManager::Options::standard().componentsDir));
    if (tools.loadedDrivers().isEmpty())
        return fail("no driver plug-ins beside the benchmark");
    QVector<double> openMs;
    double channelsMiB = 0.0;
    int samples = 0;
    for (int round = 0; round < qMin(runs, 3); ++round) {
        QElapsedTimer timer;
        timer.start();
        const auto log = tools.logOpen(path);
        openMs << timer.nsecsElapsed() / 1e6;
        if (!log || log->size() == 0)
            return fail("the plug-in opened no samples");
        samples = log->size();
        // In the types the channels are stored in.
        const auto* dataLog = dynamic_cast<const DataLog*>(log.data());
        if (!dataLog)
            return fail("the plug-in's log holds no channels of its own");
        qint64 stored = 0;
        for (int c = 0; c < dataLog->count(); ++c) {
            if (const LogChannel* channel = dataLog->channel(c))
                stored += qint64(channel->values.size()) * channel->values.elementSize();
        }
        channelsMiB = stored / (1024.0 * 1024.0);
    }

    // Inflate alone, in this process, into a fresh buffer as a reader needs.
    const auto* stream = reinterpret_cast<const Bytef*>(bytes.constData() + DataFile::HeaderSize);
    const uLong streamSize = uLong(bytes.size() - DataFile::HeaderSize);
    QVector<double> zlibMs;
    QVector<double> libdeflateMs;
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (int round = 0; round < qMin(runs, 5); ++round) {
        for (bool zlib : {true, false}) {
            QElapsedTimer timer;
            timer.start();
            QByteArray out(int(payloadSize), Qt::Uninitialized);
            bool done = false;
            if (zlib) {
                uLongf produced = uLongf(payloadSize);
                uLong consumed = streamSize;
                done = uncompress2(reinterpret_cast<Bytef*>(out.data()), &produced, stream, &consumed) == Z_OK;
            } else {
                done = libdeflate_zlib_decompress(decompressor, stream, streamSize, out.data(), out.size(), nullptr)
                    == LIBDEFLATE_SUCCESS;
            }
            if (!done)
                return fail("the payload does not inflate");
            (zlib ? zlibMs : libdeflateMs) << timer.nsecsElapsed() / 1e6;
        }
    }
    libdeflate_free_decompressor(decompressor);
    const int cores = int(sysconf(_SC_NPROCESSORS_ONLN));
    // In huge pages, as the drivers' buffers are touched.
    QVector<double> touchMs;
    for (int round = 0; round < qMin(runs, 5); ++round)
        touchMs << firstTouchMs(qint64(channelsMiB * 1024 * 1024), true);

    const double pythonMs = median(pythonRuns.ms);
    const double checkMs = median(checkRuns.ms);
    const double infoMs = median(infoRuns.ms);
    const double checkPeak = median(checkRuns.peakMiB);
    const double infoPeak = median(infoRuns.peakMiB);
    std::printf("load average (1, 5, 15 min): %s before, %s after; %d cores\n",
                qPrintable(loadBefore),
                qPrintable(loadAfter),
                cores);
    std::printf("processes, median of %d runs each:\n", runs);
    std::printf(
        "info --check: %.0f ms, python zlib %.0f ms, ratio %.2f, goal <= 0.6\n", checkMs, pythonMs, checkMs / pythonMs);
    std::printf("info: %.0f ms, python zlib %.0f ms, ratio %.3f, goal <= 0.1\n", infoMs, pythonMs, infoMs / pythonMs);
    std::printf(
        "info --check peak memory: %.0f MiB; channels %.0f MiB (%d samples) + image %.0f MiB = %.0f MiB;"
        " ratio %.2f, goal <= 1\n",
        checkPeak,
        channelsMiB,
        samples,
        imageMiB,
        channelsMiB + imageMiB,
        checkPeak / (channelsMiB + imageMiB));
    std::printf("info --check peak memory: %.0f MiB, goal <= 300 MiB, ratio %.2f\n", checkPeak, checkPeak / 300.0);
    std::printf("info peak memory: %.1f MiB, goal < 50 MiB\n", infoPeak);
    std::printf("python zlib peak memory: %.0f MiB\n", median(pythonRuns.peakMiB));
    std::printf("in this process: zlib inflate %.1f ms, libdeflate inflate %.1f ms, open through the plug-in %.1f ms\n",
                median(zlibMs),
                median(libdeflateMs),
                median(openMs));
    // The inflate is one stream on one core; the touching can go to the
    // others, and at best the cores share all of it evenly.
    const double inflateMs = median(libdeflateMs);
    const double floorMs = qMax(inflateMs, (inflateMs + median(touchMs)) / qMax(1, cores));
    std::printf(
        "floor on this machine, before any page is parsed or sample converted: libdeflate inflate %.0f ms on one"
        " core, first touch of the channels' %.0f MiB in huge pages %.0f ms of one core; shared over %d cores at best "
        "%.0f ms,"
        " ratio %.2f to python zlib\n",
        inflateMs,
        channelsMiB,
        median(touchMs),
        qMax(1, cores),
        floorMs,
        floorMs / pythonMs);
    // What the open costs beyond the two things no open that builds the
    // channels can skip, each done once on one core.
    const double inflateAndTouchMs = inflateMs + median(touchMs);
    std::printf("info --check: %.0f ms, inflate + first touch %.0f ms, ratio %.2f, goal <= 1.25\n",
                checkMs,
                inflateAndTouchMs,
                checkMs / inflateAndTouchMs);

    // Huge pages, the two kinds taking turns.
    const QByteArrayList huge{QByteArrayLiteral("GLIBC_TUNABLES=glibc.malloc.hugetlb=1")};
    const QStringList churn{QStringLiteral("/usr/bin/python3"),
                            QStringLiteral("-c"),
                            QStringLiteral("b = bytearray(2 << 30)\nb[::4096] = b'\\1' * len(b[::4096])")};
    Series warmPlain;
    Series warmHuge;
    Series coldPlain;
    Series coldHuge;
    for (int round = 0; round < runs; ++round) {
        warmPlain.add(run(check, report));
        warmHuge.add(run(check, report, huge));
    }
    for (int round = 0; round < runs; ++round) {
        run(churn, report);
        coldPlain.add(run(check, report));
        run(churn, report);
        coldHuge.add(run(check, report, huge));
    }
    if (!warmPlain.ok || !warmHuge.ok || !coldPlain.ok || !coldHuge.ok)
        return fail("a measured process failed with or without huge pages");
    QVector<double> touchPlainMs;
    for (int round = 0; round < qMin(runs, 5); ++round)
        touchPlainMs << firstTouchMs(qint64(channelsMiB * 1024 * 1024));
    std::printf(
        "huge pages (glibc.malloc.hugetlb=1), info --check: warm %.0f ms against %.0f ms without, ratio %.2f;"
        " cold %.0f ms against %.0f ms, ratio %.2f; peak %.0f MiB against %.0f MiB\n",
        median(warmHuge.ms),
        median(warmPlain.ms),
        median(warmHuge.ms) / median(warmPlain.ms),
        median(coldHuge.ms),
        median(coldPlain.ms),
        median(coldHuge.ms) / median(coldPlain.ms),
        median(warmHuge.peakMiB),
        median(warmPlain.peakMiB));
    std::printf("huge pages, first touch of %.0f MiB: %.0f ms with MADV_HUGEPAGE, %.0f ms without, ratio %.2f\n",
                channelsMiB,
                median(touchMs),
                median(touchPlainMs),
                median(touchMs) / median(touchPlainMs));
    return 0;
}
