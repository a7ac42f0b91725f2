/*
 * Sends Qt's messages through one process-wide handler that writes them as UTF-8 lines to standard
 * error.
 */
#include "cli/DiagnosticFilter.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace {

bool showDiagnostics = false;

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!showDiagnostics && (type == QtInfoMsg || type == QtDebugMsg))
        return;
    const QByteArray line = qFormatLogMessage(type, context, message).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void DiagnosticFilter::install(bool verbose)
{
    // Set before the handler goes in, so its first message already sees the right choice.
    showDiagnostics = verbose;
    qInstallMessageHandler(writeMessage);
}
