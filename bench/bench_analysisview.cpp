// Times the window's Analysis view on a week-long build-up sampled every
// second (a day of flow before it), opened as another gauge's table: from a
// change of the smoothing L, and from a change of the fit range, until the
// view shows the new result and has drawn it. Prints medians; never fails
// on time.

#include "analysis/TimedTableImport.h"
#include "tests/LineSourceWell.h"
#include "text/TimeZoneChoice.h"
#include "ui/AnalysisInputs.h"
#include "ui/AnalysisView.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Drives a real view through its own widgets and measures how long each change takes to reach the
// screen. main() writes a synthetic table, loads it into the view, types in the well's parameters
// and checks that a fitted result came out. Only then does it time the two kinds of change,
// passing each one to timed(), which waits on the view's updated signal and busy state. The order
// matters: without the parameters and the fit, the timings would not be of a complete analysis.
constexpr double GoalMs = 100.0;
constexpr int Runs = 9;

// Imitates a user's edit. setText() clears the modified flag and does not emit editingFinished, so
// both are done by hand, the flag after the text. The field must be the object name of a line edit
// inside the view, as the pointer is used unchecked.
void type(AnalysisView& view, const char* field, const QString& text)
{
    auto* edit = view.findChild<QLineEdit*>(QLatin1String(field));
    edit->setText(text);
    edit->setModified(true);
    emit edit->editingFinished();
}

// Runs the change, waits for the view's next result, and draws it.
double timed(AnalysisView& view, const std::function<void()>& change)
{
    QEventLoop loop;
    // Connected before the change, so no update is missed. An update that arrives while the view
    // is still busy does not end the wait.
    const QMetaObject::Connection done = QObject::connect(&view, &AnalysisView::updated, &loop, [&] {
        if (!view.busy())
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    change();
    // A change handled at once leaves nothing to wait for, and a quit() sent before exec() has no
    // effect, so entering the loop then could block for good.
    if (view.busy())
        loop.exec();
    // repaint() draws before it returns, unlike update(), so the drawing falls inside the measured
    // time.
    view.repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(done);
    return ms;
}

// Sorts its own copy. The list must not be empty; an even count gives the upper of the two middle
// values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(QTextStream& out, const char* what, double ms)
{
    out << what << ": median " << QString::number(ms, 'f', 1) << " ms\n";
    out << "goal: " << what << " <= " << GoalMs << " ms: " << QString::number(ms, 'f', 1) << " ms, ratio "
        << QString::number(ms / GoalMs, 'f', 2) << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plug-in when constructed. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.csv"));
    LineSourceWell well;
    well.flowHours = 24.0;
    if (!well.writeCsv(path, 1710396000.0, 1, 24.0 + 7 * 24.0))
        return 1;
    QString error;
    const DataLogPtr log = TimedTableImport::read(path, TimeZoneChoice::utc(), &error);
    if (!log) {
        out << "the table did not open: " << error << "\n";
        return 1;
    }

    AnalysisView view;
    view.resize(1300, 700);
    static_cast<QWidget&>(view).show();
    QEventLoop loop;
    QObject::connect(&view, &AnalysisView::updated, &loop, [&] {
        if (!view.busy())
            loop.quit();
    });
    // The loop is entered without asking busy() first, so this counts on an update arriving after
    // setLog() has returned.
    view.setLog(log);
    loop.exec();
    const struct
    {
        const char* field;
        double value;
    } inputs[] = {{"productionHours", well.flowHours},
                  {"rate", well.rate},
                  {"formationVolumeFactor", well.fvf},
                  {"viscosity", well.viscosity},
                  {"thickness", well.thickness},
                  {"porosity", well.porosity},
                  {"compressibility", well.compressibility},
                  {"wellRadius", well.wellRadius}};
    // One field at a time, each waiting for the view to settle; these times are dropped.
    // QString::number() keeps six significant digits, so 0.00001 is typed as 1e-05.
    for (const auto& input : inputs)
        timed(view, [&] { type(view, input.field, QString::number(input.value)); });
    if (!view.result().ok || !view.result().fitted) {
        out << "the build-up was not analysed: " << view.refusal() << "\n";
        return 1;
    }
    out << "Analysis view on a week-long build-up sampled every second (" << log->size() << " samples, "
        << view.result().diagnostics.points().size() << " in the build-up)\n";

    auto* smoothing = view.findChild<QDoubleSpinBox*>(QStringLiteral("smoothing"));
    std::vector<double> afterSmoothing;
    // Alternates 0.3 and 0.2, because a spin box set to the value it already holds signals no
    // change.
    for (int run = 0; run < Runs; ++run)
        afterSmoothing.push_back(timed(view, [&] { smoothing->setValue(run % 2 == 0 ? 0.3 : 0.2); }));
    std::vector<double> afterFitRange;
    // Alternates 5 to 50 with 10 to 100, so each pass asks for a range other than the one before.
    for (int run = 0; run < Runs; ++run)
        // Both ends at once, as a drag over either plot gives them.
        afterFitRange.push_back(
            timed(view, [&] { view.inputs()->setFitRange(run % 2 == 0 ? 5.0 : 10.0, run % 2 == 0 ? 50.0 : 100.0); }));
    out.flush();
    report(out, "update after an L change", median(afterSmoothing));
    report(out, "update after a fit-range change", median(afterFitRange));
    return 0;
}
