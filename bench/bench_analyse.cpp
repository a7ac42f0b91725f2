// Times vandrel-cli analyse on a week-long build-up sampled every second
// (a day of flow before it), written as another gauge's table. Prints the
// median of a few runs; never fails on time.

#include "tests/LineSourceWell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

// Writes a synthetic well table to a temporary folder, then runs the command-line program beside
// this executable on it five times and reports the median against a goal of 1000 ms. Each run is a
// fresh process, so the figure covers start-up, reading the table, the analysis and the output. A
// table that cannot be written or a run that fails ends the program with 1, while a slow median
// does not change the exit code.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.csv"));
    LineSourceWell well;
    well.flowHours = 24.0;
    // The table covers 24 + 168 = 192 hours at one sample a second, starting at
    // 2024-03-14T06:00:00Z (1710396000). Flow ends 24 hours later, which is the --shut-in time
    // passed below, so start, flowHours and that argument have to change together.
    if (!well.writeCsv(path, 1710396000.0, 1, 24.0 + 7 * 24.0))
        return 1;
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/vandrel-cli");
    // The values are literals, not read from well, so a change to the well does not reach the
    // command by itself.
    const QStringList arguments{QStringLiteral("analyse"),
                                path,
                                QStringLiteral("--shut-in"),
                                QStringLiteral("2024-03-15T06:00:00Z"),
                                QStringLiteral("--production-hours"),
                                QStringLiteral("24"),
                                QStringLiteral("--format"),
                                QStringLiteral("json"),
                                QStringLiteral("--fit-from"),
                                QStringLiteral("10"),
                                QStringLiteral("--fit-to"),
                                QStringLiteral("100"),
                                QStringLiteral("--rate"),
                                QStringLiteral("500"),
                                QStringLiteral("--fvf"),
                                QStringLiteral("1.2"),
                                QStringLiteral("--viscosity"),
                                QStringLiteral("1"),
                                QStringLiteral("--thickness"),
                                QStringLiteral("50"),
                                QStringLiteral("--porosity"),
                                QStringLiteral("0.2"),
                                QStringLiteral("--compressibility"),
                                QStringLiteral("1e-5"),
                                QStringLiteral("--well-radius"),
                                QStringLiteral("0.3")};
    std::vector<qint64> times;
    for (int run = 0; run < 5; ++run) {
        QProcess process;
        QElapsedTimer timer;
        // Started before the process, so launching it counts too.
        timer.start();
        process.start(cli, arguments);
        // Waits up to ten minutes. A program that cannot be started also ends here, because
        // waitForFinished() then returns false.
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            out << "analyse failed: " << process.readAllStandardError() << "\n";
            return 1;
        }
        times.push_back(timer.elapsed());
    }
    std::sort(times.begin(), times.end());
    // With five sorted times this is index 2, the middle one.
    const qint64 median = times[times.size() / 2];
    out << "analyse of a week-long build-up sampled every second (" << 8 * 24 * 3600 + 1
        << " samples, opening the file included): median " << median << " ms\n";
    out << "goal: analyse <= 1000 ms: " << median << " ms, ratio " << QString::number(median / 1000.0, 'f', 2) << "\n";
    return 0;
}
