// Opening the largest Tuvo-K1 data file in the window, as File › Open does,
// until the plot has painted it, against the open alone as vandrel-cli
// info --check does it (the same opener, in this process, runs taking
// turns). While the window opens, a timer every 10 ms measures how long the
// window's event loop was kept from it: a click waits that long at most.
// Then the same for a LAS export of it from the window (File › Save as LAS,
// "Create" in the wizard as it comes), until the window says it is written;
// the file goes beside the data file and is removed afterwards.
// Offscreen unless QT_QPA_PLATFORM says otherwise. Prints medians; never
// fails on time.
//   bench_windowopen [--file PATH] [--runs N]
// With --file, an existing PATH is used as it is and a missing one is built
// there and kept.
#include "bench/LargestK1File.h"
#include "gauges/ToolManager.h"
#include "import/DataFileOpener.h"
#include "plot/CombinedPlot.h"
#include "program/AppContext.h"
#include "ui/TuvoApp.h"
#include "ui/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double RatioGoal = 1.3;
constexpr double WaitGoalMs = 100.0;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct WindowRun
{
    double ms = 0.0;
    double longestWaitMs = 0.0;
    bool ok = false;
};

// Runs start() and then the window's event loop until the window emits
// ended (what it passes is the run's ok), unless running() says the work is
// over already; a timer every 10 ms meanwhile measures how long the loop was
// kept from it. The caller times the run.
template <typename Start, typename Running>
WindowRun untilEnded(TuvoApp& window, void (TuvoApp::*ended)(bool), const Start& start, const Running& running)
{
    WindowRun run;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        run.longestWaitMs = std::max(run.longestWaitMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    const QMetaObject::Connection done = QObject::connect(&window, ended, &loop, [&](bool ok) {
        run.ok = ok;
        loop.quit();
    });
    sinceTick.start();
    ticks.start();
    start();
    if (running())
        loop.exec();
    ticks.stop();
    QObject::disconnect(done);
    return run;
}

WindowRun openInWindow(TuvoApp& window, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    WindowRun run = untilEnded(
        window, &TuvoApp::filesOpened, [&] { window.openFiles({path}, false); }, [&] { return window.isOpening(); });
    window.plot()->repaint();
    run.ms = timer.nsecsElapsed() / 1e6;
    return run;
}

// The operator who writes what the export wizard offers, over an earlier file.
class CreatingDialogs : public UserDialogs
{
public:
    bool questionYes(QWidget*, const QString&, const QString&) override { return true; }
    void run(QDialog& dialog) override
    {
        if (auto* create = dialog.findChild<QPushButton*>(QStringLiteral("createbutton")))
            create->click();
    }
};

WindowRun exportInWindow(TuvoApp& window)
{
    QElapsedTimer timer;
    timer.start();
    WindowRun run = untilEnded(
        window,
        &TuvoApp::exportFinished,
        [&] { window.findChild<QAction*>(QStringLiteral("actionSave_as_LAS_file"))->trigger(); },
        [&] { return window.isExporting(); });
    run.ms = timer.nsecsElapsed() / 1e6;
    return run;
}

double openAlone(ToolManager& tools, const QString& path, bool* ok)
{
    QElapsedTimer timer;
    timer.start();
    DataFileOpener opener(tools);
    const DataLogPtr log = opener.open(path);
    const double ms = timer.nsecsElapsed() / 1e6;
    *ok = log && log->size() > 0;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    QString path;
    int runs = 5;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == QLatin1String("--file"))
            path = arguments.at(i + 1);
        else if (arguments.at(i) == QLatin1String("--runs"))
            runs = std::max(1, arguments.at(i + 1).toInt());
    }
    QTemporaryDir dir;
    if (path.isEmpty())
        path = dir.filePath(QStringLiteral("largest.kdt"));
    if (!QFileInfo::exists(path)) {
        QString error;
        if (!LargestK1File::write(path, &error)) {
            err << "cannot write " << path << ": " << error << "\n";
            return 1;
        }
    }

    ToolManager tools(ToolManager::Options::filesOnly(ToolManager::Options::standard().componentsDir));
    appContext.setToolManager(&tools);
    TuvoApp window;
    window.resize(1280, 800);
    window.show();

    std::vector<double> alone;
    std::vector<double> inWindow;
    std::vector<double> waits;
    for (int i = 0; i < runs; ++i) {
        bool ok = false;
        alone.push_back(openAlone(tools, path, &ok));
        const WindowRun run = openInWindow(window, path);
        if (!ok || !run.ok) {
            err << "the file did not open\n";
            return 1;
        }
        inWindow.push_back(run.ms);
        waits.push_back(run.longestWaitMs);
    }
    window.setDialogs(std::make_unique<CreatingDialogs>());
    std::vector<double> exports;
    std::vector<double> exportWaits;
    for (int i = 0; i < runs; ++i) {
        const WindowRun run = exportInWindow(window);
        if (!run.ok) {
            err << "the LAS export from the window failed\n";
            return 1;
        }
        exports.push_back(run.ms);
        exportWaits.push_back(run.longestWaitMs);
    }
    QFile::remove(QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName()
                  + QStringLiteral(".LAS"));
    const double aloneMs = median(alone);
    const double windowMs = median(inWindow);
    const double waitMs = median(waits);
    const double exportWaitMs = median(exportWaits);
    out << "file: " << path << " (" << QFileInfo(path).size() << " bytes), " << runs << " runs\n";
    out << "open alone (the command line's opener): median " << QString::number(aloneMs, 'f', 0) << " ms\n";
    out << "window open until the plot is painted: median " << QString::number(windowMs, 'f', 0) << " ms\n";
    out << "longest the window's event loop waited during an open: median " << QString::number(waitMs, 'f', 0)
        << " ms\n";
    out << "goal: window open <= " << RatioGoal << "x open alone: ratio " << QString::number(windowMs / aloneMs, 'f', 2)
        << "\n";
    out << "goal: event loop waits <= " << WaitGoalMs << " ms: " << QString::number(waitMs, 'f', 0) << " ms, ratio "
        << QString::number(waitMs / WaitGoalMs, 'f', 2) << "\n";
    out << "LAS export from the window until it says written: median " << QString::number(median(exports), 'f', 0)
        << " ms\n";
    out << "goal: event loop waits during an export <= " << WaitGoalMs
        << " ms: " << QString::number(exportWaitMs, 'f', 0) << " ms, ratio "
        << QString::number(exportWaitMs / WaitGoalMs, 'f', 2) << "\n";
    appContext.setToolManager(nullptr);
    return 0;
}
