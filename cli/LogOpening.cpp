/*
 * Opens the file through the given opener and prints its warnings even when that succeeded, but
 * the error only when the log is null.
 */
#include "cli/LogOpening.h"

#include "import/DataFileOpener.h"

#include <QStringList>
#include <QTextStream>

DataLogPtr LogOpening::open(DataFileOpener& opener, const QString& file, QTextStream& err)
{
    QString error;
    QStringList warnings;
    const DataLogPtr log = opener.open(file, &error, &warnings);
    for (const QString& warning : qAsConst(warnings))
        err << warning << "\n";
    if (!log)
        err << error << "\n";
    err.flush();
    return log;
}
