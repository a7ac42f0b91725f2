#pragma once

// A simulated gauge as a child process on a test's private ports folder, with
// the requests it saw read back from its verbose log.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

class SimProcess
{
public:
    ~SimProcess() { stop(); }

    enum class Log { Kept, Discarded };

    // Starts `vandrel-gauge-sim --model <model> --port <name> <extra>` and
    // waits until its link is in the folder. A kept log (--verbose) must be
    // read now and then (requests(), log(), or a running event loop), or the
    // simulator blocks on a full pipe.
    static std::unique_ptr<SimProcess> start(const QString& portsDir, const QString& model, const QString& name,
                                             const QStringList& extra = {}, Log logging = Log::Kept)
    {
        auto sim = std::unique_ptr<SimProcess>(new SimProcess);
        sim->m_link = QDir(portsDir).filePath(name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANDREL_PORTS_DIR"), portsDir);
        sim->m_process.setProcessEnvironment(env);
        QStringList arguments{QStringLiteral("--model"), model, QStringLiteral("--port"), name};
        if (logging == Log::Kept) {
            sim->m_process.setProcessChannelMode(QProcess::MergedChannels);
            arguments << QStringLiteral("--verbose");
        } else {
            sim->m_process.setStandardOutputFile(QProcess::nullDevice());
            sim->m_process.setStandardErrorFile(QProcess::nullDevice());
        }
        sim->m_process.start(QStringLiteral(SIM_PATH), arguments + extra);
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo(sim->m_link).isSymLink() && waited.elapsed() < 20000) {
            if (sim->m_process.waitForFinished(20))
                return nullptr;
        }
        return QFileInfo(sim->m_link).isSymLink() ? std::move(sim) : nullptr;
    }

    // The ports a tool manager sees in the folder: links whose pty still exists.
    static QStringList linksIn(const QString& portsDir)
    {
        QStringList ports;
        for (const QFileInfo& entry : QDir(portsDir).entryInfoList(QDir::System | QDir::Files)) {
            if (entry.isSymLink() && entry.exists())
                ports << entry.absoluteFilePath();
        }
        return ports;
    }

    QString link() const { return m_link; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // Command codes of the requests received so far, in order. The line for
    // a request the test has had its answer to may still be in the pipe
    // rather than in QProcess's buffer, so the pipe is drained first.
    QList<int> requests()
    {
        log();
        static const QRegularExpression rx(QStringLiteral(" rx #\\d+ ([0-9a-f]{2})"));
        QList<int> codes;
        auto it = rx.globalMatch(QString::fromUtf8(m_log));
        while (it.hasNext())
            codes << it.next().captured(1).toInt(nullptr, 16);
        return codes;
    }

    // Everything logged so far: what the simulator wrote before a reply the
    // test has seen is in the pipe, and is taken from there too.
    QByteArray log()
    {
        while (m_process.waitForReadyRead(0)) {
        }
        m_log += m_process.readAll();
        return m_log;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    SimProcess() = default;

    QProcess m_process;
    QString m_link;
    QByteArray m_log;
};
