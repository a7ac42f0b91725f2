/*
 * Checks the options, fills a DataPack::Request from them and runs make() on the calling thread
 * while a helper thread waits for signals. A wrong option or job content ends in usage(); an
 * unreadable job file, a missing graphical application or a failed make() ends in fail(), which
 * differs in the exit code. Only the zip's path goes to out, so a script can read it apart from
 * the warnings and errors on err.
 */
#include "cli/PackCommand.h"

#include "analysis/PressureUnit.h"
#include "cli/ExitCode.h"
#include "cli/InterruptWatch.h"
#include "gauges/ToolManager.h"
#include "model/DiagLog.h"
#include "model/RegularFile.h"
#include "report/DataPack.h"
#include "report/JobHeader.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSemaphore>
#include <QTextStream>
#include <QThread>

#include <memory>

PackCommand::PackCommand(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

void PackCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("job"),
                      QStringLiteral("Pack: the job file (company, well, field, dates, a period to analyse)."),
                      QStringLiteral("file")});
}

int PackCommand::usage(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitUsage;
}

int PackCommand::fail(const QString& message)
{
    m_err << message << "\n";
    m_err.flush();
    return ExitFailed;
}

int PackCommand::run(ToolManager& tools, const QStringList& files, const QCommandLineParser& parser,
                     const TimeZoneChoice& zone)
{
    if (files.isEmpty())
        return usage(QStringLiteral("pack needs at least one FILE"));
    if (!parser.isSet(QStringLiteral("out")))
        return usage(QStringLiteral("pack needs --out DIR, the folder the zip goes to"));
    DataPack::Request request;
    request.files = files;
    request.folder = parser.value(QStringLiteral("out"));
    request.zone = zone;
    const QString unit = parser.value(QStringLiteral("pressure-unit"));
    // Without a name the request keeps its default unit. A name that resolves to Pascal is refused
    // like an unknown one.
    if (!unit.isEmpty() && (!PressureUnit::fromName(unit, &request.unit) || request.unit == PressureUnit::Pascal))
        return usage(
            QStringLiteral("unknown pressure unit: %1 (%2)").arg(unit, PressureUnit::names().join(QLatin1Char('|'))));
    if (parser.isSet(QStringLiteral("job"))) {
        const QString path = parser.value(QStringLiteral("job"));
        QByteArray json;
        QString error;
        if (!RegularFile::read(path, JobHeader::MaxFileBytes, &json, &error))
            return fail(QStringLiteral("%1: %2").arg(path, error));
        if (!JobHeader::fromJson(json, &request.job, &error))
            return usage(QStringLiteral("%1: %2").arg(path, error));
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail(QStringLiteral("pack cannot draw its report without a graphical application"));

    DataPack pack;
    // make() holds this thread until it is done, so Ctrl+C and SIGTERM are
    // watched from a thread with an event loop of its own; the pack then
    // stops at its next step and removes its temporary folder and zip.
    QThread watcher;
    QSemaphore watching;
    std::unique_ptr<InterruptWatch> interrupts;
    // Connected without a context object, the lambda runs in the thread that emits started, which
    // is the new one. The watch and its notifier therefore belong to that thread's event loop.
    QObject::connect(&watcher, &QThread::started, [&] {
        interrupts = std::make_unique<InterruptWatch>();
        // Also a direct call: cancel() runs in the watcher thread while make() is busy in this
        // one.
        QObject::connect(interrupts.get(), &InterruptWatch::interrupted, [&pack](int signalNumber) {
            DiagLog::plain(Q_FUNC_INFO) << "signal" << signalNumber << "cancels the data pack";
            pack.cancel();
        });
        watching.release();
    });
    // finished is emitted in the watcher thread too, so the watch is destroyed in the thread that
    // made it.
    QObject::connect(&watcher, &QThread::finished, [&] { interrupts.reset(); });
    watcher.start();
    // Holds make() back until the watch has been set up, so that an early Ctrl+C does not slip
    // past it.
    watching.acquire();
    DataPack::Result result;
    QString error;
    const bool made = pack.make(tools, request, &result, &error);
    watcher.quit();
    // The lambdas refer to locals of this function, so the thread must have ended before they go.
    watcher.wait();
    // Printed before the outcome is looked at, so a failed pack shows its warnings as well.
    for (const QString& warning : qAsConst(result.warnings))
        m_err << warning << "\n";
    if (!made)
        return fail(QStringLiteral("no data pack written: %1").arg(error));
    // A name already taken is only a note; the command still ends with ExitOk.
    if (!result.takenName.isEmpty())
        m_err << QStringLiteral("%1 exists: the pack is %2").arg(result.takenName, QFileInfo(result.path).fileName())
              << "\n";
    m_out << QDir::toNativeSeparators(result.path) << "\n";
    m_out.flush();
    m_err.flush();
    return ExitOk;
}
