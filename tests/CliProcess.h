#pragma once

// vandrel-cli run as an operator runs it: arguments in, exit code and both
// output streams out. CLI_PATH is the program under test.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// portsDir, when given, is the simulated-ports folder the command sees;
// environment adds or replaces variables of the command's environment.
inline CliResult runCli(const QStringList& arguments, const QString& portsDir = QString(), int timeoutMs = 120000,
                        const QMap<QString, QString>& environment = {})
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    if (!portsDir.isEmpty())
        variables.insert(QStringLiteral("VANDREL_PORTS_DIR"), portsDir);
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        variables.insert(it.key(), it.value());
    process.setProcessEnvironment(variables);
    process.start(QStringLiteral(CLI_PATH), arguments);
    CliResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not finish");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
